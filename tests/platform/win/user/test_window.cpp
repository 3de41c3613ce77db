// Windows: creation and destruction messages, texts, relations, window words, show states,
// enabling, metrics and the key input that becomes messages.
#include "platform/win/user/window.h"

#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window_icon.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QMenuBar>
#include <QTest>

#include <cstring>

namespace {

using namespace test;

class WindowTest : public HostFixture {
protected:
    // Without WS_VISIBLE in the style the window starts hidden, so tests that need it on screen
    // call ShowWindow.
    HWND createTopLevel(DWORD style = WS_OVERLAPPEDWINDOW, HMENU menu = nullptr) {
        return CreateWindow(recordingClass(), "Test", style, 10, 20, 300, 200, nullptr, menu, nullptr, nullptr);
    }
    // For a child window the menu argument carries the control id; the int is widened to pointer
    // size before the cast.
    HWND createChild(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindow(recordingClass(), "", style, 5, 6, 50, 40, parent,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }
};

TEST_F(WindowTest, CreationSendsItsMessagesAndDestructionEndsTheHandle) {
    // The recorder has to exist before the window, or the creation messages would be lost.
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

// WM_DESTROY goes from the parent down and WM_NCDESTROY from the deepest child up, so a parent's
// last message comes when its children are gone. Passing nullptr to of takes the messages of all
// windows together, which shows the order across them.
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
    // Class and atom are static so that the name is registered once per process, even if the test
    // is repeated.
    static const WNDCLASS wc = [] {
        WNDCLASS c{};
        c.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // -1 from WM_CREATE refuses the window, and CreateWindow must then return null; other
            // messages take the default path.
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

// Sending calls the procedure at once, while posting waits for the loop. So WM_USER + 2, second in
// the code, is recorded first, and the posted + 1 and + 3 follow in their own order once
// pumpMessages runs.
TEST_F(WindowTest, SentAndPostedMessagesArriveAsSuch) {
    HWND hwnd = createTopLevel();
    MessageRecorder recorder;
    PostMessage(hwnd, WM_USER + 1, 1, 2);
    SendMessage(hwnd, WM_USER + 2, 3, 4);
    PostMessage(hwnd, WM_USER + 3, 5, 6);
    user::pumpMessages();
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd), {{WM_USER + 2, sent, 3, 4}, {WM_USER + 1, posted, 1, 2}, {WM_USER + 3, posted, 5, 6}}));
    DestroyWindow(hwnd);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(WindowTest, TextsAreCodePage932BytesAndTheCaptionShowsThem) {
    HWND hwnd = createTopLevel();
    const char* text = "壁紙 - wplist"_sj;
    ASSERT_TRUE(SetWindowText(hwnd, text));
    // Lengths are in bytes: two kanji at two bytes each and nine ASCII characters make 13.
    EXPECT_EQ(GetWindowTextLength(hwnd), static_cast<int>(std::strlen(text)));
    char buffer[64];
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), static_cast<int>(std::strlen(text)));
    EXPECT_STREQ(buffer, text);
    // A short buffer holds what fits and the terminating zero.
    EXPECT_EQ(GetWindowText(hwnd, buffer, 3), 2);
    EXPECT_EQ(std::string(buffer), std::string(text, 2));
    EXPECT_EQ(user::widgetOf(hwnd)->window()->windowTitle(), QString::fromUtf8("壁紙 - wplist"));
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
    EXPECT_EQ(user::handleOf(user::widgetOf(second)), second);
    // The owner given is the child first, but a child cannot own a window. Ownership moves up to
    // its top-level window, so GW_OWNER and GetParent name parent, and destroying parent takes
    // this popup too.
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
    // Static because the lambda must convert to a plain function pointer and so cannot capture it.
    static WNDPROC original = nullptr;
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(
        +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // WM_USER is answered here and not passed on, so the recording procedure does not see
            // it. Other messages reach that procedure through CallWindowProc.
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
    // 99 is a value the hook would not store, so 0 afterwards proves both that the hook ran and
    // that it ran before the first message.
    std::size_t messagesBefore = 99;
    // The hook captures locals by reference; the first creation uses it up, so it does not outlive
    // them.
    user::hookWindowCreate([&](HWND hwnd) {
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

struct ShowRow {
    int cmdShow;
    bool visible;
    bool iconic;
    bool zoomed;
    bool activated;
};

// What each show command leaves, starting from a hidden window while another one is active.
const ShowRow kShowRows[] = {
    {SW_HIDE, false, false, false, false},          {SW_SHOWNORMAL, true, false, false, true},
    {SW_SHOWMINIMIZED, true, true, false, true},    {SW_SHOWMAXIMIZED, true, false, true, true},
    {SW_SHOWNOACTIVATE, true, false, false, false}, {SW_SHOW, true, false, false, true},
    {SW_MINIMIZE, true, true, false, false},        {SW_SHOWMINNOACTIVE, true, true, false, false},
    {SW_SHOWNA, true, false, false, false},         {SW_RESTORE, true, false, false, true},
};

TEST_F(WindowTest, ShowCommandsSetVisibilityStateAndActivation) {
    HWND other = createTopLevel();
    for (const ShowRow& row : kShowRows) {
        SCOPED_TRACE(row.cmdShow);
        // Makes other the active window again for each row, as the row before may have moved
        // activation to a window that is now destroyed.
        ShowWindow(other, SW_SHOWNORMAL);
        ASSERT_EQ(GetActiveWindow(), other);
        HWND hwnd = createTopLevel();
        EXPECT_FALSE(ShowWindow(hwnd, row.cmdShow)) << "it was hidden before";
        EXPECT_EQ(bool(IsWindowVisible(hwnd)), row.visible);
        EXPECT_EQ(bool(IsIconic(hwnd)), row.iconic);
        EXPECT_EQ(bool(IsZoomed(hwnd)), row.zoomed);
        EXPECT_EQ(GetActiveWindow() == hwnd, row.activated);
        QWidget* frame = user::widgetOf(hwnd)->window();
        EXPECT_EQ(frame->isVisible(), row.visible);
        EXPECT_EQ(frame->isMinimized(), row.iconic);
        DestroyWindow(hwnd);
    }
    DestroyWindow(other);
}

TEST_F(WindowTest, MinimisingWithoutActivationLeavesTheActiveWindowAndReportsTheSize) {
    HWND hwnd = createTopLevel();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    ASSERT_EQ(GetActiveWindow(), hwnd);
    MessageRecorder recorder;
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWMINNOACTIVE));
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_NE(GetActiveWindow(), hwnd);
    // A minimised window still counts as visible, so no WM_SHOWWINDOW is expected, just WM_SIZE
    // with the minimised code.
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd, {WM_SIZE, WM_SHOWWINDOW}), {{WM_SIZE, sent, SIZE_MINIMIZED}}));
    recorder.clear();
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd, {WM_SIZE}), {{WM_SIZE, sent, SIZE_RESTORED}}));
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, ChildrenAreVisibleOnlyWithTheirParent) {
    HWND parent = createTopLevel();
    HWND child = createChild(parent, 1);
    // Without WS_VISIBLE this child stays hidden when the parent appears and needs a ShowWindow of
    // its own.
    HWND hidden = createChild(parent, 2, WS_CHILD);
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    ShowWindow(parent, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(user::widgetOf(child)->isVisible());
    EXPECT_FALSE(user::widgetOf(hidden)->isVisible());
    ShowWindow(hidden, SW_SHOW);
    EXPECT_TRUE(user::widgetOf(hidden)->isVisible());
    DestroyWindow(parent);
}

TEST_F(WindowTest, EnableWindowReportsThePreviousStateAndDisablesTheWidget) {
    HWND parent = createTopLevel();
    HWND child = createChild(parent, 1);
    MessageRecorder recorder;
    EXPECT_FALSE(EnableWindow(child, FALSE)) << "it was enabled";
    EXPECT_TRUE(EnableWindow(child, FALSE)) << "it was disabled";
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_FALSE(user::widgetOf(child)->isEnabled());
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(user::widgetOf(child)->isEnabled());
    // Three calls give two messages: the second call disables a window that is already disabled,
    // changes nothing and sends nothing.
    EXPECT_TRUE(sequenceIs(recorder.of(child, {WM_ENABLE}), {{WM_ENABLE, sent, FALSE}, {WM_ENABLE, sent, TRUE}}));
    DestroyWindow(parent);
}

// The size the main window computes from the metrics and base units, for 120 × 20 dialog units.
SIZE mainWindowSize() {
    // The low word is the base width and the high word the base height; a dialog unit is a quarter
    // of the one and an eighth of the other. With a base of 8 × 16, for example, 120 × 20 units
    // come to 240 × 40 pixels, to which borders, caption and menu are added.
    LONG units = GetDialogBaseUnits();
    int bx = LOWORD(units);
    int by = HIWORD(units);
    return SIZE{2 * GetSystemMetrics(SM_CXBORDER) + bx * 120 / 4,
                2 * GetSystemMetrics(SM_CYBORDER) + by * 20 / 8 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU)};
}

