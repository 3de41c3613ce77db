// The program harness: runs an application object in the test process on the offscreen
// platform, with temporary folders and drives, a manual clock, a recording desktop and bell,
// and acts on its windows as a person would: clicks, list and combo picks, typing, keys,
// menus, and answers to each modal dialog, message box and file dialog as it opens. A modal
// UI that the test did not expect, or a loop left waiting, fails the test instead of hanging.
//
// Texts read from windows are code page 932, as the program holds them. Text typed with
// typeInto is UTF-8, as the test's source is written; the edit receives it as keystrokes.
#pragma once

#include "platform/afx/win_app.h"
#include "platform/win/host/modal.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/resources.h"
#include "tests/support/host_fixture.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/window_actions.h"

#include <Qt>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace test {

class ProgramHarness : public HostFixture, private ModalWatch {
protected:
    void SetUp() override;
    void TearDown() override;

    // The resources the application runs with, as the entry hands them over; none by default.
    void useResources(const ResourceSet* resources);
    // The next start runs as a second copy of the program.
    void startAsSecondCopy() { m_secondCopy = true; }

    // Constructs the application object and starts it as the framework's entry does, up to
    // and including InitInstance, whose result initResult() gives.
    template <typename App>
    App& start(const std::string& cmdLine = "", int nCmdShow = SW_SHOWNORMAL) {
        auto app = std::make_unique<App>();
        App& started = *app;
        startApp(std::move(app), cmdLine, nCmdShow);
        return started;
    }
    BOOL initResult() const { return m_initResult; }
    CWinApp* app() const { return m_app.get(); }
    HWND mainWindow() const;

    // Moves the clock on a second at a time, delivering what falls due after each second.
    void advance(int seconds);

    // What to do in the next modal UI that opens, in the order they open.
    void expectMessageBox(std::function<void(MessageBoxView&)> action);
    void expectDialog(std::string caption, std::function<void(DialogView&)> action);
    // An open or save dialog, whatever its title.
    void expectFileDialog(std::function<void(FileDialogView&)> action);

    // Fails the test for each expected modal UI that never opened, and forgets them.
    void reportUnusedExpectations();

    // Closes the main window as its Close does, runs the message loop to its end and the
    // exit step, destroys the application object and returns the exit code.
    int finish();

    test::RecordingDesktop* desktop = nullptr;
    RecordingBell bell;

private:
    struct MessageBoxExpectation {
        std::function<void(MessageBoxView&)> action;
    };
    struct DialogExpectation {
        std::string caption;
        std::function<void(DialogView&)> action;
    };
    struct FileDialogExpectation {
        std::function<void(FileDialogView&)> action;
    };
    using Expectation = std::variant<MessageBoxExpectation, DialogExpectation, FileDialogExpectation>;

    void startApp(std::unique_ptr<CWinApp> app, const std::string& cmdLine, int nCmdShow);

    void modalStarted(HWND window, host::ModalKind kind) override;
    void idle() override;

    std::unique_ptr<CWinApp> m_app;
    std::optional<user::ScopedMessageFilter> m_filter;
    BOOL m_initResult = FALSE;
    bool m_secondCopy = false;
    const ResourceSet* m_savedResources = nullptr;
    std::string m_savedDirectory;
    std::deque<Expectation> m_expected;
};

}  // namespace test
