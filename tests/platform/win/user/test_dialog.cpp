// Dialogs: templates laid out in dialog units, the first focus, the dialog manager's keys,
// Close, the modal run with its owner and timers, placement, and a picture of a dialog.
#include "platform/win/user/dialog.h"

#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer.h"
#include "platform/win/user/window.h"
#include "tests/support/message_recorder.h"
#include "tests/support/owner_fixture.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <set>

namespace {

using namespace test;

constexpr int IDC_EDIT = 10;
constexpr int IDC_RADIO1 = 21;
constexpr int IDC_RADIO2 = 22;
constexpr int IDC_RADIO3 = 23;
constexpr int IDC_OTHER_RADIO = 24;
constexpr int IDC_APPLY = 30;
constexpr int IDC_LABEL = 40;

constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

// A dialog like the program's options dialog: a label, an edit, two radio groups, OK,
// Cancel and a third push button; the tab stops are the edit and the push buttons.
DialogTemplate optionsTemplate(DWORD extraStyle = 0) {
    // The order of the items matters to the tests. It is the tab order (edit, OK, Cancel, Apply),
    // WS_GROUP starts a new group that ends the one before it, and some tests reach the edit as
    // items[1] and Apply as items.back(). Add new controls with those uses in mind.
    return DialogTemplate{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | extraStyle, 0, 0, 212, 74,
        "表示の仕方"_sj, 10, "System",
        {
            {kVisibleChild | SS_LEFT, 8, 6, 60, 8, IDC_LABEL, "STATIC", "張り替え間隔(秒)"_sj},
            {kVisibleChild | WS_BORDER | WS_TABSTOP, 70, 4, 30, 12, IDC_EDIT, "EDIT", ""},
            {kVisibleChild | BS_AUTORADIOBUTTON | WS_GROUP, 8, 20, 40, 10, IDC_RADIO1, "BUTTON", "one"},
            {kVisibleChild | BS_AUTORADIOBUTTON, 8, 32, 40, 10, IDC_RADIO2, "BUTTON", "two"},
            {kVisibleChild | BS_AUTORADIOBUTTON, 8, 44, 40, 10, IDC_RADIO3, "BUTTON", "three"},
            {kVisibleChild | BS_AUTORADIOBUTTON | WS_GROUP, 60, 20, 40, 10, IDC_OTHER_RADIO, "BUTTON", "other"},
            {kVisibleChild | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 110, 55, 45, 14, IDOK, "BUTTON", "OK"},
            {kVisibleChild | BS_PUSHBUTTON | WS_TABSTOP, 160, 55, 45, 14, IDCANCEL, "BUTTON", "取消"_sj},
            {kVisibleChild | BS_PUSHBUTTON | WS_TABSTOP, 60, 55, 45, 14, IDC_APPLY, "BUTTON", "Apply"},
        }};
}

// The dialog procedure of the tests: records, lets the dialog manager set the focus, and
// ends the dialog on OK and Cancel.
struct ProcOptions {
    // What WM_INITDIALOG returns: TRUE lets the dialog manager place the first focus, FALSE keeps
    // the focus the procedure has set itself.
    BOOL initResult = TRUE;
    int initialFocusId = 0;  // with initResult FALSE: the control the procedure focuses
    // Set to false by tests that look at the commands, so that OK and Cancel are recorded without
    // ending the dialog.
    bool endOnCommand = true;
};
// Global because a dialog procedure is a plain function with no room for test state. A test has to
// change it before it creates the dialog, since WM_INITDIALOG arrives during creation.
ProcOptions g_options;

INT_PTR testDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes first, so a message is noted even when it then ends the dialog. Without a
    // live recorder the procedure works the same and keeps no record.
    if (MessageRecorder* recorder = MessageRecorder::current()) recorder->record(dialog, message, wParam, lParam);
    switch (message) {
    case WM_INITDIALOG:
        if (g_options.initialFocusId) SetFocus(GetDlgItem(dialog, g_options.initialFocusId));
        return g_options.initResult;
    case WM_COMMAND:
        if (g_options.endOnCommand && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            // The command's id becomes the end code, which is how a modal run closed with Escape
            // comes to return IDCANCEL.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

class DialogTest : public OwnerFixture {
protected:
    void SetUp() override {
        OwnerFixture::SetUp();
        // Puts back the defaults, so that options set by one test do not reach the next.
        g_options = ProcOptions{};
    }

    // A modeless dialog with the dialog manager in the loop, as a framework's form view has.
    HWND createModeless(const DialogTemplate& t) {
        // The focus and WM_INITDIALOG are settled inside this call, while the key filter is
        // installed only afterwards. A test that wants to record WM_INITDIALOG must therefore
        // start its recorder before creating the dialog.
        HWND dialog = CreateDialogIndirectParam(nullptr, &t, owner, testDialogProc, 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        // Stands in for the IsDialogMessage call of a message loop: a key the dialog manager
        // handles is not dispatched to the control. Without this filter, Tab, Enter and Escape
        // would go to the focused control as ordinary keys.
        dialogKeys.emplace([dialog](MSG& msg) { return IsDialogMessage(dialog, &msg) != FALSE; });
        return dialog;
    }
    void closeModeless(HWND dialog) {
        // The filter holds the dialog's handle, so it goes before the window does; otherwise later
        // messages would be tested against a destroyed dialog.
        dialogKeys.reset();
        DestroyWindow(dialog);
    }

    // Sends the key to whichever control has the focus at that moment, as a keyboard would, then
    // pumps so that its effects are complete on return. The key is an int so that the step tables
    // can hold it. A missing focus fails the test but leaves only this function, not the caller.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(user::widgetOf(focus), static_cast<Qt::Key>(key), modifiers);
        user::pumpMessages();
    }

    static std::vector<Recorded> commandsOf(const MessageRecorder& recorder, HWND dialog) {
        return recorder.of(dialog, {WM_COMMAND});
    }

    // Filled only for modeless dialogs. A modal run brings its own loop, which handles dialog keys
    // without it.
    std::optional<user::ScopedMessageFilter> dialogKeys;
};

TEST_F(DialogTest, ControlsAreLaidOutInTheDialogUnitsOfTheFont) {
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    LONG units = GetDialogBaseUnits();
    // A dialog unit is a quarter of the base width across and an eighth of the base height down,
    // so 4 by 8 units map to exactly one base unit each way. With base units of 8 by 16, for
    // example, the template's 212 by 74 would become 424 by 148 pixels.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    EXPECT_EQ(unit.right, LOWORD(units)) << "the 10-point System font has the system's base units";
    EXPECT_EQ(unit.bottom, HIWORD(units));
    RECT client;
    GetClientRect(dialog, &client);
    RECT size{0, 0, 212, 74};
    MapDialogRect(dialog, &size);
    // The size in a template is that of the client area; caption and frame come on top of it.
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    for (const DialogItemTemplate& item : t.items) {
        SCOPED_TRACE(item.id);
        // Position and size are each converted, as Windows converts a template's fields.
        RECT expected{item.x, item.y, item.cx, item.cy};
        // The rectangle carries the width in right and the height in bottom, not edges, which is
        // why the size checks below compare them directly with width() and height().
        MapDialogRect(dialog, &expected);
        QRect got = user::widgetOf(GetDlgItem(dialog, item.id))->geometry();
        EXPECT_EQ(got.x(), expected.left);
        EXPECT_EQ(got.y(), expected.top);
        EXPECT_EQ(got.width(), expected.right);
        EXPECT_EQ(got.height(), expected.bottom);
    }
    char caption[32];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "表示の仕方"_sj);
    closeModeless(dialog);
}

TEST_F(DialogTest, ALargerFontMakesLargerDialogUnits) {
    DialogTemplate small = optionsTemplate();
    DialogTemplate large = optionsTemplate();
    large.pointSize = 20;
    HWND a = CreateDialogIndirectParam(nullptr, &small, owner, testDialogProc, 0);
    HWND b = CreateDialogIndirectParam(nullptr, &large, owner, testDialogProc, 0);
    RECT ra{0, 0, 100, 100};
    RECT rb{0, 0, 100, 100};
    MapDialogRect(a, &ra);
    MapDialogRect(b, &rb);
    // Twice the point size should give about twice the pixels, but font metrics do not scale
    // exactly, so half as much again is enough. If 100 units were 200 pixels in the small dialog,
    // the large one would need more than 300.
    EXPECT_GT(rb.right, ra.right * 3 / 2);
    EXPECT_GT(rb.bottom, ra.bottom * 3 / 2);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(DialogTest, InitDialogGetsTheFirstTabStopAndItsParameter) {
    // Has to exist before the dialog is created, because WM_INITDIALOG is sent from within the
    // creating call.
    MessageRecorder recorder;
    DialogTemplate t = optionsTemplate();
    HWND dialog = CreateDialogIndirectParam(nullptr, &t, owner, testDialogProc, 77);
    HWND edit = GetDlgItem(dialog, IDC_EDIT);
    // The label comes first in the template but has no WS_TABSTOP, so wParam names the edit. The
    // 77 given at creation arrives unchanged as lParam.
    EXPECT_TRUE(sequenceIs(recorder.of(dialog, {WM_INITDIALOG}),
                           {{WM_INITDIALOG, sent, reinterpret_cast<WPARAM>(edit), 77}}));
    EXPECT_EQ(GetFocus(), edit) << "TRUE from WM_INITDIALOG leaves the focus to the dialog manager";
    DestroyWindow(dialog);
}

// As Windows does, the dialog manager selects the whole text of an edit box it gives the
// first focus to, so that typing replaces what the dialog shows.
TEST_F(DialogTest, TheFirstFocusSelectsTheWholeTextOfAnEdit) {
    DialogTemplate t = optionsTemplate();
    t.items[1].text = "180";
    HWND dialog = CreateDialogIndirectParam(nullptr, &t, owner, testDialogProc, 0);
    // Confirms the focus before the cast below, which relies on the EDIT control being backed by a
    // QLineEdit.
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_EDIT);
    auto* edit = static_cast<QLineEdit*>(user::widgetOf(GetDlgItem(dialog, IDC_EDIT)));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("180"));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, InitDialogReturningFalseKeepsTheProceduresFocus) {
    g_options.initResult = FALSE;
    // Apply is the last tab stop, not the first, so finding the focus there shows that the dialog
    // manager did not move it.
    g_options.initialFocusId = IDC_APPLY;
    DialogTemplate t = optionsTemplate();
    HWND dialog = CreateDialogIndirectParam(nullptr, &t, owner, testDialogProc, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_APPLY));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TabAndShiftTabCycleOverTheEnabledTabStops) {
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    // With Apply out of the cycle, the stops are edit, OK and Cancel. Tab from Cancel then wraps
    // to the edit, and Shift+Tab from the edit goes back to Cancel, passing over Apply in both
    // directions.
    EnableWindow(GetDlgItem(dialog, IDC_APPLY), FALSE);
    struct Step {
        bool shift;
        int focusAfter;
    };
    const Step steps[] = {{false, IDOK}, {false, IDCANCEL}, {false, IDC_EDIT}, {true, IDCANCEL}, {true, IDOK}, {true, IDC_EDIT}};
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDC_EDIT));
    for (const Step& step : steps) {
        press(Qt::Key_Tab, step.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focusAfter);
    }
    closeModeless(dialog);
}