TEST_F(WindowTest, AWindowSizedFromTheMetricsGetsExactlyItsClientArea) {
    SIZE size = mainWindowSize();
    LONG units = GetDialogBaseUnits();
    // This is not a real menu: a non-null value is enough for creation to set aside the height of
    // a menu bar.
    auto fakeMenu = reinterpret_cast<HMENU>(0x10);
    HWND hwnd = CreateWindow(recordingClass(), "Velmora", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                             CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, fakeMenu, nullptr, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, LOWORD(units) * 120 / 4);
    EXPECT_EQ(client.bottom, HIWORD(units) * 20 / 8);
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.right - window.left, size.cx);
    EXPECT_EQ(window.bottom - window.top, size.cy);
    // The bar takes the space the menu was given.
    auto* bar = new QMenuBar;
    bar->addMenu(QStringLiteral("ファイル(F)"));
    user::setMenuBar(hwnd, bar);
    EXPECT_EQ(bar->height(), GetSystemMetrics(SM_CYMENU));
    RECT after;
    GetWindowRect(hwnd, &after);
    // The outer height stays the same because it already counted the menu's row; without a menu at
    // creation the window would grow.
    EXPECT_EQ(after.bottom - after.top, size.cy);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, HIWORD(units) * 20 / 8);
    EXPECT_EQ(user::widgetOf(hwnd)->y(), GetSystemMetrics(SM_CYMENU)) << "the client area lies under the bar";
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, AMenuBarAddedLaterGrowsTheWindowAndKeepsTheClientArea) {
    // No menu is given at creation, so no space waits for the bar: the outer height grows by
    // SM_CYMENU and the client area keeps its size.
    HWND hwnd = createTopLevel(WS_OVERLAPPED | WS_CAPTION);
    RECT before;
    RECT clientBefore;
    GetWindowRect(hwnd, &before);
    GetClientRect(hwnd, &clientBefore);
    user::setMenuBar(hwnd, new QMenuBar);
    RECT after;
    RECT clientAfter;
    GetWindowRect(hwnd, &after);
    GetClientRect(hwnd, &clientAfter);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(clientAfter.bottom, clientBefore.bottom);
    EXPECT_EQ(clientAfter.right, clientBefore.right);
    DestroyWindow(hwnd);
}

