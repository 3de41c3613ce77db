// Dialogs made from templates: the dialog window and its controls laid out in the dialog
// units of the template's font, WM_INITDIALOG and the first focus, and the modal run.
#include "platform/win/user/dialog.h"

#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/dialog_font.h"
#include "platform/win/user/message_queue.h"
#include "platform/win/user/modal_dialog.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window_object.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace user {
namespace {

// Turns a DialogTemplate into live windows and runs it modeless or modal. createDialog does the
// shared work: it scales dialog units to pixels, creates a hidden window, attaches its DialogData,
// adds the controls and sends WM_INITDIALOG. runModalDialog then disables the owner and pumps
// messages until EndDialog sets `ended` and `result` in that DialogData. The base units stored
// there at creation also serve MapDialogRect later. The modal run finds the window by handle again
// after the loop, since a handler may have destroyed it.
int mulDiv(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    // Adding half the divisor with the sign of the product rounds halves away from zero: 7 * 6 / 4
    // gives (42 + 2) / 4 = 11, and -7 gives -11.
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QWidget* makeDialogWidget(HWND, const CREATESTRUCT&, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setAutoFillBackground(true);
    return widget;
}

QRect screenArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// Where a top-level dialog's window goes: the template's position from the owner's client
// area (or the screen with DS_ABSALIGN); centred on the screen with DS_CENTER, as message
// boxes are, and when the owner is an icon or hidden; always kept whole on the screen.
QRect placeDialog(const DialogTemplate& t, const QRect& client, HWND owner) {
    // The template's size is the client area, so the frame is added around it; outer.left and
    // outer.top become negative and shift the window up and left by the frame's thickness.
    RECT outer{0, 0, client.width(), client.height()};
    AdjustWindowRect(&outer, t.style, FALSE);
    QRect window(client.x() + outer.left, client.y() + outer.top, outer.right - outer.left, outer.bottom - outer.top);
    QRect screen = screenArea();
    bool ownerShown = owner && IsWindowVisible(owner) && !IsIconic(owner);
    if ((t.style & DS_CENTER) || (!ownerShown && !(t.style & DS_ABSALIGN))) {
        window.moveCenter(screen.center());
    } else if (!(t.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        window.translate(origin.x, origin.y);
    }
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 640 wide, a window 300
    // wide at 500 moves to 340. The outer max wins for a window larger than the screen, which
    // keeps its left and top edges visible and runs over the right or bottom.
    window.moveLeft(std::max(screen.left(), std::min(window.left(), screen.right() + 1 - window.width())));
    window.moveTop(std::max(screen.top(), std::min(window.top(), screen.bottom() + 1 - window.height())));
    return window;
}

HWND createDialog(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param) {
    if (!t) return nullptr;
    ensureHostClass(WC_DIALOG, DefDlgProc, makeDialogWidget);
    QFont font = (t->style & DS_SETFONT) ? dialogFont(t->pointSize, t->faceName) : systemDialogFont();
    QSize base = baseUnitsOf(font);
    // With base units of 8 by 16, a 50 by 14 button becomes 100 by 28 pixels. Position and size
    // are rounded separately.
    auto toPixels = [&](short x, short y, short cx, short cy) {
        return QRect(mulDiv(x, base.width(), 4), mulDiv(y, base.height(), 8), mulDiv(cx, base.width(), 4),
                     mulDiv(cy, base.height(), 8));
    };
    QRect client = toPixels(t->x, t->y, t->cx, t->cy);
    // The window stays hidden while its controls are made and WM_INITDIALOG runs; the callers show
    // it afterwards.
    DWORD style = t->style & ~WS_VISIBLE;
    HWND dialog = nullptr;
    if (style & WS_CHILD) {
        dialog = CreateWindowEx(0, WC_DIALOG, t->caption, style, client.x(), client.y(), client.width(), client.height(),
                                parent, nullptr, instance, nullptr);
    } else {
        Window* owner = topLevelOf(findWindow(parent));
        QRect window = placeDialog(*t, client, owner ? owner->handle : nullptr);
        dialog = CreateWindowEx(0, WC_DIALOG, t->caption, style, window.x(), window.y(), window.width(), window.height(),
                                owner ? owner->handle : nullptr, nullptr, instance, nullptr);
    }
    Window* w = findWindow(dialog);
    if (!w) return nullptr;
    // Until this is set, DefDlgProc passes messages on to DefWindowProc, so the dialog procedure
    // sees none of those sent while the window itself is being created.
    w->dialog = std::make_unique<DialogData>();
    w->dialog->proc = proc;
    w->dialog->baseX = base.width();
    w->dialog->baseY = base.height();
    w->widget->setFont(font);
    for (const DialogItemTemplate& item : t->items) {
        QRect r = toPixels(item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowEx(0, item.className, item.text ? item.text : "", item.style | WS_CHILD, r.x(), r.y(),
                                      r.width(), r.height(), dialog,
                                      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
        if (!control) {
            // A dialog whose control cannot be made is not made at all, as in Windows.
            DestroyWindow(dialog);
            return nullptr;
        }
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may have destroyed the dialog during WM_INITDIALOG, which would leave `w`
    // dangling; this test must come before `w` is used again.
    if (!IsWindow(dialog)) return nullptr;
    if (setFocus) {
        // The search is repeated because the procedure may have hidden or disabled the control
        // found before. When it returns FALSE, the focus stays where it put it.
        if (HWND target = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
            SetFocus(target);
            // An edit box that gets the first focus has its whole text selected.
            if (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(target, EM_SETSEL, 0, MAKELONG(0, -1));
            w->dialog->savedFocus = target;
        }
    }
    return dialog;
}

}  // namespace

INT_PTR runModalDialog(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                       LPARAM initParam, host::ModalKind kind) {
    Window* top = topLevelOf(findWindow(owner));
    HWND ownerWindow = top ? top->handle : nullptr;
    // A child dialog cannot be run modally; it is refused before anything is created or disabled.
    if (dialogTemplate && (dialogTemplate->style & WS_CHILD)) return -1;
    HWND dialog = createDialog(instance, dialogTemplate, ownerWindow, proc, initParam);
    if (!dialog) return -1;
    // Only an owner that was enabled is disabled, and so enabled again at the end. One already
    // disabled, as by an outer modal dialog, stays so.
    bool disabledOwner = ownerWindow && IsWindowEnabled(ownerWindow);
    if (disabledOwner) EnableWindow(ownerWindow, FALSE);
    auto ended = [dialog] {
        Window* w = findWindow(dialog);
        return !w || w->dialog->ended;
    };
    // EndDialog may already have been called in WM_INITDIALOG; the dialog is then never shown and
    // its result is returned at once.
    if (!ended()) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        runModalLoop(dialog, ended, [&] {
            if (host::ModalObserver* observer = host::modalObserver(); observer && !ended()) observer->modalStarted(dialog, kind);
        });
    }
    Window* w = findWindow(dialog);
    // The result is read before DestroyWindow, as it lives in the window's DialogData. A dialog
    // destroyed during the loop yields -1.
    INT_PTR result = w ? w->dialog->result : -1;
    // The owner is enabled before the dialog goes, so that it becomes active again.
    if (disabledOwner && IsWindow(ownerWindow)) EnableWindow(ownerWindow, TRUE);
    if (w) DestroyWindow(dialog);
    return result;
}

}  // namespace user

using user::Window;

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM initParam) {
    HWND dialog = user::createDialog(instance, dialogTemplate, parent, proc, initParam);
    // A non-null dialog implies a non-null template, so the style can be read here.
    if (dialog && (dialogTemplate->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
    return user::runModalDialog(instance, dialogTemplate, owner, proc, initParam, host::ModalKind::Dialog);
}

// Only records the end and the result; the window is destroyed by runModalDialog, so a modeless
// dialog stays open after this call.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = user::findWindow(dialog);
    if (!w || !w->dialog) return FALSE;
    w->dialog->ended = true;
    w->dialog->result = result;
    // Wakes the modal loop if it is waiting.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control answers 0, the same as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves the caller an empty string rather than stale text when the control does not
        // exist.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, size));
}

// Each edge is rounded by itself, so a width can differ by a pixel from createDialog's: at baseX
// 7, 3 plus 3 units gives 5 + 5 = 10 there, but a right edge of 6 gives 11 here.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    Window* w = user::findWindow(dialog);
    if (!w || !w->dialog || !rect) return FALSE;
    rect->left = user::mulDiv(rect->left, w->dialog->baseX, 4);
    rect->right = user::mulDiv(rect->right, w->dialog->baseX, 4);
    rect->top = user::mulDiv(rect->top, w->dialog->baseY, 8);
    rect->bottom = user::mulDiv(rect->bottom, w->dialog->baseY, 8);
    return TRUE;
}
