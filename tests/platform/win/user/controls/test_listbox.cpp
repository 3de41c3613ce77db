// List boxes: sorted insertion in the case-insensitive order of code page 932, the entry
// messages and their errors, the capacity, single and extended selection by mouse, keyboard
// and LB_SELITEMRANGE, and the notifications a user's actions (and only those) send.
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/window.h"
#include "tests/support/control_fixture.h"

#include <QListView>
#include <QTest>

#include <string>
#include <vector>

namespace {

using namespace test;

constexpr int kId = 108;

// Entries and selections are read back through messages, while clicks and keys go to the
// QListView. A test can so compare what the user did with what a program would be told.
class ListBoxTest : public ControlFixture {
protected:
    // The entries go in through LB_ADDSTRING, so LBS_SORT in the style reorders them. LBS_NOTIFY
    // is not added here: a test that expects selection or double-click notifications must pass it.
    HWND createBox(DWORD style, const std::vector<std::string>& entries = {}) {
        HWND box = create("LISTBOX", "", WS_BORDER | WS_VSCROLL | style, kId);
        for (const std::string& entry : entries) add(box, entry);
        recorder.clear();
        return box;
    }
    // Returns the index the entry landed at, or LB_ERRSPACE when the box is full.
    static LRESULT add(HWND box, const std::string& text) {
        return SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Reads each entry with two messages, and the check on the way holds them to the same length.
    // Each test that compares entries checks that agreement too.
    static std::vector<std::string> entries(HWND box) {
        std::vector<std::string> out;
        auto count = static_cast<int>(SendMessage(box, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::string text(static_cast<std::size_t>(SendMessage(box, LB_GETTEXTLEN, i, 0)), '\0');
            EXPECT_EQ(SendMessage(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())),
                      static_cast<LRESULT>(text.size()));
            out.push_back(text);
        }
        return out;
    }
    // For boxes with LBS_EXTENDEDSEL. A single-selection box answers LB_ERR to both messages, and
    // that cannot serve as a size below.
    static std::vector<int> selection(HWND box) {
        // One slot more than there are entries, so the buffer is not empty even for an empty box.
        // With five entries there are six slots, and the resize below cuts them to the number
        // reported.
        std::vector<int> rows(static_cast<std::size_t>(SendMessage(box, LB_GETCOUNT, 0, 0)) + 1, -1);
        auto n = SendMessage(box, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
        EXPECT_EQ(n, SendMessage(box, LB_GETSELCOUNT, 0, 0));
        rows.resize(static_cast<std::size_t>(n));
        return rows;
    }
    QListView* view(HWND box) const { return widget<QListView>(box); }
    // The point is in viewport coordinates, as visualRect gives them, so it must be used on the
    // viewport and not on the view.
    QPoint rowCenter(HWND box, int row) const {
        QListView* v = view(box);
        return v->visualRect(v->model()->index(row, 0)).center();
    }
    void clickRow(HWND box, int row, Qt::KeyboardModifiers modifiers = {}) {
        click(view(box)->viewport(), rowCenter(box, row), modifiers);
    }
    // Takes a point and not a row, so that a box without rows can be double-clicked too.
    void doubleClickAt(HWND box, QPoint at) { doubleClick(view(box)->viewport(), at); }
    void keyOn(HWND box, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { key(view(box), k, modifiers); }
};

// Not in alphabetical order. The boxes filled with these have no LBS_SORT, so "one" to "five" stay
// at 0 to 4.
const std::vector<std::string> kFive = {"one", "two", "three", "four", "five"};

TEST_F(ListBoxTest, ASortedBoxInsertsInTheCaseInsensitiveOrderOfCodePage932) {
    struct Step {
        std::string text;
        LRESULT index;  // where LB_ADDSTRING put it
    };
    // Letters compare without case, as lower case ("_" and "[" come before them); a
    // double-byte character compares by its bytes and its trail byte is never folded, so
    // "ア" (83 41) stays before "ソ" (83 5C); an equal entry goes after those already there.
    const Step steps[] = {
        {"b.bmp", 0},     {"A.BMP", 0},     {"ソ.bmp"_sj, 2}, {"ア.bmp"_sj, 2}, {"a.bmp", 1},  {"_x.bmp", 0},
        {"[..]", 0},      {"Z.BMP", 5},     {"ｱ.bmp"_sj, 8},  {"10.bmp", 0},    {"9.bmp", 1},
    };
    HWND box = createBox(LBS_SORT);
    // An index is the place at insertion time. "Z.BMP" compares as "z.bmp" and goes to 5, behind
    // the bracket, the underscore, both a's and b, but before the two double-byte names. The
    // half-width katakana is the single byte B1, above the lead byte 83, so it goes last, at 8.
    for (const Step& step : steps) EXPECT_EQ(add(box, step.text), step.index) << step.text;
    EXPECT_EQ(entries(box), (std::vector<std::string>{"10.bmp", "9.bmp", "[..]", "_x.bmp", "A.BMP", "a.bmp", "b.bmp",
                                                      "Z.BMP", "ア.bmp"_sj, "ソ.bmp"_sj, "ｱ.bmp"_sj}));
}

TEST_F(ListBoxTest, EntriesKeepTheirBytesAndShowAsText) {
    HWND box = createBox(0, {"ソ.bmp"_sj});
    // Two bytes for the katakana, 83 5C, and four for ".bmp". The trail byte 5C is also the code
    // of the backslash and must come back unchanged.
    EXPECT_EQ(SendMessage(box, LB_GETTEXTLEN, 0, 0), 6);
    // The filler leaves no zero behind the sixth byte, so the string comparison below passes just
    // when LB_GETTEXT writes the terminator itself.
    char text[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(SendMessage(box, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_STREQ(text, "ソ.bmp"_sj);
    EXPECT_EQ(view(box)->model()->index(0, 0).data().toString(), QString::fromUtf8("ソ.bmp"));
}

TEST_F(ListBoxTest, AnUnsortedBoxAppendsAndInsertsWhereItIsTold) {
    struct Step {
        UINT message;
        int index;
        const char* text;
        LRESULT result;
        std::vector<std::string> after;
    };
    // The steps work on one box. LB_ADDSTRING takes no index; its 0 has no effect, as "a" goes to
    // 1. LB_INSERTSTRING accepts -1 for the end and also the count itself: "f" at 5 goes behind
    // five entries. With six entries 7 is too far, and both refusals leave the list as it was.
    const Step steps[] = {
        {LB_ADDSTRING, 0, "b", 0, {"b"}},
        {LB_ADDSTRING, 0, "a", 1, {"b", "a"}},
        {LB_INSERTSTRING, 0, "c", 0, {"c", "b", "a"}},
        {LB_INSERTSTRING, 2, "d", 2, {"c", "b", "d", "a"}},
        {LB_INSERTSTRING, -1, "e", 4, {"c", "b", "d", "a", "e"}},
        {LB_INSERTSTRING, 5, "f", 5, {"c", "b", "d", "a", "e", "f"}},
        {LB_INSERTSTRING, 7, "g", LB_ERR, {"c", "b", "d", "a", "e", "f"}},
        {LB_INSERTSTRING, -2, "g", LB_ERR, {"c", "b", "d", "a", "e", "f"}},
    };
    HWND box = createBox(0);
    for (const Step& step : steps) {
        EXPECT_EQ(SendMessage(box, step.message, static_cast<WPARAM>(step.index), reinterpret_cast<LPARAM>(step.text)),
                  step.result)
            << step.text;
        EXPECT_EQ(entries(box), step.after) << step.text;
    }
}

TEST_F(ListBoxTest, InsertStringDoesNotSortASortedBox) {
    HWND box = createBox(LBS_SORT, {"a", "c"});
    // The given index wins over LBS_SORT, so a box with that style can hold entries out of order
    // after this message.
    EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
    EXPECT_EQ(entries(box), (std::vector<std::string>{"z", "a", "c"}));
}

TEST_F(ListBoxTest, DeletingAnEntryMovesTheSelectionWithTheEntries) {
    struct Case {
        int selected;
        int deleted;
        LRESULT selectedAfter;
    };
    const Case cases[] = {
        {2, 2, LB_ERR},  // the selected entry goes, and so does the selection
        {2, 0, 1},       // an entry before it: the selected entry moves up
        {2, 4, 2},       // an entry after it
        {4, 4, LB_ERR},  // the last, selected
        {-1, 1, LB_ERR}, // no selection stays none
    };
    for (const Case& c : cases) {
        // A fresh box for each case, since the deletion changes both the entries and the selection
        // the next case would start from.
        HWND box = createBox(LBS_NOTIFY, kFive);
        // A selected value of -1 clears the selection, which gives the case without one.
        SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
        // The result is the number of entries left, 5 less 1, and not an index.
        EXPECT_EQ(SendMessage(box, LB_DELETESTRING, static_cast<WPARAM>(c.deleted), 0), 4);
        EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), c.selectedAfter) << c.selected << " " << c.deleted;
        EXPECT_TRUE(notifications().empty());
        DestroyWindow(box);
    }
}

TEST_F(ListBoxTest, DeletingOutOfRangeFails) {
    HWND box = createBox(0, kFive);
    // With five entries, 5 is the first index past the end.
    EXPECT_EQ(SendMessage(box, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_DELETESTRING, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 5);
}

TEST_F(ListBoxTest, SetCurSelSelectsClearsOrFailsAndNeverNotifies) {
    struct Step {
        int index;
        LRESULT result;
        LRESULT selectedAfter;
    };
    // Each step starts from the selection before it. Unlike CB_SETCURSEL, an index past the end
    // keeps the selection: 5 leaves 4 selected. Both forms of -1 follow a step that selected an
    // entry, so the clearing can be seen.
    const Step steps[] = {
        {1, 1, 1},
        {4, 4, 4},
        {5, LB_ERR, 4},      // past the end: nothing changes
        {-1, LB_ERR, LB_ERR}, // no selection, and still LB_ERR
        {0, 0, 0},
        {0xFFFF, LB_ERR, LB_ERR},  // the 16-bit -1
    };
    HWND box = createBox(LBS_NOTIFY, kFive);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), LB_ERR) << "a new box has no selection";
    for (const Step& step : steps) {
        EXPECT_EQ(SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(step.index), 0), step.result) << step.index;
        EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), step.selectedAfter) << step.index;
    }
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ListBoxTest, AFocusedNewBoxStillHasNoSelection) {
    HWND box = createBox(LBS_NOTIFY, kFive);
    SetFocus(box);
    // Item views in Qt may make a row current when they receive the focus. The messages are pumped
    // first, so that this has happened before the check that it does not count as a selection.
    user::pumpMessages();
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, MessagesOfTheOtherSelectionKindFail) {
    struct Case {
        DWORD style;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    int items[5];
    // The first four send messages for multiple selection to single-selection boxes; the last
    // sends LB_SETCURSEL to an extended one. The arguments would be valid in a box of the other
    // kind, so it is the style that makes them fail.
    const Case cases[] = {
        {0, LB_GETSELCOUNT, 0, 0},
        {0, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(items)},
        {0, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 4)},
        {0, LB_SETSEL, TRUE, 0},
        {LBS_EXTENDEDSEL, LB_SETCURSEL, 1, 0},
    };
    for (const Case& c : cases) {
        HWND box = createBox(c.style, kFive);
        EXPECT_EQ(SendMessage(box, c.message, c.wParam, c.lParam), LB_ERR) << std::hex << c.message;
        DestroyWindow(box);
    }
}

TEST_F(ListBoxTest, TextOfAMissingEntryFails) {
    HWND box = createBox(0, kFive);
    char text[16];
    // The first index past the end, then -1 at full width and as 16 bits. Reading has no special
    // meaning for -1, so all three fail.
    for (WPARAM index : {WPARAM{5}, static_cast<WPARAM>(-1), WPARAM{0xFFFF}}) {
        EXPECT_EQ(SendMessage(box, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text)), LB_ERR);
        EXPECT_EQ(SendMessage(box, LB_GETTEXTLEN, index, 0), LB_ERR);
    }
}

