// The dialog manager: the keyboard rules of dialogs (Tab, arrows, Enter, Escape and the
// mnemonics) and the default dialog procedure. Controls say which keys they keep through
// WM_GETDLGCODE.
#include "platform/win/text/cp932.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window_object.h"

#include <QAbstractButton>

namespace user {
namespace {

UINT dialogCode(HWND control, MSG* msg) {
    return control ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)))
                   : 0;
}

bool canTakeFocus(HWND control) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Moves the focus as Tab does: an edit box that gets it this way has its whole text selected.
void focusControl(HWND control, bool backwards = false) { moveFocus(control, backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason); }

const std::vector<HWND>& controlsOf(HWND dialog) {
    static const std::vector<HWND> none;
    Window* w = findWindow(dialog);
    return w ? w->children : none;
}

// The direct child of the dialog that holds `hwnd` (a control, or a window inside one).
HWND controlHolding(HWND dialog, HWND hwnd) {
    for (Window* w = findWindow(hwnd); w && w->isChild(); w = findWindow(w->parent)) {
        if (w->parent == dialog) return w->handle;
    }
    return nullptr;
}

void sendCommand(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default button, else IDOK; a disabled one does nothing.
void pressEnter(HWND dialog, HWND focus, UINT focusCode) {
    int id = 0;
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    }
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    sendCommand(dialog, id);
}

// Arrows move within the group; reaching an unchecked auto radio button checks it, as a
// click would, so its group follows.
void moveInGroup(HWND dialog, HWND focus, bool previous) {
    HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    if (!next || next == focus) return;
    focusControl(next);
    UINT code = dialogCode(next, nullptr);
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(next, GWL_STYLE));
    if ((code & DLGC_RADIOBUTTON) && (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
        SendMessage(next, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(next))) button->click();
    }
}

bool handleKey(HWND dialog, MSG* msg) {
    HWND focus = controlHolding(dialog, GetFocus());
    UINT code = dialogCode(GetFocus(), msg);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0)) focusControl(next, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        moveInGroup(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return true;
    case VK_RETURN:
        pressEnter(dialog, focus, code);
        return true;
    case VK_ESCAPE:
        sendCommand(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

HWND firstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// The letter after the single "&" of a control's text, upper case; 0 when it has none.
// "&&" stands for the ampersand itself, and a trail byte is never taken for either.
char mnemonicOf(HWND control) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE));
    UINT code = dialogCode(control, nullptr);
    bool label = (code & DLGC_STATIC) && !(style & SS_NOPREFIX);
    if (!label && !(code & DLGC_BUTTON)) return 0;
    char text[256];
    GetWindowText(control, text, sizeof text);
    for (const char* p = text; *p != '\0'; p = AnsiNext(p)) {
        if (*p != '&') continue;
        if (p[1] != '&') return p[1] >= 'a' && p[1] <= 'z' ? static_cast<char>(p[1] - ('a' - 'A')) : p[1];
        ++p;
    }
    return 0;
}

// The next control after `focus`, round the dialog, whose mnemonic is `letter`: a second
// press of the same letter goes on to the next control that has it, as in Windows.
HWND controlWithMnemonic(HWND dialog, HWND focus, char letter) {
    const std::vector<HWND>& controls = controlsOf(dialog);
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    auto at = std::find(controls.begin(), controls.end(), focus);
    std::ptrdiff_t start = at == controls.end() ? n - 1 : at - controls.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        HWND candidate = controls[static_cast<std::size_t>((start + step) % n)];
        if (canTakeFocus(candidate) && mnemonicOf(candidate) == letter) return candidate;
    }
    return nullptr;
}

// A label's mnemonic chooses the control after it that can take the focus; a push button's
// presses it where the focus is; a check box or radio button takes the focus and is clicked.
void chooseControl(HWND dialog, HWND control) {
    UINT code = dialogCode(control, nullptr);
    if (code & DLGC_STATIC) {
        const std::vector<HWND>& controls = controlsOf(dialog);
        auto at = std::find(controls.begin(), controls.end(), control);
        for (auto next = at; next != controls.end(); ++next) {
            if (*next != control && canTakeFocus(*next) && !(dialogCode(*next, nullptr) & DLGC_STATIC)) {
                focusControl(*next);
                return;
            }
        }
        return;
    }
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) focusControl(control);
    if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(control))) button->click();
}

