// Buttons: the messages of a click on a push button and on auto radio buttons in their
// WS_GROUP groups, BM_SETCHECK, double-clicks, Space and the arrow keys of the dialog
// manager, dialog codes by type, BM_SETSTYLE, texts and group boxes.
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window.h"
#include "tests/support/control_fixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

using namespace test;

class ButtonTest : public ControlFixture {
protected:
    void clickOnScreen(HWND control) {
        QWidget* w = user::widgetOf(control);
        click(w, w->rect().center());
    }
};

TEST_F(ButtonTest, AClickOnAPushButtonNotifiesBnClicked) {
    HWND next = create("BUTTON", "NEXT", BS_PUSHBUTTON | WS_TABSTOP, 141, 150, 6, 66, 28);
    clickOnScreen(next);
    EXPECT_TRUE(sequenceIs(recorder.of(nullptr, {WM_COMMAND}), {{WM_COMMAND, sent, MAKEWPARAM(141, BN_CLICKED),
                                                                   reinterpret_cast<LPARAM>(next), parent}}));
}

TEST_F(ButtonTest, SpaceOnTheFocusedPushButtonClicksIt) {
    HWND next = create("BUTTON", "NEXT", BS_PUSHBUTTON | WS_TABSTOP, 141);
    SetFocus(next);
    key(user::widgetOf(next), Qt::Key_Space);
    EXPECT_TRUE(sequenceIs(notifications(), {notification(next, BN_CLICKED)}));
}

TEST_F(ButtonTest, ADisabledButtonTakesNoClick) {
    HWND next = create("BUTTON", "NEXT", BS_PUSHBUTTON, 141);
    EnableWindow(next, FALSE);
    clickOnScreen(next);
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

// Three pairs of auto radio buttons as the display options lay them out: each pair starts
// with WS_GROUP, and a group box without WS_GROUP stands before each pair and ends the
// group of the pair before.
class RadioGroupTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        struct Item {
            int id;
            DWORD style;
            const char* text;
            int x, y, cx, cy;
        };
        const Item items[] = {
            {-1, BS_GROUPBOX, " 表示の順番 "_sj, 5, 5, 190, 50},
            {133, BS_AUTORADIOBUTTON | WS_GROUP, "順番"_sj, 10, 25, 70, 20},
            {134, BS_AUTORADIOBUTTON, "ランダム"_sj, 100, 25, 80, 20},
            {-1, BS_GROUPBOX, " 表示の仕方 "_sj, 200, 5, 190, 50},
            {135, BS_AUTORADIOBUTTON | WS_GROUP, "中央"_sj, 205, 25, 70, 20},
            {136, BS_AUTORADIOBUTTON, "並べる"_sj, 295, 25, 70, 20},
            {-1, BS_GROUPBOX, " 自動張り替え"_sj, 5, 70, 190, 50},
            {138, BS_AUTORADIOBUTTON | WS_GROUP, "する"_sj, 10, 90, 70, 20},
            {139, BS_AUTORADIOBUTTON, "しない"_sj, 100, 90, 70, 20},
            {IDOK, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK", 220, 90, 80, 26},
        };
        for (const Item& item : items) {
            HWND h = create("BUTTON", item.text, item.style, item.id, item.x, item.y, item.cx, item.cy);
            if (item.id > 0) button[item.id] = h;
        }
        for (int id : {133, 134, 135, 136, 138, 139}) recordControl(button[id]);
        // As the dialog's initialisation does: one button of each pair checked.
        for (int id : {133, 136, 138}) SendMessage(button[id], BM_SETCHECK, BST_CHECKED, 0);
        recorder.clear();
    }
    std::set<int> checked() const {
        std::set<int> ids;
        for (const auto& [id, h] : button) {
            if (SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) ids.insert(id);
        }
        return ids;
    }
    Expected unchecking(int id) { return Expected{BM_SETCHECK, sent, BST_UNCHECKED, 0, button[id]}; }

    std::map<int, HWND> button;
};

TEST_F(RadioGroupTest, AClickChecksTheButtonAndClearsOnlyItsGroup) {
    struct Step {
        int clicked;
        int partner;  // the other button of its pair, which Windows unchecks with BM_SETCHECK
        std::set<int> checkedAfter;
    };
    // A click on the button that is checked already still notifies.
    const Step steps[] = {
        {134, 133, {134, 136, 138}},
        {134, 133, {134, 136, 138}},
        {135, 136, {134, 135, 138}},
        {139, 138, {134, 135, 139}},
        {133, 134, {133, 135, 139}},
    };
    for (const Step& step : steps) {
        recorder.clear();
        clickOnScreen(button[step.clicked]);
        EXPECT_TRUE(sequenceIs(recorder.of(nullptr, {BM_SETCHECK, WM_COMMAND}),
                               {unchecking(step.partner), notification(button[step.clicked], BN_CLICKED)}))
            << "click on " << step.clicked;
        EXPECT_EQ(checked(), step.checkedAfter) << "click on " << step.clicked;
    }
}

TEST_F(RadioGroupTest, SetCheckChangesOneButtonSilently) {
    SendMessage(button[134], BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(checked(), (std::set<int>{133, 134, 136, 138}));
    SendMessage(button[133], BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(checked(), (std::set<int>{134, 136, 138}));
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(RadioGroupTest, ArrowKeysOfTheDialogManagerMoveTheCheckWithinTheGroup) {
    user::ScopedMessageFilter dialogKeys([this](MSG& msg) { return IsDialogMessage(parent, &msg) != FALSE; });
    SetFocus(button[133]);
    recorder.clear();
    key(user::widgetOf(button[133]), Qt::Key_Right);
    EXPECT_EQ(GetFocus(), button[134]);
    EXPECT_EQ(checked(), (std::set<int>{134, 136, 138}));
    EXPECT_TRUE(sequenceIs(notifications(), {notification(button[134], BN_CLICKED)}));
}

TEST_F(ButtonTest, APlainRadioButtonLeavesItsCheckToTheParent) {
    HWND radio = create("BUTTON", "A", BS_RADIOBUTTON, 7, 10, 10, 80, 20);
    clickOnScreen(radio);
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(sequenceIs(notifications(), {notification(radio, BN_CLICKED)}));
}

TEST_F(ButtonTest, ADoubleClickNotifiesAsTheButtonTypeDoes) {
    struct Case {
        DWORD style;
        std::vector<UINT> codes;
    };
    // Radio buttons tell a double-click apart; a push button takes it as two clicks.
    const Case cases[] = {
        {BS_AUTORADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_RADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
    };
    for (const Case& c : cases) {
        HWND h = create("BUTTON", "B", c.style, 9, 10, 10, 80, 24);
        recorder.clear();
        doubleClick(user::widgetOf(h), user::widgetOf(h)->rect().center());
        std::vector<Expected> expected;
        for (UINT code : c.codes) expected.push_back(notification(h, code));
        EXPECT_TRUE(sequenceIs(notifications(), expected)) << "style " << c.style;
        DestroyWindow(h);
    }
}

TEST_F(ButtonTest, EachTypeTellsTheDialogManagerWhatItIs) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND h = create("BUTTON", "B", c.style, 9);
        EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(h);
    }
}

TEST_F(ButtonTest, SetStyleMakesAndUnmakesTheDefaultPushButton) {
    HWND ok = create("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, IDOK);
    auto* push = widget<QPushButton>(ok);
    SendMessage(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongPtr(ok, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP), LONG_PTR{BS_DEFPUSHBUTTON | WS_TABSTOP});
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
    EXPECT_TRUE(push->isDefault());
    SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
    EXPECT_FALSE(push->isDefault());
}

// Windows 3.1 marks the push button that has the focus with a dotted rectangle around its
// text, the default button as any other; the mark goes with the focus.
TEST_F(ButtonTest, TheFocusedPushButtonShowsAFocusMark) {
    HWND ok = create("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 10, 10, 80, 28);
    HWND cancel = create("BUTTON", "取消"_sj, BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 100, 10, 80, 28);
    auto picture = [](HWND button) { return user::widgetOf(button)->grab().toImage(); };
    QImage okPlain = picture(ok);
    QImage cancelPlain = picture(cancel);
    SetFocus(ok);
    EXPECT_TRUE(picture(ok) != okPlain) << "OK has the focus and its mark";
    SetFocus(cancel);
    EXPECT_TRUE(picture(ok) == okPlain) << "OK has lost the focus and its mark";
    EXPECT_TRUE(picture(cancel) != cancelPlain) << "取消 has the focus and its mark";
}

// Windows draws a group box's frame from the middle of its title to the bottom of its
// rectangle, and the title on the background breaks the frame's top edge; the controls that
// a template places inside the rectangle so stand inside the frame.
TEST_F(ButtonTest, AGroupBoxFrameRunsThroughTheMiddleOfItsTitle) {
    HWND box = create("BUTTON", " 表示の順番 "_sj, BS_GROUPBOX, -1, 10, 10, 190, 50);
    QWidget* w = user::widgetOf(box);
    QImage image = w->grab().toImage();
    const int right = image.width() - 4;  // a column right of the title
    const QRgb background = image.pixel(right, 0);
    int top = 0;
    while (top < image.height() && image.pixel(right, top) == background) ++top;
    EXPECT_NEAR(top, QFontMetrics(w->font()).height() / 2, 1);
    int bottom = image.height() - 1;
    while (bottom > top && image.pixel(right, bottom) == background) --bottom;
    EXPECT_GE(bottom, image.height() - 2) << "the frame ends at the rectangle's bottom";
    EXPECT_EQ(image.pixel(10, top), background) << "the title's leading blank breaks the frame";
}

TEST_F(ButtonTest, TextsShowConvertedAndReadBackAsBytes) {
    struct Case {
        DWORD style;
        const char* text;  // code page 932
        const char* shown;  // UTF-8
    };
    const Case cases[] = {{BS_PUSHBUTTON, "取消"_sj, "取消"},
                          {BS_AUTORADIOBUTTON, "ランダム"_sj, "ランダム"},
                          {BS_GROUPBOX, " 自動張り替え"_sj, " 自動張り替え"}};
    for (const Case& c : cases) {
        HWND h = create("BUTTON", "", c.style, 9);
        SetWindowText(h, c.text);
        char text[32];
        EXPECT_EQ(GetWindowText(h, text, sizeof text), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        QWidget* w = user::widgetOf(h);
        EXPECT_EQ(w->property(c.style == BS_GROUPBOX ? "title" : "text").toString(), QString::fromUtf8(c.shown));
        DestroyWindow(h);
    }
}

}  // namespace
