// The framework's message boxes (caption, icon by buttons, owner) and its string helpers.
#include "platform/afx/afxwin.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace {

using namespace test;
using test::DialogView;
using test::MessageBoxView;

class AfxMessageBoxTest : public FrameworkTest {};

struct StyleCase {
    UINT type;
    UINT shown;
    int press;
};

TEST_F(AfxMessageBoxTest, TheButtonsChooseTheIconWhenTheCallerNamesNone) {
    start<CTestApp>();
    const StyleCase cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION, IDCANCEL},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL, MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE, IDIGNORE},
        {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP, IDOK},
        {MB_YESNO | MB_ICONEXCLAMATION, MB_YESNO | MB_ICONEXCLAMATION, IDNO},
    };
    for (const StyleCase& c : cases) {
        expectMessageBox([&](MessageBoxView& box) {
            EXPECT_EQ(box.type(), c.shown) << c.type;
            EXPECT_EQ(box.caption(), "テスト アプリ"_sj);
            EXPECT_EQ(box.text(), "本文"_sj);
            EXPECT_EQ(box.owner(), mainWindow());
            box.press(c.press);
        });
        EXPECT_EQ(AfxMessageBox("本文"_sj, c.type), c.press) << c.type;
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(AfxMessageBoxTest, AStringIdShowsItsTextAndAMissingStringShowsNothing) {
    start<CTestApp>();
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "空のドキュメント生成に失敗しました。"_sj);
        box.press(IDOK);
    });
    EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC), IDOK);
    EXPECT_EQ(AfxMessageBox(12345), 0);
    EXPECT_EQ(finish(), 0);
}

TEST_F(AfxMessageBoxTest, AnOpenDialogOwnsTheBox) {
    start<CTestApp>();
    CDialog dlg(IDD_TEST_DIALOG);
    HWND dialog = nullptr;
    expectDialog("テスト ダイアログ"_sj, [&](DialogView& d) {
        dialog = d.hwnd();
        expectMessageBox([&](MessageBoxView& box) {
            EXPECT_EQ(box.owner(), dialog) << "the main window's last active pop-up";
            box.press(IDOK);
        });
        AfxMessageBox("本文"_sj);
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(finish(), 0);
}

TEST_F(AfxMessageBoxTest, WithoutAnApplicationTheBoxHasNoOwner) {
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.owner(), nullptr);
        EXPECT_EQ(box.type(), MB_OK | MB_ICONEXCLAMATION);
        box.press(IDOK);
    });
    EXPECT_EQ(AfxMessageBox("本文"_sj), IDOK);
}

TEST(AfxStrings, FormatString1ReplacesEveryPercentOne) {
    user::setProgramResources(&resources());
    CString text = "left over";
    AfxFormatString1(text, AFX_IDP_ASK_TO_SAVE, "C:\\A.TST");
    EXPECT_EQ(std::string(text), "C:\\A.TST への変更を保存しますか?"_sj);
    AfxFormatString1(text, 12345, "x");
    EXPECT_TRUE(text.IsEmpty());
    user::setProgramResources(nullptr);
}

struct FieldCase {
    const char* full;
    int index;
    BOOL found;
    const char* field;
};

TEST(AfxStrings, ExtractSubStringTakesOneFieldBetweenSeparators) {
    const FieldCase cases[] = {
        {"a\nbc\n\nd", 0, TRUE, "a"},  {"a\nbc\n\nd", 1, TRUE, "bc"}, {"a\nbc\n\nd", 2, TRUE, ""},
        {"a\nbc\n\nd", 3, TRUE, "d"},  {"a\nbc\n\nd", 4, FALSE, ""},  {"", 0, TRUE, ""},
        {"", 1, FALSE, ""},            {"壁紙\nx"_sj, 0, TRUE, "壁紙"_sj},
    };
    for (const FieldCase& c : cases) {
        CString field = "left over";
        EXPECT_EQ(AfxExtractSubString(field, c.full, c.index), c.found) << c.index;
        EXPECT_EQ(std::string(field), c.field) << c.index;
    }
}

}  // namespace
