// Combo boxes as drop-down lists: sorted insertion, the entry messages and their errors,
// CB_SETCURSEL without a notification, and CBN_SELCHANGE on a user's pick only, also when
// the parent refills the box while it handles the pick.
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/window.h"
#include "tests/support/control_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

namespace {

using namespace test;

constexpr int kId = 146;
// CBS_SORT makes CB_ADDSTRING place an entry by order and return that place. Tests that use this
// style therefore index the sorted list, not the order in which the entries were added.
constexpr DWORD kDriveBox = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;

// Tests drive the box through window messages and check the QComboBox behind it where the screen
// or the user's input matters. The static helpers need just a handle, while combo and pickInPopup
// go to the Qt widget.
class ComboBoxTest : public ControlFixture {
protected:
    // The entries go in through CB_ADDSTRING, so a sorted box has ordered them by the time this
    // returns. The recorder is cleared last, so a later sequence check covers just what the test
    // itself does.
    HWND createBox(DWORD style, const std::vector<std::string>& entries = {}) {
        HWND box = create("COMBOBOX", "", style, kId, 10, 10, 140, 120);
        for (const std::string& entry : entries) add(box, entry);
        recorder.clear();
        return box;
    }
    // The message's result passes through unchanged: the index the entry landed at, or CB_ERRSPACE
    // when the box is full.
    static LRESULT add(HWND box, const std::string& text) {
        return SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The index must name an existing entry: for any other the length message answers CB_ERR, and
    // cast to an unsigned size that is no usable string length.
    static std::string entry(HWND box, int index) {
        // The length leaves out the terminator. The zero that CB_GETLBTEXT appends lands on the
        // string's own terminator behind its last character.
        std::string text(static_cast<std::size_t>(SendMessage(box, CB_GETLBTEXTLEN, index, 0)), '\0');
        SendMessage(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        return text;
    }
    static std::vector<std::string> entries(HWND box) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(box, CB_GETCOUNT, 0, 0); ++i) out.push_back(entry(box, i));
        return out;
    }
    QComboBox* combo(HWND box) const { return widget<QComboBox>(box); }
    // The popup is opened first, so the list is on show when the row's rectangle is asked for.
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the view.
    void pickInPopup(HWND box, int index) {
        QComboBox* c = combo(box);
        c->showPopup();
        QAbstractItemView* list = c->view();
        click(list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
    }
};

// These are not in sorted order: a kDriveBox holds them as "[-a-]", "[-c-]", "[-z-]" at 0, 1 and
// 2, while a box without CBS_SORT keeps them as listed.
const std::vector<std::string> kDrives = {"[-c-]", "[-a-]", "[-z-]"};

TEST_F(ComboBoxTest, ASortedBoxOrdersDrivesAsItGetsThem) {
    struct Step {
        const char* text;
        LRESULT index;
    };
    // Each index is the place at the moment of insertion, and later entries may shift it. "[-d-]"
    // goes between "[-c-]" and "[-z-]", at 2 behind "[-A-]" and "[-c-]". "[-a-]" compares equal to
    // "[-A-]" and goes after it, at 1.
    const Step steps[] = {{"[-z-]", 0}, {"[-c-]", 0}, {"[-A-]", 0}, {"[-d-]", 2}, {"[-a-]", 1}};
    HWND box = createBox(kDriveBox);
    for (const Step& step : steps) EXPECT_EQ(add(box, step.text), step.index) << step.text;
    EXPECT_EQ(entries(box), (std::vector<std::string>{"[-A-]", "[-a-]", "[-c-]", "[-d-]", "[-z-]"}));
    // Entry 2 is "[-c-]": five bytes, the terminator not counted.
    EXPECT_EQ(SendMessage(box, CB_GETLBTEXTLEN, 2, 0), 5);
}

TEST_F(ComboBoxTest, AnUnsortedBoxAppends) {
    HWND box = createBox(CBS_DROPDOWNLIST, kDrives);
    EXPECT_EQ(entries(box), kDrives);
}

TEST_F(ComboBoxTest, ANewBoxHasNoSelectionUntilOneIsSet) {
    HWND box = createBox(kDriveBox, kDrives);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ComboBoxTest, SetCurSelSelectsOrClearsAndNeverNotifies) {
    struct Step {
        int index;
        LRESULT result;
        LRESULT selectedAfter;
    };
    // The steps build on each other, so both clearing steps start from a box with a selection.
    // Index -1 clears as asked and still returns CB_ERR, so the result alone does not tell it from
    // an index past the end.
    const Step steps[] = {
        {2, 2, 2},
        {0, 0, 0},
        {-1, CB_ERR, CB_ERR},
        {1, 1, 1},
        {3, CB_ERR, CB_ERR},  // past the end also clears the selection
    };
    HWND box = createBox(kDriveBox, kDrives);
    for (const Step& step : steps) {
        EXPECT_EQ(SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(step.index), 0), step.result) << step.index;
        EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), step.selectedAfter) << step.index;
    }
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ComboBoxTest, AnEntryAddedBeforeTheSelectionMovesItOn) {
    HWND box = createBox(kDriveBox, kDrives);
    SendMessage(box, CB_SETCURSEL, 1, 0);
    // Before this the box holds a, c, z with "[-c-]" selected at 1. The new entry takes 1 and
    // pushes "[-c-]" to 2: the selection follows the entry, not the number, and the shift sends no
    // notification.
    EXPECT_EQ(add(box, "[-b-]"), 1);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(combo(box)->currentText(), QString("[-c-]"));
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ComboBoxTest, OnlyAUserPickThatChangesTheSelectionNotifies) {
    struct Step {
        const char* action;
        int index;  // -1: the Down key
        LRESULT selectedAfter;
        std::vector<UINT> codes;
    };
    // Each step starts from the selection the one before it left: 0 set by message, then 1, 1
    // again, 2 by the key, and 0. The second pick lands on the entry already selected, so nothing
    // is sent.
    const Step steps[] = {
        {"pick [-c-] in the list", 1, 1, {CBN_SELCHANGE}},
        {"pick [-c-] again", 1, 1, {}},
        {"Down", -1, 2, {CBN_SELCHANGE}},
        {"pick [-a-]", 0, 0, {CBN_SELCHANGE}},
    };
    HWND box = createBox(kDriveBox, kDrives);
    // Without this the box would have no selection. It also gives the first pick an entry to move
    // away from.
    SendMessage(box, CB_SETCURSEL, 0, 0);
    for (const Step& step : steps) {
        recorder.clear();
        if (step.index < 0) {
            // The key goes to the closed combo box itself, so the selection moves without the list
            // being opened.
            key(combo(box), Qt::Key_Down);
        } else {
            pickInPopup(box, step.index);
        }
        std::vector<Expected> expected;
        for (UINT code : step.codes) expected.push_back(notification(box, code));
        EXPECT_TRUE(sequenceIs(notifications(), expected)) << step.action;
        EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), step.selectedAfter) << step.action;
    }
}

