// Message boxes: the window they are, their buttons by type, the keys that answer them, the
// modal run with its owner and timers; and the bell behind MessageBeep.
#include "platform/win/user/message_box.h"

#include "platform/win/host/qt_text.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/dialog_font.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer.h"
#include "platform/win/user/window.h"
#include "tests/support/message_recorder.h"
#include "tests/support/owner_fixture.h"

#include <QFontMetrics>
#include <QTest>
#include <QWidget>

namespace {

using namespace test;

// Both helpers are called from inside the modal callback, while MessageBox is still waiting. They
// are static so that a lambda without captures can use them.
class MessageBoxTest : public OwnerFixture {
protected:

    // The key goes to the window with the focus, as a real one would, or to the box itself when
    // nothing has it. Pumping afterwards delivers what the key has posted.
    static void press(HWND box, Qt::Key key) {
        QTest::keyClick(user::widgetOf(GetFocus() ? GetFocus() : box), key);
        user::pumpMessages();
    }
    static void click(HWND box, int id) {
        QTest::mouseClick(user::widgetOf(GetDlgItem(box, id)), Qt::LeftButton);
        user::pumpMessages();
    }

};

// One kind of box: its name becomes the suffix of the test name, and the last entry in buttons is
// the one clicked when Escape gives no answer.
struct TypeRow {
    const char* name;
    UINT type;
    std::vector<int> buttons;  // in order
    int escapeAnswer;          // 0: Escape leaves the box open
};

const TypeRow kTypeRows[] = {
    {"Ok", MB_OK, {IDOK}, IDOK},
    {"OkCancel", MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
    {"AbortRetryIgnore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
    {"YesNoCancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {"YesNo", MB_YESNO, {IDYES, IDNO}, 0},
    {"RetryCancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
};

class MessageBoxTypeTest : public MessageBoxTest, public ::testing::WithParamInterface<TypeRow> {};

TEST_P(MessageBoxTypeTest, HasTheButtonsOfItsTypeAndEscapeAnswersWhereItMay) {
    const TypeRow& row = GetParam();
    // The callback has to be registered before MessageBox is called, because that call returns
    // only once the box has been answered, and the callback is what answers it.
    modal.expectModal([&](HWND box, host::ModalKind kind) {
        EXPECT_EQ(kind, host::ModalKind::MessageBox);
        EXPECT_EQ(user::messageBoxType(box), row.type);
        // Starts below 0 so that a first button at the very left edge passes too.
        int previousX = -1;
        for (int id : row.buttons) {
            HWND button = GetDlgItem(box, id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_GT(user::widgetOf(button)->x(), previousX) << "buttons stand in a row, in order";
            previousX = user::widgetOf(button)->x();
        }
        press(box, Qt::Key_Escape);
        if (!row.escapeAnswer) {
            EXPECT_TRUE(IsWindowVisible(box)) << "Escape does not answer a box without Cancel";
            // The box is still open here and needs an answer, or MessageBox would go on waiting.
            click(box, row.buttons.back());
        }
    });
    // YesNoCancel expects IDCANCEL from Escape; AbortRetryIgnore ignores Escape and expects
    // IDIGNORE from the click on its last button.
    int expected = row.escapeAnswer ? row.escapeAnswer : row.buttons.back();
    EXPECT_EQ(MessageBox(owner, "text", "caption", row.type), expected);
}

// The names in the table are plain letters because GoogleTest does not accept spaces or dashes in
// a test name.
INSTANTIATE_TEST_SUITE_P(Types, MessageBoxTypeTest, ::testing::ValuesIn(kTypeRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, IsAWindowWithCaptionTextAndADisabledOwner) {
    const char* text = "タイマを取得できませんでした"_sj;
    modal.expectModal([&](HWND box, host::ModalKind) {
        char buffer[128];
        GetWindowText(box, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "エラー"_sj);
        GetDlgItemText(box, IDC_MESSAGEBOX_TEXT, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner) << "the view's top-level window owns the box";
        // The owner is disabled just for the run of the box; the check after the call shows it
        // enabled again.
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetDlgItem(box, -1), nullptr) << "MB_OK alone shows no icon";
        click(box, IDOK);
    });
    EXPECT_EQ(MessageBox(view, text, "エラー"_sj, MB_OK), IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, TheIconStandsLeftOfTheText) {
    for (UINT icon : {MB_ICONEXCLAMATION, MB_ICONSTOP, MB_ICONQUESTION, MB_ICONASTERISK}) {
        SCOPED_TRACE(icon);
        // Registered anew on each turn, one callback for each box that opens.
        modal.expectModal([&](HWND box, host::ModalKind) {
            EXPECT_EQ(user::messageBoxType(box) & MB_ICONMASK, icon);
            HWND iconWindow = GetDlgItem(box, -1);
            ASSERT_NE(iconWindow, nullptr);
            EXPECT_LT(user::widgetOf(iconWindow)->geometry().right(), user::widgetOf(GetDlgItem(box, IDC_MESSAGEBOX_TEXT))->x());
            // Ends the box directly with a result, as this test is not about the buttons.
            EndDialog(box, IDOK);
        });
        MessageBox(owner, "text", nullptr, MB_OK | icon);
    }
}

// Windows widens a box whose caption needs more room than its text and buttons: the whole
// caption shows in the title bar, with the title-bar icon and three buttons beside it.
TEST_F(MessageBoxTest, IsWideEnoughForItsWholeCaption) {
    const std::string longCaption = "Windows アプリケーション VELMORA";
    const std::string endlessCaption(400, 'W');
    // Opens a box with the same text, icon and button each time, so a difference in width can come
    // from the caption alone. The width is read while the box is open, since the window is gone
    // when MessageBox returns.
    auto widthOf = [this](const std::string& utf8Caption) {
        int width = 0;
        modal.expectModal([&](HWND box, host::ModalKind) {
            RECT r;
            GetWindowRect(box, &r);
            width = r.right - r.left;
            press(box, Qt::Key_Return);
        });
        // Kept in a local so that the bytes behind c_str() live through the whole modal run.
        std::string caption = host::fromQString(QString::fromStdString(utf8Caption)).value();
        MessageBox(owner, "予期しないファイル フォーマットです。"_sj, caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return width;
    };
    QFont captionFont = user::systemDialogFont();
    // The caption is measured in bold, and the four times SM_CXSIZE added below stand for the icon
    // and the three buttons.
    captionFont.setBold(true);
    int captionNeeds = QFontMetrics(captionFont).horizontalAdvance(QString::fromStdString(longCaption)) +
                       4 * GetSystemMetrics(SM_CXSIZE);
    int shortBox = widthOf("エラー");
    int longBox = widthOf(longCaption);
    EXPECT_GE(longBox, captionNeeds);
    EXPECT_GT(longBox, shortBox) << "the short caption leaves the box as its text makes it";
    // 400 wide letters need more room than a screen has, so here the limit decides and not the
    // caption.
    EXPECT_LE(widthOf(endlessCaption), GetSystemMetrics(SM_CXSCREEN)) << "no wider than the screen";
}

TEST_F(MessageBoxTest, EnterAnswersWithTheDefaultButton) {
    // With 0 the first button is the default and Enter gives IDYES; MB_DEFBUTTON2 moves the
    // default to the second, IDNO.
    for (UINT defaultButton : {0u, MB_DEFBUTTON2}) {
        modal.expectModal([](HWND box, host::ModalKind) { press(box, Qt::Key_Return); });
        EXPECT_EQ(MessageBox(owner, "?", "q", MB_YESNO | defaultButton), defaultButton ? IDNO : IDYES);
    }
}

TEST_F(MessageBoxTest, CloseAnswersCancel) {
    modal.expectModal([](HWND box, host::ModalKind) {
        // This is the command that the close button of a title bar gives, so no button of the box
        // is pressed.
        SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        user::pumpMessages();
    });
    EXPECT_EQ(MessageBox(owner, "?", "q", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, TimersKeepTickingWhileTheBoxIsOpen) {
    SetTimer(view, 1, 1000, nullptr);
    MessageRecorder recorder;
    modal.expectModal([&](HWND box, host::ModalKind) {
        // Five steps of one second with a timer of 1000 ms make five ticks. They reach the view
        // although its owner is disabled while the box is open.
        for (int second = 0; second < 5; ++second) advanceMs(1000);
        EXPECT_EQ(recorder.of(view, {WM_TIMER}).size(), 5u);
        click(box, IDOK);
    });
    MessageBox(owner, "text", "caption", MB_OK);
    KillTimer(view, 1);
}

TEST_F(MessageBoxTest, MessageBeepRingsTheBell) {
    // Takes the place of the real bell and keeps the types in the order they ring. MessageBeep has
    // to pass the type on unchanged, 0 included.
    struct Bell : user::Bell {
        std::vector<UINT> rings;
        void ring(UINT type) override { rings.push_back(type); }
    } bell;
    user::setBellForTesting(&bell);
    EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(bell.rings, (std::vector<UINT>{MB_ICONASTERISK, 0}));
}

TEST_F(MessageBoxTest, AnInvalidOwnerShowsNothing) {
    // The handle was valid once, so this is a stale owner and not a null one. No callback is
    // registered because no box may open, and the result 0 is not the id of any button.
    HWND gone = CreateWindow(recordingClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(MessageBox(gone, "text", "caption", MB_OK), 0);
}

}  // namespace
