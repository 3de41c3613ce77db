// The frame window with its form view: made from one resource id by the single-document
// template, titled "Title - doc", the view over the client area, commands routed view,
// document, frame, application, accelerators, the close handling and its question.
#include "platform/afx/afxwin.h"
#include "platform/win/user/menu.h"
#include "platform/win/user/qt_windows.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace test;
using test::MessageBoxView;

class FrameWndTest : public FrameworkTest {
protected:

    // The cast is unchecked and the lookup finds only an object already attached to the window, so
    // use this while the main window exists. The first test confirms the frame's class through its
    // runtime class.
    CFrameWnd* frame() const { return static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(mainWindow())); }
    // The view is the frame's child with the id of the first pane, and the form's controls are
    // children of the view in turn, so the button is reached in two steps.
    HWND view() const { return GetDlgItem(mainWindow(), AFX_IDW_PANE_FIRST); }
    HWND button() const { return GetDlgItem(view(), IDC_TEST_BUTTON); }
    // What a command does, from the log it leaves.
    std::vector<std::string> logOf(const std::function<void()>& action) {
        // Clearing first limits the result to this action, but it also discards what the test
        // logged before; check earlier entries before calling this.
        log().clear();
        action();
        return log();
    }
};

TEST_F(FrameWndTest, TheTemplateMakesTheFrameAndItsFormViewAndTitlesThem) {
    start<CTestApp>();
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(test::windowText(mainWindow()), "Title - doc");
    // The order matters: the view exists before the document is set up, and its initial update
    // comes last, when there is a document to show.
    EXPECT_EQ(log(), (std::vector<std::string>{"view create", "doc new", "doc delete contents", "view initial update"}));
    EXPECT_TRUE(IsWindowVisible(mainWindow()));
    EXPECT_FALSE(IsIconic(mainWindow()));

    CFrameWnd* pFrame = frame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CTestFrame)));
    ASSERT_NE(pFrame->GetActiveView(), nullptr);
    EXPECT_EQ(pFrame->GetActiveView()->m_hWnd, view());
    EXPECT_TRUE(pFrame->GetActiveDocument()->IsKindOf(RUNTIME_CLASS(CTestDoc)));
    EXPECT_EQ(pFrame->GetActiveDocument()->GetTitle(), "doc");

    auto style = static_cast<DWORD>(GetWindowLong(mainWindow(), GWL_STYLE));
    // The form has a fixed size, so the frame must have neither a sizing border nor a maximise
    // box.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | FWS_ADDTOTITLE),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | FWS_ADDTOTITLE);
    EXPECT_NE(GetMenu(mainWindow()), nullptr);
    EXPECT_NE(pFrame->m_hAccelTable, nullptr);
    // The resource's icon stands in the title bar and for the minimised window.
    QImage icon = user::widgetOf(mainWindow())->window()->windowIcon().pixmap(4, 4).toImage();
    ASSERT_FALSE(icon.isNull());
    // The mask drops the alpha byte, which leaves pure red for this pixel of the test icon.
    EXPECT_EQ(icon.pixel(1, 0) & 0xFFFFFF, 0xFF0000u);

    // The client area holds 120 x 20 dialog units, and the view covers all of it.
    auto units = static_cast<DWORD>(GetDialogBaseUnits());
    RECT client;
    GetClientRect(mainWindow(), &client);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With base units of 8 by 16 the client area would be 8 * 120 / 4 = 240 by 16 *
    // 20 / 8 = 40 pixels.
    EXPECT_EQ(client.right - client.left, LOWORD(units) * 120 / 4);
    EXPECT_EQ(client.bottom - client.top, HIWORD(units) * 20 / 8);
    RECT pane;
    GetWindowRect(view(), &pane);
    // GetWindowRect gives screen coordinates and GetClientRect starts at 0, so only widths and
    // heights can be compared.
    EXPECT_EQ(pane.right - pane.left, client.right - client.left);
    EXPECT_EQ(pane.bottom - pane.top, client.bottom - client.top);
    EXPECT_TRUE(IsWindowVisible(button()));
    EXPECT_EQ(test::windowText(button()), "NEXT");

    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(log().back(), "doc delete contents");
}