// The parent handles CBN_SELCHANGE as a drive box's owner does: it reads the pick, then
// empties and refills the box and selects the picked drive again.
HWND g_box = nullptr;
// The procedure that refillingParent replaced and passes every message on to. It is a global, like
// the box and the pick, because a window procedure is a plain function that cannot hold the test's
// state.
WNDPROC g_parentProc = nullptr;
std::string g_picked;

// This runs while the box is still sending its notification, so the entries are removed and
// replaced underneath the pick in progress. The message is forwarded after the refill.
LRESULT refillingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        auto sel = static_cast<int>(SendMessage(g_box, CB_GETCURSEL, 0, 0));
        // The text is copied out before CB_RESETCONTENT, since the entry and its index are gone
        // afterwards.
        g_picked.assign(static_cast<std::size_t>(SendMessage(g_box, CB_GETLBTEXTLEN, sel, 0)), '\0');
        SendMessage(g_box, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(g_picked.data()));
        SendMessage(g_box, CB_RESETCONTENT, 0, 0);
        // The drives come unsorted and one more than before. The box orders them as a, c, d, z, so
        // "[-z-]" moves from 2 to 3 and the old index would select "[-d-]".
        for (const char* drive : {"[-z-]", "[-a-]", "[-c-]", "[-d-]"}) {
            SendMessage(g_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
        }
        // Room for the five characters of a drive entry and the terminator.
        char text[8];
        for (int i = 0; i < SendMessage(g_box, CB_GETCOUNT, 0, 0); ++i) {
            SendMessage(g_box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            // Index 2 of "[-z-]" is the drive letter, behind the bracket and the dash. For a
            // picked z the rows 0 to 2 fail and row 3 matches.
            if (text[2] == g_picked[2]) {
                // CB_SETCURSEL sends no CBN_SELCHANGE, so selecting here does not enter this
                // branch again.
                SendMessage(g_box, CB_SETCURSEL, i, 0);
                break;
            }
        }
    }
    return CallWindowProc(g_parentProc, hwnd, message, wParam, lParam);
}