TEST_F(DialogTest, TabIntoAnEditSelectsItsText) {
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    SetDlgItemText(dialog, IDC_EDIT, "180");
    // Apply is the last tab stop, so one Tab wraps round to the edit. The edit is entered anew
    // with the text already in it, unlike at the first focus.
    SetFocus(GetDlgItem(dialog, IDC_APPLY));
    press(Qt::Key_Tab);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_EDIT);
    auto* edit = static_cast<QLineEdit*>(user::widgetOf(GetDlgItem(dialog, IDC_EDIT)));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("180"));
    closeModeless(dialog);
}

TEST_F(DialogTest, ArrowsMoveWithinARadioGroupAndCheckAsTheyGo) {
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    // The starting state is set explicitly, and the recorder starts after the focus move, so that
    // the commands recorded come from the arrow keys alone.
    for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}) CheckDlgButton(dialog, id, id == IDC_RADIO1 ? BST_CHECKED : BST_UNCHECKED);
    SetFocus(GetDlgItem(dialog, IDC_RADIO1));
    MessageRecorder recorder;
    struct Step {
        int key;
        int focusAfter;
    };
    // Down and Right step forward, Up steps back, and both wrap inside the group: from the third
    // button Down returns to the first, since the fourth radio button starts a group of its own,
    // and Up from the first goes to the third.
    const Step steps[] = {{Qt::Key_Down, IDC_RADIO2}, {Qt::Key_Right, IDC_RADIO3}, {Qt::Key_Down, IDC_RADIO1}, {Qt::Key_Up, IDC_RADIO3}};
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focusAfter);
        EXPECT_EQ(IsDlgButtonChecked(dialog, step.focusAfter), BST_CHECKED);
    }
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO1), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_OTHER_RADIO), BST_UNCHECKED) << "the next group is left alone";
    // Builds the notification a button sends its parent: the id in the low word, BN_CLICKED in the
    // high word and the control's handle in lParam. Moving by arrow must produce it just as a
    // click does, once for each step.
    auto clicked = [&](int id) -> Expected {
        return {WM_COMMAND, sent, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))};
    };
    EXPECT_TRUE(sequenceIs(commandsOf(recorder, dialog), {clicked(IDC_RADIO2), clicked(IDC_RADIO3), clicked(IDC_RADIO1), clicked(IDC_RADIO3)}));
    closeModeless(dialog);
}

