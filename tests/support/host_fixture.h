// The fixture of tests that make windows: the Qt host on the offscreen platform, a manual
// clock, temporary home and XDG folders, a modal observer the test can give actions to, and
// a failure for every window a test leaves behind.
#pragma once

#include "platform/win/host/clock.h"
#include "platform/win/host/modal.h"
#include "platform/win/user/window.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

// What every modal observer of the tests shares: the modal windows open, innermost last, and
// a loop that waits on the manual clock with nothing to do failing the test and ending the
// innermost of them, or itself when none is open.
class ModalWatch : public host::ModalObserver {
protected:
    // Notes a modal window that started.
    void opened(HWND window);
    // Fails the test for a loop that would wait, and ends what it waits on.
    void failWaiting();
    // Ends a modal window as Cancel does.
    static void cancel(HWND window);

private:
    std::vector<HWND> m_open;
};

// Answers modal UI with the actions a test queued; a dialog or message box that opens with
// no action left, or a loop that would wait with nothing to do, fails the test and ends.
class TestModalObserver final : public ModalWatch {
public:
    using ModalAction = std::function<void(HWND window, host::ModalKind kind)>;

    void expectModal(ModalAction action) { m_actions.push_back(std::move(action)); }
    // Runs when a loop has nothing to do; without it, idling fails the test.
    void onIdle(std::function<void()> action) { m_idle = std::move(action); }
    bool allUsed() const { return m_actions.empty(); }

    void modalStarted(HWND window, host::ModalKind kind) override;
    void idle() override;

private:
    std::deque<ModalAction> m_actions;
    std::function<void()> m_idle;
};

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the manual clock and delivers what fell due.
    void advanceMs(std::uint64_t ms);
    // The test's own home, config, cache and runtime folders.
    const test::TempHost& temp() const { return *m_host; }
    // A path below the test's temporary folder.
    std::string tempPath(const std::string& name) const { return m_host->root() + "/" + name; }

    host::ManualClock clock;
    TestModalObserver modal;

private:
    std::optional<test::TempHost> m_host;
    int m_windowsBefore = 0;
};

}  // namespace test