TEST_F(ListBoxTest, AFullBoxRefusesEntriesWithErrSpace) {
    user::setListBoxCapacityForTesting(3);
    // The limit has to hold both for an entry placed by order and for one appended.
    for (DWORD style : {DWORD{0}, LBS_SORT}) {
        HWND box = createBox(style, {"a", "b", "c"});
        EXPECT_EQ(add(box, "d"), LB_ERRSPACE);
        // An insertion at a valid index is refused too, with LB_ERRSPACE and not LB_ERR.
        EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("e")), LB_ERRSPACE);
        EXPECT_EQ(entries(box), (std::vector<std::string>{"a", "b", "c"}));
        // Windows tells the parent about every refusal, with or without LBS_NOTIFY.
        EXPECT_TRUE(sequenceIs(notifications(), {notification(box, LBN_ERRSPACE), notification(box, LBN_ERRSPACE)}));
        SendMessage(box, LB_DELETESTRING, 0, 0);
        // Deleting "a" leaves room for one entry. "d" lands behind "b" and "c" at 2, whether it is
        // sorted in or appended.
        EXPECT_EQ(add(box, "d"), 2);
        DestroyWindow(box);
    }
}

TEST_F(ListBoxTest, ABoxHoldsAtMost32767Entries) {
    HWND box = createBox(0);
    // ASSERT_EQ ends the test at the first wrong index; otherwise one early failure could be
    // reported thousands of times. The last index in the loop is 32766, so the next entry would be
    // number 32768.
    for (int i = 0; i < 32767; ++i) ASSERT_EQ(add(box, "SUNSET.BMP"), i);
    EXPECT_EQ(add(box, "SUNSET.BMP"), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 32767);
}

