// Every dialog and box as the user opens it keeps its template's layout in dialog units,
// shows each control's whole text and fits a 1024 by 768 screen. CMake runs these tests once more at twice the normal
// scale (QT_SCALE_FACTOR=2), as on a 192-dpi screen.
#include "platform/win/commdlg/file_dialog_template.h"
#include "platform/win/host/qt_text.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/qt_windows.h"
#include "res/resource.h"
#include "res/velmora_resources.h"
#include "tests/app/velmora_fixture.h"
#include "tests/support/harness.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using test::DialogView;
using test::MessageBoxView;

// Where a control's text has to fit, and whether it does; an empty reason means it fits.
std::string textFits(QWidget* w) {
    QFontMetrics metrics(w->font());
    auto fits = [&](const QRect& room, QSize needed) {
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        return fits(room, metrics.size(Qt::TextShowMnemonic, push->text())) ? "" : "push button text clipped";
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        QRect room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return fits(room, metrics.size(Qt::TextShowMnemonic, radio->text())) ? "" : "radio button text clipped";
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        // The title stands a little in from the left edge, on the frame's top edge.
        QSize needed = metrics.size(Qt::TextShowMnemonic, box->title()) + QSize(16, 0);
        return fits(box->rect(), needed) ? "" : "group box title clipped";
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QRect room = label->contentsRect();
        if (!label->pixmap().isNull()) {
            return fits(room, label->pixmap().deviceIndependentSize().toSize()) ? "" : "icon clipped";
        }
        int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags | Qt::TextExpandTabs, label->text());
        return fits(room, needed.size()) ? "" : "static text clipped or wrapped onto a hidden line";
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        return room.height() >= metrics.height() ? "" : "edit line lower than its font";
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return room.height() >= metrics.height() ? "" : "combo box field lower than its font";
    }
    if (auto* list = qobject_cast<QListView*>(w)) {
        return list->viewport()->height() >= metrics.height() ? "" : "list box shows no whole line";
    }
    return "";
}

void expectAllTextsFit(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;  // a hidden control shows no text
        std::string reason = textFits(user::widgetOf(child));
        EXPECT_EQ(reason, "") << "control " << GetDlgCtrlID(child) << " \"" << host::toQString(test::windowText(child)).toStdString() << "\"";
    }
}

// The controls stand, in the template's order, where its dialog units put them; as in
// Windows, each of x, y, width and height is converted on its own.
void expectTemplateLayout(HWND dialog, const DialogTemplate& t) {
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const DialogItemTemplate& item : t.items) {
        ASSERT_NE(child, nullptr);
        RECT place{item.x, item.y, item.cx, item.cy};
        MapDialogRect(dialog, &place);
        QRect shown = user::widgetOf(child)->geometry();
        EXPECT_EQ(shown.topLeft(), QPoint(place.left, place.top)) << "control " << item.id;
        std::string className = item.className;
        // An icon static takes the icon's size; a drop-down combo box's height includes its
        // list, which opens below it.
        bool icon = className == "STATIC" && (item.style & SS_TYPEMASK) == SS_ICON;
        if (!icon) {
            EXPECT_EQ(shown.width(), place.right) << "control " << item.id;
        }
        if (!icon && className != "COMBOBOX") {
            EXPECT_EQ(shown.height(), place.bottom) << "control " << item.id;
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "no controls beyond the template's";
}

// The scale the run was started with, which the dialogs must have been drawn at.
qreal expectedScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

class DialogLayoutTest : public test::VelmoraTest {
protected:
    void SetUp() override {
        VelmoraTest::SetUp();
        startVelmora();
        ASSERT_NE(mainWindow(), nullptr);
        restoreFromIcon();
    }
    void TearDown() override {
        EXPECT_EQ(finish(), 0);
        VelmoraTest::TearDown();
    }
};

struct DialogRow {
    const char* name;
    UINT command;
    const char* caption;  // UTF-8
    const DialogTemplate& (*dialogTemplate)();
};

// COMMDLG's own template, under the titles the framework gives it.
const DialogTemplate& OpenTemplate() {
    static const DialogTemplate open = commdlg::fileDialogTemplate("開く"_sj);
    return open;
}
const DialogTemplate& SaveAsTemplate() {
    static const DialogTemplate saveAs = commdlg::fileDialogTemplate("名前を付けて保存"_sj);
    return saveAs;
}

const DialogRow kDialogs[] = {
    {"About", ID_APP_ABOUT, "About Velmora", AboutBoxTemplate},
    {"EditList", ID_WALLPAPER_EDIT_LIST, "壁紙リストの編集", EditListTemplate},
    {"Display", ID_WALLPAPER_DISPLAY, "表示の仕方", DisplayTemplate},
    {"Open", ID_FILE_OPEN, "開く", OpenTemplate},
    {"SaveAs", ID_FILE_SAVE_AS, "名前を付けて保存", SaveAsTemplate},
};

// The whole window, frame included, in the screen's own pixels stays within a 1024 by 768
// screen, as on a small screen at twice the normal scale.
void expectFitsSmallScreen(HWND window) {
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    qreal scale = user::widgetOf(window)->devicePixelRatioF();
    EXPECT_LE((outer.right - outer.left) * scale, 1024);
    EXPECT_LE((outer.bottom - outer.top) * scale, 768);
}

class DialogLayoutRowTest : public DialogLayoutTest, public ::testing::WithParamInterface<DialogRow> {};

TEST_P(DialogLayoutRowTest, KeepsItsTemplateLayoutAndShowsEveryText) {
    const DialogRow& row = GetParam();
    bool opened = false;
    expectDialog(host::fromQString(QString::fromUtf8(row.caption)).value(), [&](DialogView& d) {
        opened = true;
        EXPECT_DOUBLE_EQ(user::widgetOf(d.hwnd())->devicePixelRatioF(), expectedScale());
        expectTemplateLayout(d.hwnd(), row.dialogTemplate());
        expectAllTextsFit(d.hwnd());
        expectFitsSmallScreen(d.hwnd());
        d.pressKey(VK_ESCAPE);
    });
    EXPECT_TRUE(test::pickMenuItem(mainWindow(), row.command));
    EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayoutRowTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogLayoutTest, TheNextPanelKeepsItsTemplateLayoutAndShowsEveryText) {
    EXPECT_DOUBLE_EQ(user::widgetOf(view())->devicePixelRatioF(), expectedScale());
    expectTemplateLayout(view(), NextFormTemplate());
    expectAllTextsFit(view());
}

TEST_F(DialogLayoutTest, AMessageBoxShowsItsWholeText) {
    writeFile(homePath("BROKEN.VM"), "");
    expectFileDialog([](test::FileDialogView& dialog) { dialog.enterName("BROKEN.VM"); });
    bool opened = false;
    expectMessageBox([&](MessageBoxView& box) {
        opened = true;
        EXPECT_DOUBLE_EQ(user::widgetOf(box.hwnd())->devicePixelRatioF(), expectedScale());
        expectAllTextsFit(box.hwnd());
        expectFitsSmallScreen(box.hwnd());
        box.press(IDOK);
    });
    EXPECT_TRUE(test::pickMenuItem(mainWindow(), ID_FILE_OPEN));
    EXPECT_TRUE(opened);
}

}  // namespace
