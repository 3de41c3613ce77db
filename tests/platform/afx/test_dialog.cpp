// Modal dialogs of the framework: DoModal's end codes (OK, Cancel, Enter, Escape, Close, a
// code of the dialog's own, -1 without a template), data exchange on opening and on OK
// only, the owner, and the timer messages that keep coming while a dialog is open.
#include "platform/afx/afxwin.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace {

using namespace test;
using test::DialogView;

// The value differs from IDOK (1), IDCANCEL (2) and the -1 of a failed creation, so a case that
// expects it passes only when DoModal hands on the very code given to EndDialog.
constexpr int kOwnCode = 7;

// The edit of the test dialog holds m_strText: filled on opening, read back on OK.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* pParentWnd = nullptr, UINT nIDTemplate = IDD_TEST_DIALOG)
        : CDialog(nIDTemplate, pParentWnd) {}

    // The base class call must stay: as in MFC, it starts the exchange with m_bSaveAndValidate
    // FALSE, and without it the edit would open empty instead of showing m_strText.
    BOOL OnInitDialog() override {
        log().push_back("dialog init");
        return CDialog::OnInitDialog();
    }

    CString m_strText;
    // Entries are appended and never cleared, so the list covers the whole life of one object.
    // {FALSE, TRUE} reads as filled once, then read back once.
    std::vector<BOOL> exchanges;  // the direction of each exchange

protected:
    // The direction is recorded before any control is touched. TRUE moves the edit's text into
    // m_strText, FALSE moves m_strText into the edit.
    void DoDataExchange(CDataExchange* pDX) override {
        exchanges.push_back(pDX->m_bSaveAndValidate);
        CWnd* pEdit = GetDlgItem(IDC_TEST_EDIT);
        if (pDX->m_bSaveAndValidate) {
            pEdit->GetWindowText(m_strText);
        } else {
            pEdit->SetWindowText(m_strText);
        }
    }
};

class DialogTest : public FrameworkTest {};

// One way to end the dialog and what must hold afterwards. The act runs while DoModal is still on
// the stack; the other fields are compared once it has returned.
struct EndCase {
    const char* how;
    std::function<void(DialogView&)> act;
    int code;
    const char* text;          // m_strText afterwards
    std::vector<BOOL> exchanges;  // FALSE on opening, TRUE when OK took the data
};

TEST_F(DialogTest, DoModalReturnsHowTheDialogEnded) {
    // The OK and Cancel rows type the same text and differ only in the button, so "typed" against
    // "start" shows that leaving with Cancel drops what stands in the edit.
    const EndCase cases[] = {
        {"OK", [](DialogView& d) { d.typeInto(IDC_TEST_EDIT, "typed"); d.click(IDOK); }, IDOK, "typed", {FALSE, TRUE}},
        {"Cancel", [](DialogView& d) { d.typeInto(IDC_TEST_EDIT, "typed"); d.click(IDCANCEL); }, IDCANCEL, "start",
         {FALSE}},
        {"Enter", [](DialogView& d) { d.typeInto(IDC_TEST_EDIT, "壁紙"); d.pressKey(VK_RETURN); }, IDOK, "壁紙"_sj,
         {FALSE, TRUE}},
        {"Escape", [](DialogView& d) { d.pressKey(VK_ESCAPE); }, IDCANCEL, "start", {FALSE}},
        {"Close", [](DialogView& d) { SendMessage(d.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL, "start", {FALSE}},
        {"its own code", [](DialogView& d) { EndDialog(d.hwnd(), kOwnCode); }, kOwnCode, "start", {FALSE}},
    };
    for (const EndCase& c : cases) {
        CTestDialog dlg;
        dlg.m_strText = "start";
        // The expectation has to be set before DoModal, which does not return until the dialog has
        // ended; nothing after that call could press a button in it.
        expectDialog("テスト ダイアログ"_sj, [&](DialogView& d) {
            EXPECT_EQ(d.itemText(IDC_TEST_EDIT), "start") << c.how;
            c.act(d);
        });
        EXPECT_EQ(dlg.DoModal(), c.code) << c.how;
        EXPECT_EQ(std::string(dlg.m_strText), c.text) << c.how;
        EXPECT_EQ(dlg.exchanges, c.exchanges) << c.how;
        // The object outlives its window, so the handle must be cleared once the modal loop is
        // over.
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.how;
    }
    // The log is not cleared between the cases, so six cases must leave exactly six entries: one
    // initialisation for each DoModal.
    EXPECT_EQ(log(), std::vector<std::string>(std::size(cases), "dialog init"));
}

TEST_F(DialogTest, ADialogWithoutATemplateIsNotShownAndGivesMinusOne) {
    CTestDialog dlg(nullptr, IDD_MISSING);
    EXPECT_EQ(dlg.DoModal(), -1);
    // The empty log shows that the call failed before OnInitDialog, not that a dialog opened and
    // was closed again.
    EXPECT_TRUE(log().empty());
}

TEST_F(DialogTest, TheMainWindowOwnsADialogWithoutAParentAndIsDisabledMeanwhile) {
    start<CTestApp>();
    CTestDialog dlg;
    expectDialog("テスト ダイアログ"_sj, [&](DialogView& d) {
        EXPECT_EQ(GetWindow(d.hwnd(), GW_OWNER), mainWindow());
        EXPECT_FALSE(IsWindowEnabled(mainWindow()));
        d.click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The dialog disabled its owner, and a main window left disabled would take no more input, so
    // it has to be enabled again by the time DoModal returns.
    EXPECT_TRUE(IsWindowEnabled(mainWindow()));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DialogTest, TheParentGivenOwnsTheDialog) {
    start<CTestApp>();
    // The view is a child window of the frame, and Windows lets only a top-level window own
    // another. A dialog given the view as parent therefore ends up owned by the frame.
    CWnd* pView = CWnd::FromHandle(GetDlgItem(mainWindow(), AFX_IDW_PANE_FIRST));
    CTestDialog dlg(pView);
    expectDialog("テスト ダイアログ"_sj, [&](DialogView& d) {
        EXPECT_EQ(GetWindow(d.hwnd(), GW_OWNER), mainWindow()) << "the parent's top-level window";
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(finish(), 0);
}

TEST_F(DialogTest, TimersKeepTickingWhileADialogIsOpen) {
    start<CTestApp>();
    HWND view = GetDlgItem(mainWindow(), AFX_IDW_PANE_FIRST);
    ASSERT_NE(SetTimer(view, 1, 1000, nullptr), 0u);
    CTestDialog dlg;
    expectDialog("テスト ダイアログ"_sj, [&](DialogView& d) {
        // Clearing inside the dialog drops the entries of the start and of the dialog's opening,
        // so only ticks that arrive during the modal loop are counted.
        log().clear();
        advance(3);
        // The period is 1000 milliseconds and the clock moves on by three steps, which must bring
        // three messages to the view although the dialog's own loop is running.
        EXPECT_EQ(log(), std::vector<std::string>(3, "view timer 1"));
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(finish(), 0);
}

}  // namespace
