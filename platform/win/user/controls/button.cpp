// The button class: push and default push buttons, radio buttons (auto radio buttons check
// themselves and clear the rest of their WS_GROUP group) and group boxes, on Qt's buttons.
#include "platform/win/host/qt_text.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/window.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <vector>

namespace user {

namespace {

enum class ButtonKind { Push, Radio, GroupBox };

// What a button type is: the widget it gets, whether a click checks it, and its answer
// to the dialog manager's WM_GETDLGCODE.
struct ButtonType {
    ButtonKind kind;
    bool autoCheck;
    UINT dlgCode;
};

constexpr ButtonType kPush = {ButtonKind::Push, false, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON};

// Indexed by the BS_TYPEMASK bits of the style; the types Velmora does not use work as
// push buttons.
constexpr ButtonType kButtonTypes[16] = {
    kPush,                                                         // BS_PUSHBUTTON
    {ButtonKind::Push, false, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},   // BS_DEFPUSHBUTTON
    kPush, kPush,                                                  // check boxes
    {ButtonKind::Radio, false, DLGC_BUTTON | DLGC_RADIOBUTTON},    // BS_RADIOBUTTON
    kPush, kPush,                                                  // three-state boxes
    {ButtonKind::GroupBox, false, DLGC_STATIC},                    // BS_GROUPBOX
    kPush,                                                         // BS_USERBUTTON
    {ButtonKind::Radio, true, DLGC_BUTTON | DLGC_RADIOBUTTON},     // BS_AUTORADIOBUTTON
    kPush, kPush, kPush, kPush, kPush, kPush,
};

const ButtonType& buttonTypeOf(DWORD style) {
    return kButtonTypes[style & BS_TYPEMASK];
}

// Windows sets a radio button's text close beside its circle; the application's style would
// leave a wider gap, which the templates have no room for ("ランダム" fills its 40 units).
class RadioButtonStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_RadioButtonLabelSpacing) return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A radio button behaves as in Windows rather than as in Qt: it is not exclusive among
// its Qt siblings, a click never unchecks it, the whole button takes the click, and a
// double-click notifies BN_DOUBLECLICKED instead of clicking again.
class RadioButton final : public QRadioButton {
public:
    RadioButton(HWND window, bool autoCheck, const QString& text, QWidget* parent)
        : QRadioButton(text, parent), hwnd(window), autoCheck(autoCheck) {
        static RadioButtonStyle* const windowsSpacing = new RadioButtonStyle;
        setStyle(windowsSpacing);
        setAutoExclusive(false);
    }

    HWND hwnd;       // the window the widget stands for
    bool autoCheck;  // BS_AUTORADIOBUTTON: a click checks it; BS_RADIOBUTTON leaves that to the parent

protected:
    void nextCheckState() override {
        if (autoCheck) setChecked(true);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) notifyParent(hwnd, BN_DOUBLECLICKED);
    }
};

// A push button that marks the focus as Windows 3.1 does: a dotted rectangle around its text
// whenever it has the focus, whether the focus came by key or by mouse.
class PushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus() || text().isEmpty()) return;
        QStyleOptionButton option;
        initStyleOption(&option);
        QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        QRect label = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                          fontMetrics().size(Qt::TextShowMnemonic, text()), contents);
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(label.adjusted(-2, -1, 1, 0).intersected(contents.adjusted(0, 0, -1, -1)));
    }
};

// A group box as Windows draws it: the template's rectangle is the whole box, the frame's
// top edge runs through the middle of the title, and the title, a little in from the left
// edge, is drawn on the dialog's background so that it interrupts the frame. Qt's group box
// would put the title above a frame that starts lower and cut through the controls inside.
class GroupBox final : public QGroupBox {
public:
    GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int kTitleInset = 8;
        QPainter painter(this);
        QFontMetrics metrics(font());
        QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
        qDrawShadeRect(&painter, frame, palette(), true, 1);
        if (title().isEmpty()) return;
        QRect titleRect(QPoint(kTitleInset, 0), metrics.size(Qt::TextShowMnemonic, title()));
        titleRect = titleRect.intersected(rect().adjusted(0, 0, -kTitleInset, 0));
        painter.fillRect(titleRect, palette().window());
        style()->drawItemText(&painter, titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
    }
};

// The group of a control runs from the nearest sibling with WS_GROUP at or before it (or
// the first sibling) up to the next sibling with WS_GROUP.
std::vector<HWND> groupOf(HWND control) {
    std::vector<HWND> group;
    bool found = false;
    for (HWND w = GetWindow(control, GW_HWNDFIRST); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindowLongPtr(w, GWL_STYLE) & WS_GROUP) {
            if (found) break;
            group.clear();
        }
        group.push_back(w);
        if (w == control) found = true;
    }
    return group;
}

// Windows unchecks the other auto radio buttons of the group with BM_SETCHECK, so their
// procedures see it.
void uncheckGroupPartners(HWND button) {
    for (HWND w : groupOf(button)) {
        auto* radio = dynamic_cast<RadioButton*>(widgetOf(w));
        if (w != button && radio != nullptr && radio->autoCheck) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A click on an auto radio button notifies even when it was checked already.
void clicked(HWND hwnd) {
    if (buttonTypeOf(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE))).autoCheck) {
        uncheckGroupPartners(hwnd);
    }
    notifyParent(hwnd, BN_CLICKED);
}

// The dialog manager chooses a button by its mnemonic, as Windows does; the shortcut Qt
// makes of the "&" in a button's text would take Alt and the letter first, and never the
// letter alone.
void dropQtShortcut(QAbstractButton* button) { button->setShortcut(QKeySequence()); }

QWidget* createButton(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    const ButtonType& type = buttonTypeOf(static_cast<DWORD>(cs.style));
    QString text = host::toQString(cs.lpszName != nullptr ? cs.lpszName : "");
    if (type.kind == ButtonKind::GroupBox) {
        return new GroupBox(text, parent);
    }
    QAbstractButton* button = nullptr;
    if (type.kind == ButtonKind::Radio) {
        button = new RadioButton(hwnd, type.autoCheck, text, parent);
    } else {
        auto* push = new PushButton(text, parent);
        push->setAutoDefault(false);
        push->setDefault((cs.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        button = push;
    }
    dropQtShortcut(button);
    QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] { clicked(hwnd); });
    return button;
}

void setText(QWidget* widget, LPCSTR text) {
    QString qtText = host::toQString(text != nullptr ? text : "");
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(qtText);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(qtText);
        dropQtShortcut(button);
    }
}

// BM_SETSTYLE changes the button type; the dialog manager moves the default push button
// with it.
LRESULT setStyle(HWND hwnd, QWidget* widget, DWORD type) {
    LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    SetWindowLongPtr(hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | (type & BS_TYPEMASK));
    if (auto* push = qobject_cast<QPushButton*>(widget)) push->setDefault((type & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    return 0;
}

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = widgetOf(hwnd);
    auto* radio = dynamic_cast<RadioButton*>(widget);
    switch (message) {
    case BM_GETCHECK:
        return radio != nullptr && radio->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (radio != nullptr) radio->setChecked(wParam != BST_UNCHECKED);
        return 0;
    case BM_SETSTYLE:
        return setStyle(hwnd, widget, static_cast<DWORD>(wParam));
    case WM_GETDLGCODE:
        return buttonTypeOf(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE))).dlgCode;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        setText(widget, reinterpret_cast<LPCSTR>(lParam));
        return result;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

const ControlClass kButtonClass = {"BUTTON", ButtonWndProc, createButton};

}  // namespace user