// A command and the entries it must leave, in order; an empty list means that no handler ran.
struct RoutingCase {
    UINT command;
    std::vector<std::string> handled;  // the log the command leaves
};

// One entry in a row means that routing stopped at the first object that took the command. For
// ID_TEST_DECLINED the view runs its handler and passes the command on, so the document's handler
// runs as well. The table serves both the messages sent directly and the menu.
const RoutingCase kRouting[] = {
    {ID_TEST_ALL, {"view all"}},
    {ID_TEST_DOC_UP, {"doc doc-up"}},
    {ID_TEST_FRAME_UP, {"frame frame-up"}},
    {ID_TEST_APP, {"app app"}},
    {ID_TEST_DECLINED, {"view declined", "doc declined"}},
    {ID_TEST_NONE, {}},
    {ID_NEXT_PANE, {}},
};

TEST_F(FrameWndTest, CommandsGoToTheViewThenTheDocumentThenTheFrameThenTheApplication) {
    start<CTestApp>();
    for (const RoutingCase& c : kRouting) {
        // A zero high word and a zero lParam mark the command as one from a menu, not a
        // notification from a control.
        EXPECT_EQ(logOf([&] { SendMessage(mainWindow(), WM_COMMAND, MAKEWPARAM(c.command, 0), 0); }), c.handled)
            << "command " << c.command;
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, MenuItemsRouteAsTheirCommandsAndAnUnhandledOneDoesNothing) {
    start<CTestApp>();
    for (const RoutingCase& c : kRouting) {
        if (c.command == ID_NEXT_PANE) continue;  // not on the menu
        // The pick itself must succeed even where nothing is handled, so an empty log cannot come
        // from an item that was not found.
        EXPECT_EQ(logOf([&] { EXPECT_TRUE(test::pickMenuItem(mainWindow(), c.command)); }), c.handled)
            << "command " << c.command;
    }
    EXPECT_TRUE(IsWindow(mainWindow()));
    EXPECT_EQ(finish(), 0);
}

// The key with its modifiers and the entries it must leave; an empty list means that the key has
// no effect.
struct AcceleratorCase {
    UINT key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> handled;
};

TEST_F(FrameWndTest, AcceleratorsWorkFromTheFormAndThoseWithoutAHandlerDoNothing) {
    start<CTestApp>();
    // The Ctrl+N row has no "view create": a new document is loaded into the existing frame, and
    // the view is only updated.
    const AcceleratorCase cases[] = {
        {'A', Qt::ControlModifier, {"view all"}},
        {'Q', Qt::ControlModifier, {}},  // a command nobody handles
        {'C', Qt::ControlModifier, {}},  // a standard command nobody handles
        {VK_F6, Qt::NoModifier, {}},     // the next pane: no splitter, no effect
        {'N', Qt::ControlModifier, {"doc new", "doc delete contents", "view initial update"}},
    };
    HWND theButton = button();
    for (const AcceleratorCase& c : cases) {
        // The key goes to the button, two levels below the frame that owns the accelerator table,
        // so it has to be translated on behalf of the frame before the control sees it.
        EXPECT_EQ(logOf([&] { test::pressKey(theButton, c.key, c.modifiers); }), c.handled)
            << "key " << c.key;
    }
    EXPECT_EQ(button(), theButton) << "a new document keeps the frame and its view";
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, TheFormTakesDialogKeysAndClicks) {
    start<CTestApp>();
    EXPECT_EQ(logOf([&] { test::click(button()); }), std::vector<std::string>{"view button"});
    // The space bar presses only the control that has the focus, so the focus is set explicitly
    // and not left to the click before.
    SetFocus(button());
    EXPECT_EQ(logOf([&] { test::pressKey(button(), VK_SPACE); }), std::vector<std::string>{"view button"});
    test::pressKey(button(), VK_TAB);
    EXPECT_EQ(GetFocus(), button()) << "the only tab stop keeps the focus";
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, TheViewGetsItsTimerMessagesThroughItsMap) {
    start<CTestApp>();
    ASSERT_NE(SetTimer(view(), 7, 1000, nullptr), 0u);
    // Drops the entries of the start, so that two steps of the clock at a period of 1000
    // milliseconds leave exactly two entries.
    log().clear();
    advance(2);
    EXPECT_EQ(log(), (std::vector<std::string>{"view timer 7", "view timer 7"}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, TheTitleFollowsTheDocumentsTitle) {
    start<CTestApp>();
    frame()->GetActiveDocument()->SetTitle("other");
    EXPECT_EQ(test::windowText(mainWindow()), "Title - other");
    // Setting a path changes the title as well, to the file name in upper case, and the frame has
    // to follow that change like a direct SetTitle.
    frame()->GetActiveDocument()->SetPathName("C:\\LISTS\\list.tst");
    EXPECT_EQ(test::windowText(mainWindow()), "Title - LIST.TST");
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, CloseAsksAModifiedDocumentAndCancelKeepsTheWindow) {
    start<CTestApp>();
    // The question is asked only for a modified document. Cancel leaves the flag set, which is why
    // the second close below asks again.
    frame()->GetActiveDocument()->SetModifiedFlag();
    expectMessageBox([&](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "doc への変更を保存しますか?"_sj);
        EXPECT_EQ(box.caption(), "テスト アプリ"_sj);
        EXPECT_EQ(box.type(), MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(box.owner(), mainWindow());
        box.press(IDCANCEL);
    });
    // Posting only queues the message. The close and its question happen inside pumpMessages, so
    // the expected box must be announced before that.
    PostMessage(mainWindow(), WM_CLOSE, 0, 0);
    user::pumpMessages();
    // Fatal if it fails, because the second half of the test closes this same window.
    ASSERT_TRUE(IsWindow(mainWindow()));

    // No gives up the changes and lets the close go on, so the window is gone after the pump.
    expectMessageBox([](MessageBoxView& box) { box.press(IDNO); });
    PostMessage(mainWindow(), WM_CLOSE, 0, 0);
    user::pumpMessages();
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, ExitClosesTheMainWindowWithoutAQuestionAndEndsTheLoop) {
    start<CTestApp>();
    // The document is unmodified here, so no box is announced; this is the quiet counterpart of
    // the test before.
    EXPECT_TRUE(test::pickMenu(mainWindow(), {"&File", "E&xit"}));
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(log().back(), "doc delete contents");
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, ACommandThatFailsIsReportedAndTheProgramGoesOn) {
    start<CTestApp>();
    // The handler logs its entry and then fails. The framework has to catch that at the command
    // and show the general message, so that the failure does not end the message loop.
    expectMessageBox([&](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "コマンドは失敗しました。"_sj);
        EXPECT_EQ(box.type(), MB_OK | MB_ICONSTOP);
        box.press(IDOK);
    });
    EXPECT_TRUE(test::pickMenuItem(mainWindow(), ID_TEST_FAILS));
    EXPECT_EQ(log().back(), "app fails");
    EXPECT_TRUE(IsWindow(mainWindow()));
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, AViewThatRefusesCreationLeavesNoMainWindowAndAMessage) {
    // Like the expected box, the switch has to be set before start, since frame, view and first
    // document are made inside that call.
    CTestView::failCreate = true;
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "空のドキュメント生成に失敗しました。"_sj);
        EXPECT_EQ(box.type(), MB_OK | MB_ICONEXCLAMATION);
        // The frame did not survive the failed creation of its view, so there is no window that
        // could own the box.
        EXPECT_EQ(box.owner(), nullptr);
        box.press(IDOK);
    });
    start<CTestApp>();
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, ANewDocumentThatFailsTakesItsFrameWithIt) {
    // Here the view is created and the document refuses. No message box is announced, unlike for a
    // refused view, and the frame made for the document must not stay behind empty.
    CTestDoc::failNew = true;
    start<CTestApp>();
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(finish(), 0);
}

TEST_F(FrameWndTest, AFrameCanBeGrabbedToAPicture) {
    start<CTestApp>();
    std::string path = tempPath("frame.png");
    ASSERT_TRUE(test::grabToPng(mainWindow(), path));
    // Only checks that a file with contents was written, as the pixels depend on the fonts and
    // style of the host.
    EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 0);
    EXPECT_EQ(finish(), 0);
}

}  // namespace
