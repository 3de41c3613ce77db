// Each control keeps its state in its Qt widget; a click reaches the parent as BN_CLICKED.
#include "tests/support/test_controls.h"

#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "platform/win/window_host.h"
#include "platform/win/qt_text.h"
#include "tests/support/message_recorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace testing_support {
namespace {

bool isRadio(DWORD style) { return (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON || (style & BS_TYPEMASK) == BS_RADIOBUTTON; }

QString shown(LPCSTR text) { return host::toQString(text ? text : ""); }

void clicked(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if ((GetWindowLongPtr(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        // Checks itself and clears the rest of its group.
        for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
             other = GetNextDlgGroupItem(parent, other, FALSE)) {
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    }
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

QWidget* makeButton(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    QAbstractButton* button = nullptr;
    if (isRadio(static_cast<DWORD>(cs.style))) {
        button = new QRadioButton(shown(cs.lpszName), parent);
        button->setAutoExclusive(false);
    } else {
        button = new QPushButton(shown(cs.lpszName), parent);
    }
    QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] {
        if (IsWindow(hwnd)) clicked(hwnd);
    });
    return button;
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MessageRecorder* recorder = MessageRecorder::current()) recorder->record(hwnd, message, wParam, lParam);
    auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    auto* button = static_cast<QAbstractButton*>(host::widgetOf(hwnd));
    switch (message) {
    case WM_GETDLGCODE:
        if (isRadio(style)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON | ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        button->setCheckable(true);
        button->setChecked(wParam == BST_CHECKED);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MessageRecorder* recorder = MessageRecorder::current()) recorder->record(hwnd, message, wParam, lParam);
    auto* edit = static_cast<QLineEdit*>(host::widgetOf(hwnd));
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CREATE:
        edit->setText(shown(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName));
        return 0;
    case WM_SETTEXT:
        edit->setText(shown(reinterpret_cast<LPCSTR>(lParam)));
        return TRUE;
    case WM_GETTEXT: {
        std::string text = host::fromQString(edit->text()).value_or(std::string());
        auto n = std::min<std::size_t>(text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(host::fromQString(edit->text()).value_or(std::string()).size());
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT textProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerOne(LPCSTR name, WNDPROC proc, host::WidgetFactory factory) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    host::registerHostClass(wc, factory);
}

}  // namespace

void registerTestControls() {
    static const bool registered = [] {
        registerOne(kTestButton, buttonProc, makeButton);
        registerOne(kTestEdit, editProc, [](HWND, const CREATESTRUCT&, QWidget* parent) -> QWidget* { return new QLineEdit(parent); });
        // The label shows code page 932 text, so a test dialog can show Japanese.
        registerOne(kTestText, textProc, [](HWND, const CREATESTRUCT& cs, QWidget* parent) -> QWidget* {
            auto* label = new QLabel(parent);
            label->setText(host::toQString(cs.lpszName ? cs.lpszName : ""));
            return label;
        });
        return true;
    }();
    (void)registered;
}

}  // namespace testing_support