TEST_F(ListBoxTest, UserClicksNotifyAsWindowsDoes) {
    struct Step {
        const char* action;
        int row;
        bool doubleClick;
        std::vector<UINT> codes;  // what the parent gets
    };
    // The first click of a double-click selects; the second only notifies LBN_DBLCLK.
    const Step steps[] = {
        {"click entry 1", 1, false, {LBN_SELCHANGE}},
        {"click entry 1 again", 1, false, {}},
        {"double-click entry 3", 3, true, {LBN_SELCHANGE, LBN_DBLCLK}},
        {"double-click entry 3 again", 3, true, {LBN_DBLCLK}},
    };
    HWND box = createBox(LBS_NOTIFY, kFive);
    // The selection carries over from step to step: the first double-click moves it from 1 to 3
    // and sends both codes, while the second finds 3 selected and sends LBN_DBLCLK alone.
    for (const Step& step : steps) {
        recorder.clear();
        if (step.doubleClick) {
            doubleClickAt(box, rowCenter(box, step.row));
        } else {
            clickRow(box, step.row);
        }
        std::vector<Expected> expected;
        for (UINT code : step.codes) expected.push_back(notification(box, code));
        EXPECT_TRUE(sequenceIs(notifications(), expected)) << step.action;
        EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), step.row) << step.action;
    }
}