// AdjustWindowRect turns a client size into an outer size, and creation takes the same frame off
// again, so 200 × 100 must come back for framed and frameless styles alike.
TEST_F(WindowTest, AdjustWindowRectAddsWhatCreationTakesAway) {
    for (DWORD style : {WS_OVERLAPPEDWINDOW, WS_OVERLAPPED | WS_CAPTION, WS_POPUP | WS_CAPTION | DS_MODALFRAME, WS_POPUP}) {
        SCOPED_TRACE(style);
        RECT r{0, 0, 200, 100};
        AdjustWindowRect(&r, style, FALSE);
        HWND hwnd = CreateWindow(recordingClass(), "", style, 50, 60, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                 nullptr, nullptr);
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        // r.left and r.top are zero or below and give the thickness of the frame at the left and
        // top. If r.left were -4, a window placed at x = 50 would have its client area at 54.
        EXPECT_EQ(origin.x, 50 - r.left);
        EXPECT_EQ(origin.y, 60 - r.top);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, TheWindowManagersCloseButtonIsTheSystemMenusClose) {
    HWND hwnd = createTopLevel();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MessageRecorder recorder;
    // Closing the frame does not destroy the window but posts SC_CLOSE. When the loop runs,
    // default handling turns that into WM_CLOSE and WM_CLOSE into destruction, so a window
    // procedure can step in at either point.
    user::widgetOf(hwnd)->window()->close();
    EXPECT_TRUE(IsWindow(hwnd)) << "the window decides in WM_CLOSE, later";
    user::pumpMessages();
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
                           {{WM_SYSCOMMAND, posted, SC_CLOSE}, {WM_CLOSE, sent}, {WM_DESTROY, sent}}));
    EXPECT_FALSE(IsWindow(hwnd));
}

// A window whose widget is a line edit, to see keys go through the queue and back to Qt.
bool g_consumeKeys = false;

// Recording comes first, so a consumed key still shows in the recorder; current() is null when
// there is no recorder. Returning 0 without DefWindowProc is what consumes a key, because the
// default procedure is what hands it on to the line edit.
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MessageRecorder* recorder = MessageRecorder::current()) recorder->record(hwnd, message, wParam, lParam);
    if (message == WM_KEYDOWN && g_consumeKeys) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers the class at the first call and remembers the outcome; if it failed, the result is
// null. The factory lambda makes the widget of a window of this class, a line edit inside the
// parent widget it is given.
LPCSTR editClass() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = editProc;
        wc.lpszClassName = "TestLineEdit";
        return user::registerHostClass(wc, [](HWND, const CREATESTRUCT&, QWidget* parent) -> QWidget* {
            return new QLineEdit(parent);
        }) != 0;
    }();
    return registered ? "TestLineEdit" : nullptr;
}

class KeyInputTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyInputTest, KeysBecomeQueuedMessagesAndReachTheWidgetUnlessConsumed) {
    g_consumeKeys = GetParam();
    HWND parent = createTopLevel();
    HWND edit = CreateWindow(editClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent, nullptr, nullptr, nullptr);
    ShowWindow(parent, SW_SHOWNORMAL);
    auto* line = static_cast<QLineEdit*>(user::widgetOf(edit));
    MessageRecorder recorder;
    QTest::keyClicks(line, "ab");
    EXPECT_EQ(line->text(), QString()) << "nothing happens before the loop runs";
    user::pumpMessages();
    // The virtual key is 'A' whatever the case, while WM_CHAR carries the character typed. The
    // messages are the same with and without consuming; what differs is the text that ends up in
    // the edit.
    EXPECT_TRUE(sequenceIs(recorder.of(edit, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
                           {{WM_KEYDOWN, posted, 'A'}, {WM_CHAR, posted, 'a'}, {WM_KEYUP, posted, 'A'},
                            {WM_KEYDOWN, posted, 'B'}, {WM_CHAR, posted, 'b'}, {WM_KEYUP, posted, 'B'}}));
    EXPECT_EQ(line->text(), g_consumeKeys ? QString() : QStringLiteral("ab"));
    // The flag is global, so it is put back for later tests that use editProc.
    g_consumeKeys = false;
    DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(ConsumedOrNot, KeyInputTest, ::testing::Bool());

TEST_F(WindowTest, KeyStateIsThatOfTheMessageAndAltMakesSystemKeys) {
    HWND parent = createTopLevel();
    HWND edit = CreateWindow(editClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent, nullptr, nullptr, nullptr);
    QWidget* line = user::widgetOf(edit);
    std::vector<std::tuple<UINT, WPARAM, bool>> seen;  // message, key, Shift down
    // Looks at messages as the loop takes them and returns false to let them go on. GetKeyState is
    // negative while the key is down.
    user::ScopedMessageFilter watch([&](MSG& msg) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) seen.emplace_back(msg.message, msg.wParam, GetKeyState(VK_SHIFT) < 0);
        return false;
    });
    // The three strokes are queued before the loop runs. The key state must therefore belong to
    // the message: Shift reads as down for Tab, although it has been released by the time the
    // message is taken.
    QTest::keyClick(line, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(line, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(line, Qt::Key_X);
    user::pumpMessages();
    // The modifier keys themselves go down first, as on Windows; Alt alone is a system key too.
    std::vector<std::tuple<UINT, WPARAM, bool>> expected{{WM_KEYDOWN, VK_SHIFT, true}, {WM_KEYDOWN, VK_TAB, true},
                                                         {WM_SYSKEYDOWN, VK_MENU, false}, {WM_SYSKEYDOWN, 'F', false},
                                                         {WM_KEYDOWN, 'X', false}};
    EXPECT_EQ(seen, expected);
    DestroyWindow(parent);
}

// The buffer is larger than wsprintf's limit of 1024 bytes, so the longest output fits. Each call
// also checks that the returned count equals the text's length without the zero.
std::string format(LPCSTR pattern, auto... args) {
    char buffer[1100];
    int n = wsprintf(buffer, pattern, args...);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

TEST(Wsprintf, FormatsAsWindowsDoes) {
    const std::pair<std::string, std::string> rows[] = {
        {format("%d", 180), "180"},
        {format("%d", -5), "-5"},
        {format("%ld", 70000L), "70000"},
        {format("%u", 4000000000u), "4000000000"},
        {format("%x|%X", 255, 255), "ff|FF"},
        {format("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {format("%s and %c", "text", 'c'), "text and c"},
        {format("100%%"), "100%"},
        {format("%s", static_cast<const char*>(nullptr)), "(null)"},
    };
    for (const auto& [got, expected] : rows) EXPECT_EQ(got, expected);
    EXPECT_EQ(format("%s", std::string(2000, 'x').c_str()).size(), 1023u) << "at most 1024 bytes with the zero";
}

TEST_F(WindowTest, MouseButtonsOnAPlainWindowBecomeMessagesInClientCoordinates) {
    HWND parent = createTopLevel();
    HWND child = createChild(parent, 1);
    ShowWindow(parent, SW_SHOWNORMAL);
    MessageRecorder recorder;
    // The point is relative to the child. In the parent it would be (17, 13), as the child stands
    // at (5, 6), so the expected lParam shows which coordinates are used. The 1 in wParam means
    // the left button is held; it is 0 once released.
    QTest::mouseClick(user::widgetOf(child), Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    user::pumpMessages();
    EXPECT_TRUE(sequenceIs(recorder.of(child, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
                           {{WM_LBUTTONDOWN, posted, 0x0001, MAKELPARAM(12, 7)}, {WM_LBUTTONUP, posted, 0, MAKELPARAM(12, 7)}}));
    DestroyWindow(parent);
}

TEST_F(WindowTest, AWidgetOfItsOwnWindowBelongsToNoWindow) {
    HWND hwnd = createTopLevel();
    // Qt::Popup makes this a window of its own although it has a parent, so the search for a
    // handle from inside must stop there and not go on to hwnd. The plain widget below lacks the
    // flag and leads to hwnd.
    QWidget popup(user::widgetOf(hwnd), Qt::Popup);
    QWidget inside(&popup);
    EXPECT_EQ(user::handleOf(&inside), nullptr) << "a pop-up list or a file dialog keeps its own keys";
    QWidget plain(user::widgetOf(hwnd));
    EXPECT_EQ(user::handleOf(&plain), hwnd);
    // popup and plain live on the stack but have a parent in this window. Its widgets are deleted
    // when the loop next runs, not here, so the two leave their parent first and are not deleted
    // twice.
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, TheWidgetsOfADestroyedWindowGoWhenTheLoopRuns) {
    HWND hwnd = createTopLevel();
    createChild(hwnd, 1);
    QPointer<QWidget> frame = user::widgetOf(hwnd)->window();
    DestroyWindow(hwnd);
    // The handle loses its widget and the frame is hidden at once, but deletion waits for the
    // loop; the QPointer turns null when it happens.
    EXPECT_EQ(user::widgetOf(hwnd), nullptr);
    EXPECT_FALSE(frame->isVisible());
    user::pumpMessages();
    EXPECT_TRUE(frame.isNull());
}

TEST_F(WindowTest, FocusFollowsTheUserAndSendsFocusMessages) {
    HWND parent = createTopLevel();
    HWND first = CreateWindow(editClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent, nullptr, nullptr, nullptr);
    HWND second = CreateWindow(editClass(), "", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, parent, nullptr, nullptr, nullptr);
    ShowWindow(parent, SW_SHOWNORMAL);
    user::pumpMessages();
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    MessageRecorder recorder;
    // Moves the focus from the Qt side, as a click would. The window losing it is told first, with
    // the gaining window in wParam; then the gaining one is told, with the loser in wParam.
    user::widgetOf(second)->setFocus(Qt::MouseFocusReason);
    user::pumpMessages();
    EXPECT_EQ(GetFocus(), second);
    EXPECT_TRUE(sequenceIs(recorder.of(nullptr, {WM_SETFOCUS, WM_KILLFOCUS}),
                           {{WM_KILLFOCUS, sent, reinterpret_cast<WPARAM>(second), {}, first},
                            {WM_SETFOCUS, sent, reinterpret_cast<WPARAM>(first), {}, second}}));
    // SetFocus returns the window that had the focus; null takes the focus away without giving it
    // to another.
    EXPECT_EQ(SetFocus(nullptr), second);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(parent);
}

TEST_F(WindowTest, TheLastActivePopupIsTheOwnersVisibleOwnedWindow) {
    HWND owner = createTopLevel();
    ShowWindow(owner, SW_SHOWNORMAL);
    // With no owned popup showing, the owner is its own answer, both before the popup exists and
    // after it is destroyed.
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    HWND popup = CreateWindow(recordingClass(), "", WS_POPUP | WS_CAPTION, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    ShowWindow(popup, SW_SHOWNORMAL);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    DestroyWindow(popup);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    EXPECT_EQ(GetActiveWindow(), owner) << "activation goes back to the owner";
    DestroyWindow(owner);
}

TEST_F(WindowTest, TheIconOfATopLevelWindowIsItsFramesIcon) {
    HWND hwnd = createTopLevel();
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    user::setWindowIcon(hwnd, QIcon(pixmap));
    // The call is given the handle, but the icon belongs on the frame, the top-level widget around
    // the one widgetOf returns.
    EXPECT_FALSE(user::widgetOf(hwnd)->window()->windowIcon().isNull());
    DestroyWindow(hwnd);
}

}  // namespace
