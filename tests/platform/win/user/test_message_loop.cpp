// The message loop: the order GetMessage hands messages out in, the quit request before and
// inside loops, PeekMessage, the message filters, and waiting on a manual clock.
#include "platform/win/user/window.h"

#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

namespace {

using namespace test;

// Gives each test one window whose procedure records what reaches it. Several tests make their
// recorder only after setting things up, so that it sees just the messages that matter.
class MessageLoopTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        hwnd = CreateWindow(recordingClass(), "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        HostFixture::TearDown();
    }

    // The framework's loop in its plainest form; returns the quit code.
    int runLoop() {
        MSG msg;
        // GetMessage returns FALSE for WM_QUIT and still fills msg, so after the loop wParam holds
        // the code given to PostQuitMessage.
        while (GetMessage(&msg, nullptr, 0, 0)) {
            // A message taken by a filter is neither translated nor dispatched.
            if (!user::filterMessage(msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        return static_cast<int>(msg.wParam);
    }

    HWND hwnd = nullptr;
};

TEST_F(MessageLoopTest, AQuitPostedBeforeTheLoopEndsItOnceThePostedMessagesAreDone) {
    MessageRecorder recorder;
    PostMessage(hwnd, WM_USER, 1, 0);
    // The quit is a pending request and not an entry in the queue. The message posted after it is
    // therefore still delivered before the loop ends.
    PostQuitMessage(3);
    PostMessage(hwnd, WM_USER, 2, 0);
    EXPECT_EQ(runLoop(), 3);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_USER, posted, 1}, {WM_USER, posted, 2}}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit request was used up";
}

TEST_F(MessageLoopTest, QuitComesBeforeDueTimers) {
    SetTimer(hwnd, 1, 1000, nullptr);
    // The timer is due from here on, and the quit must still come first, so no WM_TIMER arrives.
    clock.set(1000);
    MessageRecorder recorder;
    PostQuitMessage(0);
    EXPECT_EQ(runLoop(), 0);
    EXPECT_TRUE(recorder.of(hwnd, {WM_TIMER}).empty());
}

TEST_F(MessageLoopTest, AModalLoopThatMeetsTheQuitEndsAndLeavesItForTheLoopOutside) {
    bool modalEnded = false;
    int modalRuns = 0;
    PostMessage(hwnd, WM_USER, 0, 0);
    // The filter runs inside the outer loop, so the modal loop it starts is truly nested. That
    // loop ends on the quit and hands it back, and the outer one then returns 9. A quit used up
    // inside would leave the outer loop running.
    user::ScopedMessageFilter startModal([&](MSG& msg) {
        if (msg.message != WM_USER) return false;
        ++modalRuns;
        PostQuitMessage(9);
        // The condition stays false, so nothing but the quit can end this loop.
        user::runModalLoop(nullptr, [] { return false; });
        modalEnded = true;
        return true;
    });
    EXPECT_EQ(runLoop(), 9);
    EXPECT_TRUE(modalEnded);
    EXPECT_EQ(modalRuns, 1);
}

TEST_F(MessageLoopTest, PumpingDeliversWhatIsDueAndLeavesAPendingQuit) {
    MessageRecorder recorder;
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(4);
    // Returns once the posted message is delivered and keeps the quit request along with its code,
    // which the peek below then finds.
    user::pumpMessages();
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_USER, posted}}));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageLoopTest, PeekMessageLooksWithoutTakingUnlessAskedTo) {
    PostMessage(hwnd, WM_USER + 5, 0, 0);
    PostMessage(hwnd, WM_USER + 6, 0, 0);
    MSG msg;
    // PM_NOREMOVE leaves the message queued: it is found again after the later one has been taken
    // out of turn.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 6, WM_USER + 6, PM_REMOVE)) << "a range picks later messages";
    EXPECT_EQ(msg.message, WM_USER + 6);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoopTest, MessagesForDestroyedWindowsAreDropped) {
    HWND other = CreateWindow(recordingClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PostMessage(other, WM_USER, 0, 0);
    DestroyWindow(other);
    // Made after the window is destroyed, so it can hold nothing but a late delivery of the posted
    // message.
    MessageRecorder recorder;
    user::pumpMessages();
    EXPECT_TRUE(recorder.of(other).empty());
}

TEST_F(MessageLoopTest, FiltersAreTriedInnermostFirstAndAConsumedMessageIsNotDispatched) {
    std::vector<std::string> tried;
    user::ScopedMessageFilter outer([&](MSG& msg) {
        tried.push_back("outer");
        return msg.wParam == 1;
    });
    MessageRecorder recorder;
    {
        // The inner filter lasts until the end of this block. Message 1 passes it and is taken by
        // the outer one, message 2 stops at the inner one so the outer is not asked, and message 3
        // passes both and is dispatched. That gives the five entries expected below.
        user::ScopedMessageFilter inner([&](MSG& msg) {
            tried.push_back("inner");
            return msg.wParam == 2;
        });
        PostMessage(hwnd, WM_USER, 1, 0);
        PostMessage(hwnd, WM_USER, 2, 0);
        PostMessage(hwnd, WM_USER, 3, 0);
        user::pumpMessages();
    }
    std::vector<std::string> expected{"inner", "outer", "inner", "inner", "outer"};
    EXPECT_EQ(tried, expected);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_USER, posted, 3}}));
}

TEST_F(MessageLoopTest, ALoopWithNothingToDoAsksTheObserverOnAManualClock) {
    SetTimer(hwnd, 1, 1000, nullptr);
    int idles = 0;
    // The clock moves only when the loop has run dry and calls this. Each call adds 1000 ms, which
    // makes the timer due once, so three ticks take three idles.
    modal.onIdle([&] {
        ++idles;
        clock.set(clock.nowMs() + 1000);
    });
    MessageRecorder recorder;
    user::ScopedMessageFilter quitAfterThree([&](MSG& msg) {
        // A filter sees a message before it is dispatched, so two recorded ticks mean that this is
        // the third. Returning false lets it through, and it is still recorded before the loop
        // ends.
        if (msg.message == WM_TIMER && recorder.of(hwnd, {WM_TIMER}).size() == 2) PostQuitMessage(0);
        return false;
    });
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(idles, 3);
    EXPECT_EQ(recorder.of(hwnd, {WM_TIMER}).size(), 3u);
    KillTimer(hwnd, 1);
}

}  // namespace
