// Each test starts with an empty queue, no timers refused, the manual clock at zero and
// its own folders; afterwards the process is back as it was.
#include "tests/support/host_fixture.h"

#include "platform/win/user/dialog.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer.h"
#include "tests/support/window_actions.h"

namespace test {

void ModalWatch::opened(HWND window) {
    // Nothing reports a modal window's end here, so closed ones are dropped whenever the list is
    // used. What remains is in opening order, with the innermost at the back.
    std::erase_if(m_open, [](HWND h) { return !IsWindow(h); });
    m_open.push_back(window);
}

void ModalWatch::failWaiting() {
    std::erase_if(m_open, [](HWND h) { return !IsWindow(h); });
    if (!m_open.empty()) {
        ADD_FAILURE() << "the modal window \"" << readable(windowText(m_open.back()))
                      << "\" waits for input the test never gave";
        // Ends just the innermost window. If an outer one then waits too, the next idle call
        // reports and cancels that one, so nested windows unwind one at a time.
        cancel(m_open.back());
    } else {
        ADD_FAILURE() << "the message loop waits on the manual clock with nothing to do";
        PostQuitMessage(-1);
    }
}

void ModalWatch::cancel(HWND window) { EndDialog(window, IDCANCEL); }

void TestModalObserver::modalStarted(HWND window, host::ModalKind kind) {
    opened(window);
    if (m_actions.empty()) {
        ADD_FAILURE() << "unexpected modal window \"" << readable(windowText(window)) << "\"";
        cancel(window);
        return;
    }
    // Moved out and popped first, so an action that opens a further modal window gets the next
    // action in the queue and not itself again.
    ModalAction action = std::move(m_actions.front());
    m_actions.pop_front();
    action(window, kind);
}

void TestModalObserver::idle() {
    if (m_idle) {
        m_idle();
    } else {
        failWaiting();
    }
}

void HostFixture::SetUp() {
    m_host.emplace();
    // Static because Qt keeps referring to argc and argv for as long as its application object
    // lives, which is longer than this call.
    static int argc = 1;
    static char name[] = "velmora_tests";
    static char* argv[] = {name, nullptr};
    user::initHost(argc, argv);
    clock.set(0);
    host::setClockForTesting(&clock);
    host::setModalObserver(&modal);
    user::resetQueueForTesting();
    // The baseline TearDown compares with, so windows that existed before the test are not held
    // against it.
    m_windowsBefore = user::windowCount();
}

void HostFixture::TearDown() {
    EXPECT_EQ(user::windowCount(), m_windowsBefore) << "the test left windows behind";
    EXPECT_TRUE(modal.allUsed()) << "a modal window the test expected never opened";
    host::setModalObserver(nullptr);
    host::setClockForTesting(nullptr);
    user::setTimersRefusedForTesting(false);
    user::setBellForTesting(nullptr);
    user::resetQueueForTesting();
    m_host.reset();
}

void HostFixture::advanceMs(std::uint64_t ms) {
    clock.set(clock.nowMs() + ms);
    user::pumpMessages();
}

}  // namespace test