struct EnterRow {
    const char* name;
    int focusId;
    bool defaultApply;  // IDC_APPLY is a BS_DEFPUSHBUTTON
    // Both Qt::Key_Return and Qt::Key_Enter, the keypad's key, occur in the rows, since Qt reports
    // them as different keys.
    int key;
    int commandId;
};

// Enter is OK unless a push button has the focus (then that button) or the template has a
// default push button; Escape is always Cancel.
const EnterRow kEnterRows[] = {
    {"EnterInEdit", IDC_EDIT, false, Qt::Key_Return, IDOK},
    {"EnterOnCancel", IDCANCEL, false, Qt::Key_Return, IDCANCEL},
    {"EnterOnOtherButton", IDC_APPLY, false, Qt::Key_Return, IDC_APPLY},
    {"EnterOnOk", IDOK, false, Qt::Key_Enter, IDOK},
    {"EnterInEditWithDefaultButton", IDC_EDIT, true, Qt::Key_Return, IDC_APPLY},
    {"EscapeInEdit", IDC_EDIT, false, Qt::Key_Escape, IDCANCEL},
    {"EscapeOnOk", IDOK, false, Qt::Key_Escape, IDCANCEL},
};

class EnterEscapeTest : public DialogTest, public ::testing::WithParamInterface<EnterRow> {};