TEST_F(ListBoxTest, WithoutNotifyTheUserSelectsSilently) {
    HWND box = createBox(0, kFive);
    clickRow(box, 2);
    doubleClickAt(box, rowCenter(box, 4));
    // Without LBS_NOTIFY the selection still follows the clicks; just the messages to the parent
    // are missing.
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 4);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ListBoxTest, ADoubleClickOnAnEmptyBoxStillNotifies) {
    HWND box = createBox(LBS_NOTIFY);
    // The box has no rows, so the point lies on no entry. LBN_DBLCLK reports the double-click
    // itself and does not depend on a selection.
    doubleClickAt(box, QPoint(20, 20));
    EXPECT_TRUE(sequenceIs(notifications(), {notification(box, LBN_DBLCLK)}));
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, CtrlClickKeepsTheSelectionOfASingleSelectionBox) {
    HWND box = createBox(LBS_NOTIFY, kFive);
    clickRow(box, 2);
    recorder.clear();
    // A single-selection view in Qt lets Ctrl+click deselect the selected row. Here the entry has
    // to stay selected, and with nothing changed nothing is sent.
    clickRow(box, 2, Qt::ControlModifier);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionOfASingleSelectionBox) {
    HWND box = createBox(LBS_NOTIFY, kFive);
    // The click gives the keys a starting row; its own notification is cleared, so the two
    // expected below come from the keys.
    clickRow(box, 1);
    recorder.clear();
    keyOn(box, Qt::Key_Down);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 2);
    keyOn(box, Qt::Key_End);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 4);
    EXPECT_TRUE(sequenceIs(notifications(), {notification(box, LBN_SELCHANGE), notification(box, LBN_SELCHANGE)}));
}

