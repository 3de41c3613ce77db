// Windows: creation and destruction messages, texts, relations, window words, show states,
// enabling, metrics and the key input that becomes messages.
#include "platform/win/window.h"

#include "platform/win/sjis_literal.h"
#include "platform/win/window_host.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <cstring>

namespace {

using namespace testing_support;

class WindowTest : public HostFixture {
protected:
    HWND createTopLevel(DWORD style = WS_OVERLAPPEDWINDOW, HMENU menu = nullptr) {
        return CreateWindow(recordingClass(), "Test", style, 10, 20, 300, 200, nullptr, menu, nullptr, nullptr);
    }
    HWND createChild(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindow(recordingClass(), "", style, 5, 6, 50, 40, parent,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }
};

TEST_F(WindowTest, CreationSendsItsMessagesAndDestructionEndsTheHandle) {
    MessageRecorder recorder;
    HWND hwnd = createTopLevel();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_NCCREATE, sent}, {WM_CREATE, sent}, {WM_SIZE, sent, SIZE_RESTORED},
                                               {WM_MOVE, sent}}));
    recorder.clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_DESTROY, sent}, {WM_NCDESTROY, sent}}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(hwnd));
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildrenInWindowsOrder) {
    HWND parent = createTopLevel();
    HWND child = createChild(parent, 7);
    HWND grandchild = createChild(child, 8);
    MessageRecorder recorder;
    DestroyWindow(parent);
    EXPECT_TRUE(sequenceIs(recorder.of(nullptr), {{WM_DESTROY, sent, {}, {}, parent},
                                                  {WM_DESTROY, sent, {}, {}, child},
                                                  {WM_DESTROY, sent, {}, {}, grandchild},
                                                  {WM_NCDESTROY, sent, {}, {}, grandchild},
                                                  {WM_NCDESTROY, sent, {}, {}, child},
                                                  {WM_NCDESTROY, sent, {}, {}, parent}}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, ACreateProcedureThatFailsLeavesNoWindow) {
    static const WNDCLASS wc = [] {
        WNDCLASS c{};
        c.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
        };
        c.lpszClassName = "TestFailingCreate";
        return c;
    }();
    static const ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(CreateWindow("TestFailingCreate", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, SentAndPostedMessagesArriveAsSuch) {
    HWND hwnd = createTopLevel();
    MessageRecorder recorder;
    PostMessage(hwnd, WM_USER + 1, 1, 2);
    SendMessage(hwnd, WM_USER + 2, 3, 4);
    PostMessage(hwnd, WM_USER + 3, 5, 6);
    host::pumpMessages();
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_USER + 2, sent, 3, 4}, {WM_USER + 1, posted, 1, 2}, {WM_USER + 3, posted, 5, 6}}));
    DestroyWindow(hwnd);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(WindowTest, TextsAreCodePage932BytesAndTheCaptionShowsThem) {
    HWND hwnd = createTopLevel();
    const char* text = "壁紙 - wplist"_sj;
    ASSERT_TRUE(SetWindowText(hwnd, text));
    EXPECT_EQ(GetWindowTextLength(hwnd), static_cast<int>(std::strlen(text)));
    char buffer[64];
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), static_cast<int>(std::strlen(text)));
    EXPECT_STREQ(buffer, text);
    // A short buffer holds what fits and the terminating zero.
    EXPECT_EQ(GetWindowText(hwnd, buffer, 3), 2);
    EXPECT_EQ(std::string(buffer), std::string(text, 2));
    EXPECT_EQ(host::widgetOf(hwnd)->window()->windowTitle(), QString::fromUtf8("壁紙 - wplist"));
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, RelationsAndIdsOfChildren) {
    HWND parent = createTopLevel();
    HWND first = createChild(parent, 101);
    HWND second = createChild(parent, 102);
    EXPECT_EQ(GetDlgItem(parent, 102), second);
    EXPECT_EQ(GetDlgItem(parent, 103), nullptr);
    EXPECT_EQ(GetDlgCtrlID(first), 101);
    EXPECT_EQ(GetParent(first), parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first);
    EXPECT_EQ(host::handleOf(host::widgetOf(second)), second);
    HWND owned = CreateWindow(recordingClass(), "", WS_POPUP, 0, 0, 10, 10, first, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    EXPECT_EQ(GetParent(owned), parent);
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(owned)) << "owned windows go with their owner";
}

TEST_F(WindowTest, WindowWordsAndSubclassing) {
    HWND hwnd = createTopLevel(WS_OVERLAPPED | WS_CAPTION);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CAPTION, static_cast<LONG_PTR>(WS_CAPTION));
    SetWindowLongPtr(hwnd, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_USERDATA), 1234);
    static WNDPROC original = nullptr;
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(
        +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER) return 42;
            return CallWindowProc(original, h, m, w, l);
        })));
    EXPECT_EQ(original, &recordingProc);
    MessageRecorder recorder;
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 42);
    SendMessage(hwnd, WM_USER + 1, 0, 0);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_USER + 1, sent}}));
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, TheCreationHookSeesTheWindowBeforeItsProcedureDoes) {
    MessageRecorder recorder;
    HWND hooked = nullptr;
    std::size_t messagesBefore = 99;
    host::hookWindowCreate([&](HWND hwnd) {
        hooked = hwnd;
        messagesBefore = recorder.of(hwnd).size();
    });
    HWND first = createTopLevel();
    HWND second = createTopLevel();
    EXPECT_EQ(hooked, first) << "the hook is for the next window only";
    EXPECT_EQ(messagesBefore, 0u);
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace
