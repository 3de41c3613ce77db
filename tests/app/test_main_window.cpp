// The main window as a person sees it: its title, its fixed size around the NEXT panel when
// restored from the icon, NEXT by click and by Space, every timer message one tick, and a
// refused timer leaving only NEXT.
#include "tests/app/velmora_fixture.h"

#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer.h"
#include "res/resource.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Numbers = std::vector<int>;
using test::MessageBoxView;
using test::VelmoraTest;

constexpr int IDC_CLICK_HERE_LABEL = 147;

class MainWindowTest : public VelmoraTest {};

RECT windowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT clientRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

TEST_F(MainWindowTest, ANewListIsTitledVelmoraWplist) {
    startVelmora();
    EXPECT_EQ(test::windowText(mainWindow()), "Velmora - wplist");
    restoreFromIcon();
    EXPECT_EQ(test::windowText(mainWindow()), "Velmora - wplist");
    EXPECT_EQ(finish(), 0);
}

TEST_F(MainWindowTest, RestoredItHas120By20DialogUnitsInsideABorderTitleAndMenuBar) {
    // Launched maximised or not, the window comes back from its icon at its own size.
    for (int nCmdShow : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED}) {
    SCOPED_TRACE(nCmdShow);
    startVelmora("", nCmdShow);
    HWND main = mainWindow();
    LONG style = GetWindowLong(main, GWL_STYLE);
    EXPECT_EQ(style & static_cast<LONG>(WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(style & static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

    int bx = LOWORD(GetDialogBaseUnits());
    int by = HIWORD(GetDialogBaseUnits());
    int clientWidth = bx * 120 / 4;
    int clientHeight = by * 20 / 8;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        restoreFromIcon();
        ASSERT_FALSE(IsIconic(main));
        RECT client = clientRect(main);
        EXPECT_EQ(client.right, clientWidth);
        EXPECT_EQ(client.bottom, clientHeight);
        RECT frame = windowRect(main);
        EXPECT_EQ(frame.right - frame.left, 2 * GetSystemMetrics(SM_CXBORDER) + clientWidth);
        EXPECT_EQ(frame.bottom - frame.top, 2 * GetSystemMetrics(SM_CYBORDER) + clientHeight +
                                                GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
        // The view fills the client area.
        EXPECT_EQ(clientRect(view()).right, clientWidth);
        EXPECT_EQ(clientRect(view()).bottom, clientHeight);
        ShowWindow(main, SW_MINIMIZE);
    }

    // The window manager gets no maximise button and a size the user cannot change.
    QWidget* top = user::widgetOf(main)->window();
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_EQ(finish(), 0);
    }
}

TEST_F(MainWindowTest, ThePanelReadsClickHereForNextInsideTheWindow) {
    startVelmora();
    restoreFromIcon();
    HWND label = GetDlgItem(view(), IDC_CLICK_HERE_LABEL);
    HWND next = nextButton();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(test::windowText(label), "CLICK HERE FOR");
    EXPECT_EQ(test::windowText(next), "NEXT");
    EXPECT_TRUE(IsWindowVisible(label));
    EXPECT_TRUE(IsWindowVisible(next));
    // Both lie wholly inside the client area, the label left of the button.
    RECT client = windowRect(view());
    for (HWND control : {label, next}) {
        RECT r = windowRect(control);
        EXPECT_GE(r.left, client.left);
        EXPECT_GE(r.top, client.top);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
    }
    EXPECT_LE(windowRect(label).right, windowRect(next).left);
    EXPECT_EQ(finish(), 0);
}

TEST_F(MainWindowTest, SpaceOnTheFocusedNextChangesTheWallpaperOnce) {
    startVelmora(writeList("TEST.VM", bitmaps(3)));
    restoreFromIcon();
    SetFocus(nextButton());
    test::pressKey(nextButton(), VK_SPACE);
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(MainWindowTest, EveryTimerMessageIsOneTickWhateverItsId) {
    writeProfile("[Action]\r\nPeriod=0\r\n");
    startVelmora(writeList("TEST.VM", bitmaps(3)));
    for (UINT id : {1u, 7u, 0u}) PostMessage(view(), WM_TIMER, id, 0);
    user::pumpMessages();
    EXPECT_EQ(applied(), (Numbers{0, 1, 2}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(MainWindowTest, WithTheTimerRefusedOnlyNextChangesTheWallpaper) {
    user::setTimersRefusedForTesting(true);
    HWND owner = nullptr;
    expectMessageBox([&owner](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "タイマを取得できませんでした"_sj);
        EXPECT_EQ(box.caption(), "エラー"_sj);
        EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK));
        owner = box.owner();
        box.press(IDOK);
    });
    writeProfile("[Action]\r\nPeriod=0\r\n");
    startVelmora(writeList("TEST.VM", bitmaps(2)));
    reportUnusedExpectations();
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(IsIconic(mainWindow()));
    // Owned by the view, and so, as Windows gives a child's boxes, by the frame around it.
    EXPECT_EQ(owner, mainWindow());
    EXPECT_EQ(secondsWithAChange(400), Numbers{});
    pressNext();
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(finish(), 0);
}

}  // namespace
