// The static class on a QLabel: text aligned by SS_LEFT, SS_CENTER or SS_RIGHT and wrapped
// at words as Windows does, or, with SS_ICON, the icon its text names.
#include "platform/win/host/qt_text.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/window.h"

#include <QIcon>
#include <QLabel>

#include <utility>

namespace user {

namespace {

StaticIconLoader& iconLoader() {
    static StaticIconLoader loader;
    return loader;
}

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

// An icon static takes the size of its icon, whatever size it was created with.
void showIcon(QLabel* label, HINSTANCE instance, LPCSTR name) {
    QIcon icon = iconLoader() ? iconLoader()(instance, name) : QIcon();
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
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(type.alignment);
    label->setWordWrap(!type.icon);
    showContent(label, static_cast<DWORD>(cs.style), cs.hInstance, cs.lpszName);
    return label;
}

}  // namespace

void setStaticIconLoader(StaticIconLoader loader) {
    iconLoader() = std::move(loader);
}

const ControlClass kStaticClass = {"STATIC", StaticWndProc, createStatic};

}  // namespace user
