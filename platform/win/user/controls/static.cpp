// The static class on a QLabel: text aligned by SS_LEFT, SS_CENTER or SS_RIGHT and wrapped
// at words as Windows does, its mnemonic underlined unless SS_NOPREFIX, or, with SS_ICON,
// the icon its text names.
#include "platform/win/host/qt_text.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/resources.h"
#include "platform/win/user/window.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace user {

namespace {

struct StaticType {
    Qt::Alignment alignment;
    bool icon;
};

// Indexed by the SS_TYPEMASK bits of the style; the other types show their text as SS_LEFT.
constexpr StaticType kStaticTypes[] = {
    {Qt::AlignLeft | Qt::AlignTop, false},     // SS_LEFT
    {Qt::AlignHCenter | Qt::AlignTop, false},  // SS_CENTER
    {Qt::AlignRight | Qt::AlignTop, false},    // SS_RIGHT
    {Qt::AlignLeft | Qt::AlignTop, true},      // SS_ICON
};

const StaticType& staticTypeOf(DWORD style) {
    DWORD type = style & SS_TYPEMASK;
    return type < std::size(kStaticTypes) ? kStaticTypes[type] : kStaticTypes[SS_LEFT];
}

// Windows draws "&N" of a static's text as an underlined N; QLabel would only for a label
// with a buddy, and would then make a shortcut of it that the dialog manager keeps.
class StaticLabel final : public QLabel {
public:
    StaticLabel(bool prefix, QWidget* parent) : QLabel(parent), m_prefix(prefix) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!m_prefix || !pixmap().isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        int flags = static_cast<int>(alignment()) | Qt::TextWordWrap | Qt::TextShowMnemonic;
        style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    }

private:
    bool m_prefix;
};

// An icon static shows the icon its text names ("#2" is icon 2 of the instance), at the
// size of an icon whatever size it was created with; none when there is no such icon.
void showIcon(QLabel* label, HINSTANCE instance, LPCSTR name) {
    QIcon icon = iconOf(LoadIcon(instance, name));
    QSize size(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    label->setPixmap(icon.pixmap(size));
    label->setFixedSize(size);
}

void showContent(QLabel* label, DWORD style, HINSTANCE instance, LPCSTR text) {
    LPCSTR content = text != nullptr ? text : "";
    if (staticTypeOf(style).icon) {
        showIcon(label, instance, content);
    } else {
        label->setText(host::toQString(content));
    }
}

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (auto* label = qobject_cast<QLabel*>(widgetOf(hwnd))) {
            showContent(label, static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)),
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWL_HINSTANCE)),
                        reinterpret_cast<LPCSTR>(lParam));
        }
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* createStatic(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    const StaticType& type = staticTypeOf(static_cast<DWORD>(cs.style));
    auto* label = new StaticLabel(!type.icon && !(cs.style & SS_NOPREFIX), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(type.alignment);
    label->setWordWrap(!type.icon);
    showContent(label, static_cast<DWORD>(cs.style), cs.hInstance, cs.lpszName);
    return label;
}

}  // namespace

const ControlClass kStaticClass = {"STATIC", StaticWndProc, createStatic};

}  // namespace user
