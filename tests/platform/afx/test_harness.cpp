// The program harness itself: acting in controls as a person would, menus by their texts and
// mnemonics, windows found by caption, and a modal UI the test did not expect, or a loop
// left waiting, failing the test rather than hanging it.
#include "platform/afx/afxwin.h"
#include "platform/win/commdlg/file_dialog.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace test;
using test::DialogView;
using test::MessageBoxView;
using ::testing::HasSubstr;

// The controls' notifications as the dialog's message map gets them.
class CListsDialog : public CDialog {
public:
    CListsDialog() : CDialog(IDD_TEST_LISTS) {}

    BOOL OnInitDialog() override {
        for (const char* entry : {"alpha", "beta", "gamma"}) {
            SendDlgItemMessage(m_hWnd, IDC_TEST_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        for (const char* entry : {"one", "two", "three"}) {
            SendDlgItemMessage(m_hWnd, IDC_TEST_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        return CDialog::OnInitDialog();
    }

protected:
    afx_msg void OnListSelChange() { log().push_back("list selection"); }
    afx_msg void OnListDblClk() { log().push_back("list double click"); }
    afx_msg void OnComboSelChange() { log().push_back("combo selection"); }
    afx_msg void OnEditChange() { log().push_back("edit change"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListsDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_TEST_LIST, OnListSelChange)
    ON_LBN_DBLCLK(IDC_TEST_LIST, OnListDblClk)
    ON_CBN_SELCHANGE(IDC_TEST_COMBO, OnComboSelChange)
    ON_EN_CHANGE(IDC_TEST_EDIT, OnEditChange)
END_MESSAGE_MAP()

std::vector<int> selection(HWND list) {
    std::vector<int> rows(8, -1);
    auto n = SendMessage(list, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
    rows.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
    return rows;
}

class HarnessTest : public FrameworkTest {
protected:

    // Runs `action`, keeping the failures it causes from failing this test; returns them.
    static std::vector<std::string> failuresOf(const std::function<void()>& action) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            action();
        }
        std::vector<std::string> messages;
        for (int i = 0; i < results.size(); ++i) messages.emplace_back(results.GetTestPartResult(i).message());
        return messages;
    }
};

TEST_F(HarnessTest, ListsCombosAndEditsAreWorkedAsAPersonWould) {
    start<CTestApp>();
    CListsDialog dlg;
    expectDialog("リスト"_sj, [&](DialogView& d) {
        log().clear();
        d.selectListEntry(IDC_TEST_LIST, 1);
        EXPECT_EQ(selection(d.item(IDC_TEST_LIST)), std::vector<int>{1});
        d.selectListEntries(IDC_TEST_LIST, {0, 2});
        EXPECT_EQ(selection(d.item(IDC_TEST_LIST)), (std::vector<int>{0, 2}));
        d.doubleClickListEntry(IDC_TEST_LIST, 2);
        EXPECT_NE(std::find(log().begin(), log().end(), "list double click"), log().end());
        EXPECT_EQ(log().front(), "list selection");

        log().clear();
        d.pickCombo(IDC_TEST_COMBO, 2);
        EXPECT_EQ(SendMessage(d.item(IDC_TEST_COMBO), CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(log(), std::vector<std::string>{"combo selection"});

        log().clear();
        d.typeInto(IDC_TEST_EDIT, "ab");
        EXPECT_EQ(d.itemText(IDC_TEST_EDIT), "ab");
        EXPECT_EQ(log(), (std::vector<std::string>{"edit change", "edit change"}));
        d.typeInto(IDC_TEST_EDIT, "壁紙");
        EXPECT_EQ(d.itemText(IDC_TEST_EDIT), "壁紙"_sj) << "typing replaces the text";
        d.typeInto(IDC_TEST_EDIT, "!", false);
        EXPECT_EQ(d.itemText(IDC_TEST_EDIT), "壁紙!"_sj);

        EXPECT_EQ(test::findWindowByCaption("リスト"_sj), d.hwnd());
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, WindowsAreFoundByTheirCaption) {
    start<CTestApp>();
    EXPECT_EQ(test::findWindowByCaption("Title - doc"), mainWindow());
    EXPECT_EQ(test::findWindowByCaption("Title"), nullptr);
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, MenusArePickedByTheirTextsOrTheirMnemonics) {
    start<CTestApp>();
    EXPECT_TRUE(test::pickMenu(mainWindow(), {"&Test", "&All"}));
    EXPECT_EQ(log().back(), "view all");
    EXPECT_FALSE(test::pickMenu(mainWindow(), {"&Test", "&Missing"}));
    EXPECT_FALSE(test::pickMenu(mainWindow(), {"&Test"}));

    log().clear();
    test::pressKey(mainWindow(), 'T', Qt::AltModifier);
    test::pressKey('A');
    EXPECT_EQ(log(), std::vector<std::string>{"view all"});
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, AnUnexpectedMessageBoxFailsTheTestAndIsCancelled) {
    start<CTestApp>();
    int answer = 0;
    auto failures = failuresOf([&] { answer = AfxMessageBox("本文"_sj, MB_YESNOCANCEL); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("unexpected message box"));
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, AnUnexpectedDialogFailsTheTestAndIsCancelled) {
    start<CTestApp>();
    CDialog dlg(IDD_TEST_DIALOG);
    int code = 0;
    auto failures = failuresOf([&] { code = dlg.DoModal(); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("unexpected dialog"));
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, AModalWindowOfAnotherKindThanExpectedFailsTheTest) {
    start<CTestApp>();
    expectDialog("テスト ダイアログ"_sj, [](DialogView& d) { d.click(IDOK); });
    auto failures = failuresOf([&] { AfxMessageBox("本文"_sj); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("opened where the test expected another"));
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, ADialogLeftWaitingFailsTheTestAndEnds) {
    start<CTestApp>();
    CDialog dlg(IDD_TEST_DIALOG);
    expectDialog("テスト ダイアログ"_sj, [](DialogView&) {});
    int code = 0;
    auto failures = failuresOf([&] { code = dlg.DoModal(); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("waits for input"));
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, FileDialogsAreAnsweredByTheTestOrFailIt) {
    start<CTestApp>();
    char file[MAX_PATH] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = mainWindow();
    ofn.lpstrFilter = "Test lists (*.tst)\0*.tst\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "開く"_sj;
    BOOL chosen = TRUE;
    auto failures = failuresOf([&] { chosen = GetOpenFileName(&ofn); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("unexpected file dialog"));
    EXPECT_FALSE(chosen);

    expectFileDialog([](test::FileDialogView& dialog) {
        EXPECT_EQ(dialog.caption(), "開く"_sj);
        dialog.pressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(finish(), 0);
}

TEST_F(HarnessTest, ExpectationsThatNeverOpenFailTheTest) {
    expectMessageBox([](MessageBoxView&) {});
    expectDialog("テスト ダイアログ"_sj, [](DialogView&) {});
    auto failures = failuresOf([&] { reportUnusedExpectations(); });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("message box never opened"));
    EXPECT_THAT(failures[1], HasSubstr("テスト ダイアログ"));
}

TEST_F(HarnessTest, AMainLoopLeftWaitingFailsTheTestAndEnds) {
    start<CTestApp>();
    static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(mainWindow()))->GetActiveDocument()->SetModifiedFlag();
    // The close is cancelled, so the loop has nothing left to wait for.
    expectMessageBox([](MessageBoxView& box) { box.press(IDCANCEL); });
    int code = 0;
    auto failures = failuresOf([&] { code = finish(); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("nothing to do"));
    EXPECT_EQ(code, -1);
}

}  // namespace