TEST_P(EnterEscapeTest, SendsTheCommandOfTheRule) {
    const EnterRow& row = GetParam();
    g_options.endOnCommand = false;
    DialogTemplate t = optionsTemplate();
    // The button type is a number in the low bits of the style, not a set of independent flags, so
    // the old type is masked out before the new one is put in. The other bits, such as WS_TABSTOP,
    // are kept.
    if (row.defaultApply) t.items.back().style = (t.items.back().style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
    HWND dialog = createModeless(t);
    SetFocus(GetDlgItem(dialog, row.focusId));
    MessageRecorder recorder;
    press(row.key);
    // The command carries the handle of the button it stands for, even when the focus is
    // elsewhere: Escape in the edit arrives as if Cancel had been clicked.
    EXPECT_TRUE(sequenceIs(commandsOf(recorder, dialog),
                           {{WM_COMMAND, sent, MAKEWPARAM(static_cast<WORD>(row.commandId), BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, row.commandId))}}));
    EXPECT_TRUE(recorder.of(GetDlgItem(dialog, row.focusId), {WM_CHAR}).empty()) << "the dialog manager took the key";
    closeModeless(dialog);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterEscapeTest, ::testing::ValuesIn(kEnterRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, EnterOnADisabledDefaultDoesNothing) {
    g_options.endOnCommand = false;
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    // The focus stays in the edit, so Enter falls to OK. With OK disabled no command is sent, and
    // the key does not pass on to another button.
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    MessageRecorder recorder;
    press(Qt::Key_Return);
    EXPECT_TRUE(commandsOf(recorder, dialog).empty());
    closeModeless(dialog);
}

TEST_F(DialogTest, SpaceOnAFocusedButtonClicksIt) {
    g_options.endOnCommand = false;
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    HWND apply = GetDlgItem(dialog, IDC_APPLY);
    SetFocus(apply);
    MessageRecorder recorder;
    press(Qt::Key_Space);
    EXPECT_TRUE(sequenceIs(commandsOf(recorder, dialog),
                           {{WM_COMMAND, sent, MAKEWPARAM(IDC_APPLY, BN_CLICKED), reinterpret_cast<LPARAM>(apply)}}));
    closeModeless(dialog);
}

TEST_F(DialogTest, CloseIsCancelUnlessCancelIsDisabled) {
    g_options.endOnCommand = false;
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    MessageRecorder recorder;
    // Close does not end the dialog directly but becomes the Cancel command. That command is
    // posted, not sent, so the queue has to be pumped before the recorder can show it.
    SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    user::pumpMessages();
    EXPECT_TRUE(sequenceIs(commandsOf(recorder, dialog),
                           {{WM_COMMAND, posted, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL))}}));
    EXPECT_TRUE(IsWindow(dialog)) << "a dialog is not destroyed by Close";

    // Collects the type of each ring in place of a sound, so the test can tell how often the bell
    // rang and with which type.
    struct Bell : user::Bell {
        std::vector<UINT> rings;
        void ring(UINT type) override { rings.push_back(type); }
    } bell;
    user::setBellForTesting(&bell);
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    // Drops the Cancel command of the first half; otherwise the check for no commands below would
    // find it.
    recorder.clear();
    SendMessage(dialog, WM_CLOSE, 0, 0);
    user::pumpMessages();
    EXPECT_TRUE(commandsOf(recorder, dialog).empty());
    EXPECT_EQ(bell.rings, std::vector<UINT>{0});
    closeModeless(dialog);
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerReturnsTheEndCodeAndKeepsTimersTicking) {
    SetTimer(view, 1, 1000, nullptr);
    MessageRecorder recorder;
    int started = 0;
    // The callback has to be registered before DialogBoxIndirectParam, which does not return until
    // the dialog ends. It runs while the dialog is up, and the Escape at its end is what lets the
    // call return.
    modal.expectModal([&](HWND dialog, host::ModalKind kind) {
        ++started;
        EXPECT_EQ(kind, host::ModalKind::Dialog);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner) << "a child window's top-level window owns the dialog";
        EXPECT_FALSE(IsWindowEnabled(owner));
        // The timer on the view has a period of 1000 ms, so three advances of 1000 ms give three
        // WM_TIMER messages, although the view's top-level window is disabled.
        for (int second = 0; second < 3; ++second) advanceMs(1000);
        EXPECT_EQ(recorder.of(view, {WM_TIMER}).size(), 3u) << "the modal loop delivers the owner's timers";
        press(Qt::Key_Escape);
    });
    DialogTemplate t = optionsTemplate();
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, view, testDialogProc, 0), IDCANCEL);
    // Guards the expectations inside the callback: had it not run, they would have been skipped
    // without a failure.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner) << "the owner is active again";
    KillTimer(view, 1);
}