TEST_F(ComboBoxTest, TheParentMayRefillTheBoxWhileItHandlesThePick) {
    // The handler works on g_box, so it has to be set before a pick can reach the new parent
    // procedure.
    g_box = createBox(kDriveBox, kDrives);
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&refillingParent)));
    SendMessage(g_box, CB_SETCURSEL, 0, 0);
    pickInPopup(g_box, 2);
    EXPECT_EQ(g_picked, "[-z-]");
    EXPECT_EQ(entries(g_box), (std::vector<std::string>{"[-a-]", "[-c-]", "[-d-]", "[-z-]"}));
    EXPECT_EQ(SendMessage(g_box, CB_GETCURSEL, 0, 0), 3);
    // Exactly one notification, from the pick. The reset, the four additions and the new selection
    // inside the handler add none.
    EXPECT_TRUE(sequenceIs(notifications(), {notification(g_box, CBN_SELCHANGE)}));
}

TEST_F(ComboBoxTest, AFullBoxRefusesEntriesWithErrSpace) {
    // The list box capacity also limits combo boxes, so with room for two the third entry is
    // refused.
    user::setListBoxCapacityForTesting(2);
    HWND box = createBox(kDriveBox, {"[-c-]", "[-a-]"});
    EXPECT_EQ(add(box, "[-b-]"), CB_ERRSPACE);
    EXPECT_EQ(entries(box), (std::vector<std::string>{"[-a-]", "[-c-]"}));
    // This notification follows a message and not a user's action: the refusal is reported to the
    // parent as well as returned.
    EXPECT_TRUE(sequenceIs(notifications(), {notification(box, CBN_ERRSPACE)}));
}

TEST_F(ComboBoxTest, TextOfAMissingEntryFails) {
    HWND box = createBox(kDriveBox, kDrives);
    char text[8];
    // With three entries, 3 is the first index past the end. The other value is -1 widened to all
    // one bits.
    for (WPARAM index : {WPARAM{3}, static_cast<WPARAM>(-1)}) {
        EXPECT_EQ(SendMessage(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text)), CB_ERR);
        EXPECT_EQ(SendMessage(box, CB_GETLBTEXTLEN, index, 0), CB_ERR);
    }
}

TEST_F(ComboBoxTest, ResetContentEmptiesTheBoxSilently) {
    HWND box = createBox(kDriveBox, kDrives);
    // A selection is set first, so that the check for CB_ERR below shows the reset clearing it.
    SendMessage(box, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(box, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessage(box, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(ComboBoxTest, TheClosedBoxIsAsHighAsItsFontNeeds) {
    HWND box = createBox(kDriveBox);
    RECT r;
    GetWindowRect(box, &r);
    // The width stays as asked for. Of the 120 asked for as height, the closed box takes less than
    // 60, but at least one line of its font.
    EXPECT_EQ(r.right - r.left, 140);
    EXPECT_LT(r.bottom - r.top, 60) << "the template height includes the dropped-down list";
    EXPECT_GE(r.bottom - r.top, combo(box)->fontMetrics().height());
}

TEST_F(ComboBoxTest, TheDialogManagerLeavesArrowsAndCharactersToTheBox) {
    HWND box = createBox(kDriveBox);
    // Without DLGC_WANTARROWS the dialog manager would take the arrow keys to move between
    // controls, and they would not change the selection.
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

}  // namespace
