// Single-line edits: EN_UPDATE and EN_CHANGE on every change of the text, by typing or by
// SetWindowText, with the new text readable while the parent handles them; texts in code
// page 932, characters it cannot hold refused, and the styles of the box.
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/window.h"
#include "tests/support/control_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace {

using namespace test;

constexpr int kId = 137;

// The parent reads the box's text, as the interval handler does, at every EN_CHANGE.
std::vector<std::string> g_textsSeen;
// The procedure readingParent replaced, set again in SetUp for each test's parent window.
WNDPROC g_parentProc = nullptr;

// The text is read inside the notification, so what is stored proves that the edit already held
// the new text when EN_CHANGE arrived. EN_UPDATE passes through unread, which leaves one stored
// text for each change.
LRESULT readingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        // For a WM_COMMAND sent by a control, lParam is the control's window handle.
        auto control = reinterpret_cast<HWND>(lParam);
        // GetWindowText counts the terminator in the size it is given but not in its result. For
        // "60" the buffer has 3 bytes, the call returns 2, and the resize drops the extra byte.
        std::string text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
        g_textsSeen.push_back(text);
    }
    return CallWindowProc(g_parentProc, hwnd, message, wParam, lParam);
}

// Each test runs with the parent's procedure replaced by readingParent, so a change of text leaves
// two traces: the recorded notifications and the text in g_textsSeen.
class EditTest : public ControlFixture {
protected:
    // The base set-up runs first because the parent window used below belongs to it. The list of
    // seen texts is a global that outlives a test, so it is emptied here.
    void SetUp() override {
        ControlFixture::SetUp();
        g_textsSeen.clear();
        g_parentProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&readingParent)));
    }
    // Clearing the recorder discards whatever creation sent. A test about creation itself must
    // therefore call create directly.
    HWND createEdit(const char* text = "", DWORD style = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP) {
        HWND edit = create("EDIT", text, style, kId, 10, 10, 120, 24);
        recorder.clear();
        return edit;
    }
    QLineEdit* line(HWND edit) const { return widget<QLineEdit>(edit); }
    // A character that no key of its own types, as an input method delivers it.
    static void typeText(QLineEdit* target, const char* utf8) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUtf8(utf8), {});
        user::pumpMessages();
    }
    // Fits texts up to 63 bytes; a longer one would come back cut. The result is in code page 932,
    // as the window stores it.
    static std::string textOf(HWND edit) {
        char text[64];
        int n = GetWindowText(edit, text, sizeof text);
        return std::string(text, static_cast<std::size_t>(n));
    }
    // The rows expected for this many changes: EN_UPDATE before EN_CHANGE each time. A count of 0
    // gives an empty list.
    std::vector<Expected> changes(HWND edit, int count) {
        std::vector<Expected> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(notification(edit, EN_UPDATE));
            rows.push_back(notification(edit, EN_CHANGE));
        }
        return rows;
    }
};

TEST_F(EditTest, SetWindowTextNotifiesEveryTimeWithTheNewTextInPlace) {
    // The second "180" equals the text already there and still has to notify, as does the change
    // to an empty text.
    const std::vector<std::string> texts = {"180", "180", "", "張り替え"_sj};
    HWND edit = createEdit();
    for (const std::string& text : texts) {
        recorder.clear();
        EXPECT_TRUE(SetWindowText(edit, text.c_str()));
        EXPECT_TRUE(sequenceIs(notifications(), changes(edit, 1))) << text;
        EXPECT_EQ(textOf(edit), text);
    }
    // One text for each call, in order and as code page 932 bytes, all read from inside the
    // handler.
    EXPECT_EQ(g_textsSeen, texts);
    EXPECT_EQ(line(edit)->text(), QString::fromUtf8("張り替え"));
}

TEST_F(EditTest, TypingNotifiesForEveryChange) {
    struct Step {
        Qt::Key key;
        const char* textAfter;
    };
    // The keys act on one growing text, so each textAfter includes the steps before it. Backspace
    // is a change like any other and sends the same pair.
    const Step steps[] = {{Qt::Key_6, "6"}, {Qt::Key_0, "60"}, {Qt::Key_Backspace, "6"}, {Qt::Key_5, "65"}};
    HWND edit = createEdit();
    SetFocus(edit);
    for (const Step& step : steps) {
        recorder.clear();
        key(line(edit), step.key);
        EXPECT_TRUE(sequenceIs(notifications(), changes(edit, 1))) << step.textAfter;
        EXPECT_EQ(textOf(edit), step.textAfter);
    }
    EXPECT_EQ(g_textsSeen, (std::vector<std::string>{"6", "60", "6", "65"}));
}