TEST_F(DialogTest, ADialogEndedWhileItInitialisesIsNeverShown) {
    // Ends the dialog from within WM_INITDIALOG, before it could be shown. The end code 5 must
    // survive until the call returns, and no modal callback is registered because none should be
    // needed.
    static const auto endAtOnce = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) EndDialog(dialog, 5);
        return FALSE;
    };
    DialogTemplate t = optionsTemplate();
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner, endAtOnce, 0), 5) << "no modal window was announced";
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, ADialogThatCannotBeMadeReturnsMinusOne) {
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, nullptr, owner, testDialogProc, 0), -1);
    DialogTemplate t = optionsTemplate();
    // One control of an unknown class makes the whole dialog fail; it is not shown with the
    // control left out. The result is then -1, as for a null template, and the owner must remain
    // usable after either failure.
    t.items.push_back({kVisibleChild, 0, 0, 10, 10, 99, "NoSuchControl", ""});
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner, testDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, AQuitRequestEndsTheModalLoopAndStaysForTheLoopOutside) {
    // Nothing calls EndDialog here: the quit request alone has to end the modal loop.
    modal.expectModal([](HWND, host::ModalKind) { PostQuitMessage(2); });
    DialogTemplate t = optionsTemplate();
    DialogBoxIndirectParam(nullptr, &t, owner, testDialogProc, 0);
    MSG msg;
    // The modal loop must leave WM_QUIT for the loop that called it, with the exit code 2 intact
    // in wParam. PM_REMOVE also takes the message out of the queue, so it does not linger after
    // this check.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The available geometry leaves out areas the desktop reserves, such as a task bar, so the centre
// can differ from that of the full screen.
QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST_F(DialogTest, ADialogIsPlacedFromItsOwnerOrCentredWhenTheOwnerIsAnIcon) {
    DialogTemplate t = optionsTemplate();
    t.x = 10;
    t.y = 10;
    std::vector<RECT> placed;
    auto record = [&](HWND dialog, host::ModalKind) {
        RECT r;
        GetWindowRect(dialog, &r);
        placed.push_back(r);
        EndDialog(dialog, IDOK);
    };
    // Registered twice, once for each modal run below: the first with a normal owner, the second
    // with the owner minimised. The callback notes the window's rectangle before it ends the
    // dialog.
    modal.expectModal(record);
    modal.expectModal(record);
    DialogBoxIndirectParam(nullptr, &t, owner, testDialogProc, 0);
    ShowWindow(owner, SW_SHOWMINNOACTIVE);
    DialogBoxIndirectParam(nullptr, &t, owner, testDialogProc, 0);
    ASSERT_EQ(placed.size(), 2u);

    RECT offset{10, 10, 0, 0};
    // MapDialogRect scales by the font of a given dialog, and the two modal ones are gone by now.
    // This one has the same template and serves only to convert the offset of 10 units to pixels.
    HWND probe = CreateDialogIndirectParam(nullptr, &t, owner, testDialogProc, 0);
    MapDialogRect(probe, &offset);
    DestroyWindow(probe);
    POINT ownerClient{0, 0};
    ClientToScreen(owner, &ownerClient);
    RECT adjust{0, 0, 0, 0};
    // Adjusting an empty rectangle leaves the frame and caption thickness as negative left and top
    // values. The template's position is that of the client area, so the window's corner lies
    // further up and left: a client origin of 100, an offset of 20 and a frame of 3 give 100 + 20
    // - 3 = 117.
    AdjustWindowRect(&adjust, t.style, FALSE);
    EXPECT_EQ(placed[0].left, ownerClient.x + offset.left + adjust.left);
    EXPECT_EQ(placed[0].top, ownerClient.y + offset.top + adjust.top);

    QPoint centre((placed[1].left + placed[1].right) / 2, (placed[1].top + placed[1].bottom) / 2);
    // One pixel of slack covers the rounding. QRect::center() of an area 800 wide from 0 is 399,
    // while a window from 250 to 550 has its middle at 400.
    EXPECT_LE(std::abs(centre.x() - screenArea().center().x()), 1);
    EXPECT_LE(std::abs(centre.y() - screenArea().center().y()), 1);
}

TEST_F(DialogTest, AChildDialogLivesInsideItsParent) {
    DialogTemplate form{WS_CHILD | DS_SETFONT, 0, 0, 117, 18, nullptr, 10, "system",
                        {{kVisibleChild | BS_PUSHBUTTON | WS_TABSTOP, 75, 3, 33, 14, 141, "BUTTON", "NEXT"},
                         {kVisibleChild | SS_LEFT | WS_GROUP, 9, 6, 65, 8, 147, "STATIC", "CLICK HERE FOR"}}};
    HWND dialog = CreateDialogIndirectParam(nullptr, &form, view, testDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetParent(dialog), view);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "shown only with WS_VISIBLE";
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 141)) << "NEXT is the only tab stop";
    // Destroying a window destroys its children with it, so the dialog goes without a call of its
    // own.
    DestroyWindow(view);
    EXPECT_FALSE(IsWindow(dialog));
    // The handle is no longer valid, so it is cleared in the fixture to keep later code from using
    // it.
    view = nullptr;
}