// Alt and a mnemonic letter choose its control from anywhere in the dialog; the letter
// alone does when the control with the focus takes no characters (an edit box, a list
// box and a combo box take them).
bool handleMnemonic(HWND dialog, MSG* msg) {
    if (msg->message == WM_CHAR && (dialogCode(GetFocus(), msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
    auto typed = static_cast<char>(msg->wParam);
    char letter = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - ('a' - 'A')) : typed;
    if (letter <= ' ' || static_cast<unsigned char>(letter) >= 0x80) return false;
    HWND control = controlWithMnemonic(dialog, controlHolding(dialog, GetFocus()), letter);
    if (control == nullptr) return false;
    chooseControl(dialog, control);
    return true;
}

}  // namespace
}  // namespace user

using user::Window;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog) || !user::isSelfOrDescendant(msg->hwnd, dialog)) return FALSE;
    if (msg->message == WM_KEYDOWN && user::handleKey(dialog, msg)) return TRUE;
    if ((msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && user::handleMnemonic(dialog, msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND>& controls = user::controlsOf(dialog);
    if (controls.empty()) return nullptr;
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    auto at = std::find(controls.begin(), controls.end(), control);
    std::ptrdiff_t start = at == controls.end() ? (previous ? 0 : n - 1) : at - controls.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        HWND candidate = controls[static_cast<std::size_t>(((start + (previous ? -step : step)) % n + n) % n)];
        if ((GetWindowLongPtr(candidate, GWL_STYLE) & WS_TABSTOP) && user::canTakeFocus(candidate)) return candidate;
    }
    return at == controls.end() ? nullptr : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND>& controls = user::controlsOf(dialog);
    auto at = std::find(controls.begin(), controls.end(), control);
    if (at == controls.end()) return nullptr;
    // A group runs from a control with WS_GROUP (or the first) up to the next one with it.
    auto groupStart = at;
    while (groupStart != controls.begin() && !(GetWindowLongPtr(*groupStart, GWL_STYLE) & WS_GROUP)) --groupStart;
    auto groupEnd = at + 1;
    while (groupEnd != controls.end() && !(GetWindowLongPtr(*groupEnd, GWL_STYLE) & WS_GROUP)) ++groupEnd;
    std::vector<HWND> group(groupStart, groupEnd);
    auto n = static_cast<std::ptrdiff_t>(group.size());
    std::ptrdiff_t start = std::find(group.begin(), group.end(), control) - group.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        HWND candidate = group[static_cast<std::size_t>(((start + (previous ? -step : step)) % n + n) % n)];
        if (user::canTakeFocus(candidate)) return candidate;
    }
    return control;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = user::findWindow(dialog);
    if (w && w->dialog && w->dialog->proc) {
        INT_PTR handled = w->dialog->proc(dialog, message, wParam, lParam);
        w = user::findWindow(dialog);
        if (!w || !w->dialog) return handled;
        // These answer with the procedure's own result; all others through DWL_MSGRESULT.
        if (message == WM_INITDIALOG || message == WM_QUERYDRAGICON) return handled;
        if (handled) return w->dialog->msgResult;
    }
    if (!w || !w->dialog) return DefWindowProc(dialog, message, wParam, lParam);
    user::DialogData& d = *w->dialog;
    switch (message) {
    case WM_INITDIALOG:
        return FALSE;
    case WM_CLOSE: {
        // Close is Cancel, unless the Cancel button is there and disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
        } else {
            PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
        return 0;
    }
    case DM_GETDEFID: {
        if (d.defId) return MAKELONG(static_cast<WORD>(d.defId), DC_HASDEFID);
        for (HWND control : w->children) {
            if (user::dialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON) {
                return MAKELONG(static_cast<WORD>(GetDlgCtrlID(control)), DC_HASDEFID);
            }
        }
        return MAKELONG(IDOK, DC_HASDEFID);
    }
    case DM_SETDEFID:
        d.defId = static_cast<int>(wParam);
        return TRUE;
    case WM_ACTIVATE:
        // A dialog gives the focus back to the control that had it, not to itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && user::isSelfOrDescendant(focus, dialog) && focus != dialog) d.savedFocus = focus;
        } else if (!user::isSelfOrDescendant(GetFocus(), dialog) || GetFocus() == dialog) {
            HWND target = IsWindow(d.savedFocus) && user::isSelfOrDescendant(d.savedFocus, dialog) ? d.savedFocus
                                                                                                  : user::firstTabItem(dialog);
            if (target) user::focusControl(target);
        }
        return 0;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}