// One box goes through all the steps, so each selection grows out of the one before it. Steps of
// kind Click use the row, steps of kind Key use the key, and the other field is a filler.
TEST_F(ListBoxTest, ExtendedSelectionByMouseAndKeyboard) {
    enum Action { Click, Key };
    struct Step {
        const char* action;
        Action kind;
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
        // In an extended box LB_GETCURSEL gives the entry with the caret, which need not be
        // selected: Ctrl+click on 2 takes 2 out of the selection and still leaves the caret there.
        LRESULT caret;
    };
    // Shift extends from the last plain click or move: from 1 to 3 gives 1, 2, 3. Ctrl toggles one
    // entry and keeps the rest. After Down has moved to 5, two Shift+Up steps grow the range
    // backwards to 4 and then 3, with 5 as its fixed end.
    const Step steps[] = {
        {"click 1", Click, 1, {}, {}, {1}, 1},
        {"Shift+click 3", Click, 3, {}, Qt::ShiftModifier, {1, 2, 3}, 3},
        {"Ctrl+click 5", Click, 5, {}, Qt::ControlModifier, {1, 2, 3, 5}, 5},
        {"Ctrl+click 2", Click, 2, {}, Qt::ControlModifier, {1, 3, 5}, 2},
        {"click 4", Click, 4, {}, {}, {4}, 4},
        {"Down", Key, 0, Qt::Key_Down, {}, {5}, 5},
        {"Shift+Up", Key, 0, Qt::Key_Up, Qt::ShiftModifier, {4, 5}, 4},
        {"Shift+Up", Key, 0, Qt::Key_Up, Qt::ShiftModifier, {3, 4, 5}, 3},
        {"Home", Key, 0, Qt::Key_Home, {}, {0}, 0},
    };
    HWND box = createBox(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e", "f"});
    for (const Step& step : steps) {
        recorder.clear();
        if (step.kind == Click) {
            clickRow(box, step.row, step.modifiers);
        } else {
            keyOn(box, step.key, step.modifiers);
        }
        EXPECT_EQ(selection(box), step.selected) << step.action;
        EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), step.caret) << step.action;
        // One notification for each action, however many entries it changes: the plain click on 4
        // deselects three entries and selects one.
        EXPECT_TRUE(sequenceIs(notifications(), {notification(box, LBN_SELCHANGE)})) << step.action;
    }
}

TEST_F(ListBoxTest, SelItemRangeAndSetSelChangeTheSelectionSilently) {
    struct Step {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<int> selected;
    };
    // LB_SELITEMRANGE takes the first index in the low half of lParam and the last in the high
    // half, both included: FALSE with 1 and 2 leaves 0, 3 and 4. LB_SETSEL takes the index from
    // lParam, where 0xFFFF in the low half with a zero high half still counts as -1.
    const Step steps[] = {
        {LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 4), {0, 1, 2, 3, 4}},
        {LB_SELITEMRANGE, FALSE, MAKELPARAM(1, 2), {0, 3, 4}},
        {LB_SELITEMRANGE, TRUE, MAKELPARAM(4, 2), {0, 3, 4}},     // first after last: nothing
        {LB_SELITEMRANGE, FALSE, MAKELPARAM(3, 999), {0}},        // the last index is cut to the end
        {LB_SETSEL, TRUE, 2, {0, 2}},
        {LB_SETSEL, FALSE, MAKELPARAM(0xFFFF, 0), {}},            // -1: every entry
        {LB_SETSEL, TRUE, MAKELPARAM(0xFFFF, 0), {0, 1, 2, 3, 4}},
    };
    HWND box = createBox(LBS_EXTENDEDSEL | LBS_NOTIFY, kFive);
    for (const Step& step : steps) {
        // The result is LB_OKAY even for the reversed range, which changes nothing, so it does not
        // tell whether an entry was affected.
        EXPECT_EQ(SendMessage(box, step.message, step.wParam, step.lParam), LB_OKAY);
        EXPECT_EQ(selection(box), step.selected) << std::hex << step.message << " " << step.lParam;
    }
    EXPECT_EQ(SendMessage(box, LB_SETSEL, TRUE, 5), LB_ERR);
    // The last step selected every entry, so entry 2 reports 1. Index 5 is past the end, for
    // reading as for setting.
    EXPECT_EQ(SendMessage(box, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(box, LB_GETSEL, 5, 0), LB_ERR);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ListBoxTest, GetSelItemsFillsAtMostWhatItIsGiven) {
    HWND box = createBox(LBS_EXTENDEDSEL, kFive);
    SendMessage(box, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 4));
    // Four entries are selected, but the message is told of two slots. The third slot keeps its -1
    // if nothing is written past them, and the result is the number copied, not the number
    // selected.
    int rows[3] = {-1, -1, -1};
    EXPECT_EQ(SendMessage(box, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(rows)), 2);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 2);
    EXPECT_EQ(rows[2], -1);
}

TEST_F(ListBoxTest, ResetContentEmptiesTheBoxSilently) {
    HWND box = createBox(LBS_NOTIFY, kFive);
    // Selected first, so that LB_GETCURSEL below shows the reset clearing the selection along with
    // the entries.
    SendMessage(box, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(box, LB_RESETCONTENT, 0, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ListBoxTest, TheDialogManagerLeavesArrowsAndCharactersToTheBox) {
    HWND box = createBox(0);
    // The flags keep the dialog manager from using arrow keys to change the focus, so that they
    // can move the selection instead.
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

}  // namespace