TEST_F(EditTest, ACharacterCodePage932CannotHoldIsRefused) {
    HWND edit = createEdit("12");
    SetFocus(edit);
    // Puts the cursor behind "12" without marking anything, so an accepted character is appended
    // and does not replace a selection.
    line(edit)->end(false);
    typeText(line(edit), "한");
    // The Hangul character has no code in page 932, so the text stays and no notification goes
    // out. The next character does have one and arrives the same way, which shows that typeText
    // itself works.
    EXPECT_EQ(textOf(edit), "12");
    EXPECT_TRUE(sequenceIs(notifications(), {}));
    typeText(line(edit), "秒");
    EXPECT_EQ(textOf(edit), "12秒"_sj);
}

TEST_F(EditTest, ADisabledBoxKeepsItsTextAndTakesNoTyping) {
    HWND edit = createEdit("180");
    SetFocus(edit);
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(line(edit)->isEnabled());
    // The key is sent straight to the widget, so it is the disabled state that has to keep it out
    // of the text.
    key(line(edit), Qt::Key_5);
    EXPECT_EQ(textOf(edit), "180");
    EnableWindow(edit, TRUE);
    EXPECT_EQ(textOf(edit), "180");
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(EditTest, CreationShowsTheTextWithoutNotifying) {
    // create is called directly: createEdit would clear the recorder and hide a notification sent
    // during creation.
    HWND edit = create("EDIT", "60", WS_BORDER, kId);
    EXPECT_EQ(textOf(edit), "60");
    EXPECT_EQ(line(edit)->text(), QString("60"));
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(EditTest, LengthsCountBytesAndAShortBufferCutsTheText) {
    HWND edit = createEdit("張り替え間隔"_sj);
    // Six characters of two bytes each.
    EXPECT_EQ(GetWindowTextLength(edit), 12);
    char text[5] = "xxxx";
    // The size of 5 includes the terminator, which leaves 4 bytes: the first two characters,
    // whole.
    EXPECT_EQ(GetWindowText(edit, text, sizeof text), 4);
    EXPECT_EQ(std::string(text), std::string("張り"_sj));
    // A size of 0 has no room even for a terminator, so nothing is copied and the result is 0.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
}

TEST_F(EditTest, StylesChooseAlignmentAndFrame) {
    struct Case {
        DWORD style;
        Qt::Alignment horizontal;
        bool frame;
    };
    // The frame follows WS_BORDER and not the alignment: the centred case has no border style and
    // no frame.
    const Case cases[] = {
        {ES_LEFT | WS_BORDER, Qt::AlignLeft, true},
        {ES_CENTER, Qt::AlignHCenter, false},
        {ES_RIGHT | WS_BORDER, Qt::AlignRight, true},
    };
    for (const Case& c : cases) {
        HWND edit = createEdit("1", c.style);
        EXPECT_EQ(line(edit)->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.style;
        EXPECT_EQ(line(edit)->hasFrame(), c.frame) << c.style;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, TheBoxKeepsCharactersArrowsAndSelection) {
    HWND edit = createEdit();
    // DLGC_HASSETSEL tells the dialog manager that the control understands EM_SETSEL, so it can
    // select the text when the focus moves there.
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0),
              static_cast<LRESULT>(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS));
}

// Positions count bytes of code page 932, so a double-byte character takes two.
TEST_F(EditTest, SetSelSelectsBetweenBytePositionsAndMinusOneEndsAndRemovesIt) {
    HWND edit = createEdit("60秒間"_sj);
    struct Row {
        int start;
        int end;
        QString selected;
    };
    // The byte positions are 0 and 1 for the digits, 2 to 3 for the third character and 4 to 5 for
    // the fourth, with the end at 6. An end of 100 is cut to 6. The last row starts with a
    // selection in place, so its removal shows.
    const Row rows[] = {
        {0, -1, QStringLiteral("60秒間")}, {0, 4, QStringLiteral("60秒")}, {2, 6, QStringLiteral("秒間")},
        {4, 100, QStringLiteral("間")},    {-1, 0, QString()},
    };
    for (const Row& row : rows) {
        // Both positions travel as 16-bit halves of lParam, the start in the low one, so -1
        // arrives as 0xFFFF.
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(row.start, row.end));
        EXPECT_EQ(line(edit)->selectedText(), row.selected) << row.start << ", " << row.end;
    }
}

}  // namespace