TEST_F(DialogTest, ItemHelpersReadAndWriteControls) {
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    SetDlgItemText(dialog, IDC_EDIT, "-7");
    char text[16];
    GetDlgItemText(dialog, IDC_EDIT, text, sizeof text);
    EXPECT_STREQ(text, "-7");
    CheckDlgButton(dialog, IDC_OTHER_RADIO, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_OTHER_RADIO), BST_CHECKED);
    // No control has the id 999. The call returns 0 and also empties the buffer, so the "-7" read
    // before does not pass for the missing control's text.
    EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    closeModeless(dialog);
}

// Grabs the options dialog, Japanese texts and all, to a PNG: in the folder named by
// VELMORA_SCREENSHOT_DIR when set, else in the test's temporary folder.
TEST_F(DialogTest, APictureOfADialogShowsItsJapaneseText) {
    DialogTemplate t = optionsTemplate();
    HWND dialog = createModeless(t);
    QWidget* client = user::widgetOf(dialog);
    // Renders the widget into a pixmap, so the picture holds the client area alone, without
    // caption or frame, and its size can be compared with the template's mapped size.
    QImage picture = client->grab().toImage();
    RECT size{0, 0, 212, 74};
    MapDialogRect(dialog, &size);
    EXPECT_EQ(picture.width(), size.right);
    EXPECT_EQ(picture.height(), size.bottom);
    // The label's pixels hold more than the background: its glyphs were drawn.
    QRect label = user::widgetOf(GetDlgItem(dialog, IDC_LABEL))->geometry();
    std::set<QRgb> colours;
    // The bounds are inclusive because QRect::bottom() and right() name the last row and column
    // inside the rectangle.
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) colours.insert(picture.pixel(x, y));
    }
    // A blank label would give a single colour. Asking for more than two means that smoothed glyph
    // edges must be present, so this depends on text being drawn with antialiasing.
    EXPECT_GT(colours.size(), 2u);
    const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR");
    std::string path = (dir ? std::string(dir) : temp().root()) + "/dialog_options.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    closeModeless(dialog);
}

TEST_F(DialogTest, AProcedureAnswersThroughDwlMsgResult) {
    // Stores 55 in both cases but claims the message only when wParam is nonzero, which separates
    // storing a result from having it used.
    static const auto answering = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message != WM_USER + 100) return FALSE;
        SetWindowLongPtr(dialog, DWL_MSGRESULT, 55);
        return wParam ? TRUE : FALSE;
    };
    DialogTemplate t = optionsTemplate();
    HWND dialog = CreateDialogIndirectParam(nullptr, &t, owner, answering, 0);
    EXPECT_EQ(SendMessage(dialog, WM_USER + 100, 1, 0), 55) << "handled: the result is DWL_MSGRESULT";
    EXPECT_EQ(SendMessage(dialog, WM_USER + 100, 0, 0), 0) << "not handled: the default processing answers";
    // DWL_USER is a slot for the program's own value, apart from the message result and the
    // procedure, so the value must read back unchanged.
    SetWindowLongPtr(dialog, DWL_USER, 1234);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWL_USER), 1234);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWL_DLGPROC), reinterpret_cast<LONG_PTR>(static_cast<DLGPROC>(answering)));
    DestroyWindow(dialog);
}

}  // namespace
