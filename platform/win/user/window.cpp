// Windows behind handles: creation with its messages, destruction children first, the
// default window procedure, texts, relations and window words.
#include "platform/win/user/window.h"

#include "platform/win/host/qt_text.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/menu.h"
#include "platform/win/user/message_queue.h"
#include "platform/win/user/resources.h"
#include "platform/win/user/timer_queue.h"
#include "platform/win/user/window_icon.h"
#include "platform/win/user/window_object.h"
#include "platform/win/user/window_widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace user {
namespace {

// Each live window is one Window in a map keyed by its handle, with lists of top-level windows and
// of children kept in step. CreateWindowEx makes the widgets, registers the handle, then sends
// WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE before it shows the window. DestroyWindow marks the
// whole subtree, sends WM_DESTROY down it, then sends WM_NCDESTROY and drops the entries from the
// leaves up. A procedure may destroy windows while it handles a message, so handles are looked up
// again after one is sent.
std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> g_windows;
std::vector<HWND> g_topLevels;  // in creation order
std::unordered_map<const QWidget*, HWND> g_widgetOwners;
std::uintptr_t g_nextHandle = 0x1000;
std::function<void(HWND)> g_createHook;
int g_cascade = 0;

std::uintptr_t key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Where Windows puts a top-level window given CW_USEDEFAULT: cascaded from the top left.
QRect defaultWindowRect(int x, int y, int cx, int cy) {
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                    : QRect(0, 0, 1024, 768);
    // With CW_USEDEFAULT in x the given y is ignored, and only then does the cascade advance. The
    // ninth such window finds g_cascade at 8, and 8 % 8 = 0 puts it back in the corner.
    if (x == CW_USEDEFAULT) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = screen.x() + step * (g_cascade % 8);
        y = screen.y() + step * (g_cascade % 8);
        ++g_cascade;
    }
    if (cx == CW_USEDEFAULT) {
        cx = screen.width() * 3 / 4;
        cy = screen.height() * 3 / 4;
    }
    return QRect(x, y, cx, cy);
}

void makeWidgets(Window& w, const CREATESTRUCT& cs, Window* parent) {
    if (w.isChild()) {
        w.widget = w.windowClass->factory(w.handle, cs, parent->widget);
        if (!w.widget) return;
        g_widgetOwners[w.widget] = w.handle;
        w.widget->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
        w.widget->setVisible(false);
        return;
    }
    w.widget = w.windowClass->factory(w.handle, cs, nullptr);
    if (!w.widget) return;
    Window* owner = findWindow(w.owner);
    w.frame = new FrameWidget(w.handle, w.style, owner != nullptr);
    g_widgetOwners[w.widget] = w.handle;
    g_widgetOwners[w.frame] = w.handle;
    w.frame->setClient(w.widget);
    // The bar itself arrives only with SetMenu, after the client has been placed, so its room is
    // reserved here first.
    w.frame->setMenuSpace(w.menu != nullptr);
    if (owner && owner->frame) {
        // windowHandle() is null until a widget has a native window; winId() forces one for both
        // frames so that the transient parent can be set.
        w.frame->winId();
        owner->frame->winId();
        w.frame->windowHandle()->setTransientParent(owner->frame->windowHandle());
    }
    QRect outer = defaultWindowRect(cs.x, cs.y, cs.cx, cs.cy);
    // The requested size is the outer one, so borders, caption and menu are taken off. With
    // margins of 4, a top margin of 24 and a menu of 20, 300 by 200 leaves a client of 292 by 152,
    // placed 4 right of and 44 below the outer corner.
    QMargins m = outerMargins(w.style);
    int menu = w.frame->menuHeight();
    w.frame->placeClient(QRect(outer.x() + m.left(), outer.y() + m.top() + menu,
                               std::max(outer.width() - m.left() - m.right(), 0),
                               std::max(outer.height() - m.top() - m.bottom() - menu, 0)));
}

// WM_DESTROY reaches a window before its children, which still exist while it is handled. The
// window is looked up again afterwards, and the child list is copied because a handler may change
// it.
void sendDestroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (Window* w = findWindow(hwnd)) {
        for (HWND child : std::vector<HWND>(w->children)) {
            if (IsWindow(child)) sendDestroy(child);
        }
    }
}

// Runs before the first WM_DESTROY, so a handler that calls DestroyWindow on this window or a
// descendant gets FALSE instead of starting a second destruction.
void markDestroying(Window& w) {
    w.destroying = true;
    for (HWND child : w.children) {
        if (Window* c = findWindow(child)) markDestroying(*c);
    }
}

// Works from the deepest children up, so WM_NCDESTROY reaches a parent after its children, whose
// handles are invalid by then.
void finishDestroy(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return;
    for (HWND child : std::vector<HWND>(w->children)) finishDestroy(child);
    killTimersOf(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = findWindow(hwnd);
    if (!w) return;
    if (Window* parent = findWindow(w->parent)) std::erase(parent->children, hwnd);
    std::erase(g_topLevels, hwnd);
    forgetWindow(hwnd);
    g_widgetOwners.erase(w->widget);
    g_widgetOwners.erase(w->frame);
    // The widgets go when Qt is back in a loop: a widget may be destroyed from inside one
    // of its own event handlers.
    QWidget* root = w->frame ? static_cast<QWidget*>(w->frame) : w->widget.data();
    // A child whose parent is also being destroyed is left alone here: its widget was made inside
    // the parent's, and Qt deletes it along with that one. Only the root of the destroyed tree is
    // handed to deleteLater().
    if (root && (!w->isChild() || !findWindow(w->parent) || !findWindow(w->parent)->destroying)) {
        root->hide();
        root->deleteLater();
    }
    g_windows.erase(key(hwnd));
}

void storeText(Window& w, LPCSTR text) {
    w.text = text ? text : "";
    if (w.frame) w.frame->setWindowTitle(host::toQString(w.text));
}

}  // namespace

// The Window is held through a unique_ptr, so the pointer stays good while other windows come and
// go, but it dangles once finishDestroy erases this one.
Window* findWindow(HWND hwnd) {
    auto it = g_windows.find(key(hwnd));
    return it == g_windows.end() ? nullptr : it->second.get();
}

Window* topLevelOf(Window* window) {
    while (window && window->isChild()) window = findWindow(window->parent);
    return window;
}

// Stops at the first window that is not a child, so a pop-up does not count as lying inside its
// owner. An unknown or null `hwnd` gives false.
bool isSelfOrDescendant(HWND hwnd, HWND ancestor) {
    for (Window* w = findWindow(hwnd); w; w = w->isChild() ? findWindow(w->parent) : nullptr) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

int windowCount() { return static_cast<int>(g_windows.size()); }

void hookWindowCreate(std::function<void(HWND)> hook) { g_createHook = std::move(hook); }

QWidget* widgetOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? w->widget.data() : nullptr;
}

// Climbs from an inner widget to the nearest one that belongs to a window. The map is asked before
// isWindow(), because a frame is itself a Qt window and has to be recognised.
HWND handleOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = g_widgetOwners.find(w);
        if (it != g_widgetOwners.end()) return it->second;
        // A window of its own (a pop-up list, a file dialog) is not part of ours.
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

void setMenuBar(HWND hwnd, QMenuBar* bar) {
    Window* w = findWindow(hwnd);
    if (!w || !w->frame) return;
    w->frame->setMenuBar(bar);
}

}  // namespace user

using user::Window;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    const user::WindowClass* cls = user::findClass(className);
    Window* parentWindow = user::findWindow(parent);
    if (!cls || ((style & WS_CHILD) && !parentWindow)) return nullptr;

    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = reinterpret_cast<HWND>(user::g_nextHandle);
    // Handles are counted up and not reused, so a stale one does not come to mean a newer window:
    // 0x1000, then 0x1004.
    user::g_nextHandle += 4;
    w.windowClass = cls;
    w.proc = cls->wc.lpfnWndProc;
    // The show-state bits are taken out because the window starts hidden; the ShowWindow call at
    // the end reads them from the untouched `style`.
    w.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w.exStyle = exStyle;
    w.instance = instance;
    if (w.isChild()) {
        w.parent = parent;
        w.id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
    } else {
        // Only a top-level window can become the owner: given a button as `parent`, a pop-up is
        // owned by the window that holds the button.
        Window* owner = user::topLevelOf(parentWindow);
        w.owner = owner ? owner->handle : nullptr;
        w.menu = menuOrId;
    }
    HWND hwnd = w.handle;
    CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    // The handle is not in g_windows yet, so findWindow gives nullptr for it inside the factory.
    // If no widget comes back, `owned` frees the Window and no list needs undoing.
    user::makeWidgets(w, cs, parentWindow);
    if (!w.widget) return nullptr;
    user::g_windows.emplace(user::key(hwnd), std::move(owned));
    if (w.isChild()) {
        parentWindow->children.push_back(hwnd);
    } else {
        user::g_topLevels.push_back(hwnd);
    }
    user::applyEnabled(w);

    // The slot is emptied before the call, so windows that the hook itself creates do not trigger
    // it again.
    if (auto hook = std::exchange(user::g_createHook, nullptr)) hook(hwnd);
    // A window created with a menu handle gets its bar as SetMenu gives it one.
    if (w.menu) SetMenu(hwnd, w.menu);
    // The class icon is the window's icon, in its title bar and while it is minimised.
    if (!w.isChild() && cls->wc.hIcon) user::setWindowIcon(hwnd, user::iconOf(cls->wc.hIcon));
    // A zero from WM_NCCREATE skips WM_CREATE. Either refusal goes through DestroyWindow, so the
    // procedure still sees WM_DESTROY and WM_NCDESTROY. From here on only `hwnd` is used, because
    // a handler may have ended the window.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    user::sendSize(hwnd);
    if (IsWindow(hwnd)) user::sendMove(hwnd);
    if (IsWindow(hwnd) && style & WS_VISIBLE) {
        ShowWindow(hwnd, (style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                 : SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = user::findWindow(hwnd);
    if (!w || w->destroying) return FALSE;
    // Owned windows go first, as in Windows.
    for (HWND other : std::vector<HWND>(user::g_topLevels)) {
        Window* o = user::findWindow(other);
        if (o && o->owner == hwnd) DestroyWindow(other);
    }
    // Handlers of the owned windows may have destroyed this one.
    w = user::findWindow(hwnd);
    if (!w) return FALSE;
    if (w->frame) w->frame->hide();
    user::markDestroying(*w);
    user::sendDestroy(hwnd);
    user::finishDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return user::findWindow(hwnd) ? TRUE : FALSE; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = user::findWindow(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        // The text given at creation is stored here, so a window whose procedure does not pass
        // WM_NCCREATE on starts without it.
        user::storeText(*w, reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
        return TRUE;
    case WM_SETTEXT:
        user::storeText(*w, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        // wParam is the buffer size with the terminator: a text of 7 bytes and a size of 5 copy 4
        // bytes, put the zero at index 4 and return 4.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are dropped before comparing, as Windows uses them internally: 0xF063
        // counts as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_ACTIVATE:
        // An activated window takes the focus unless it is an icon or holds it already.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && !user::isSelfOrDescendant(GetFocus(), hwnd)) {
            SetFocus(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Keys no one consumed reach the widget as Qt delivered them.
        user::redeliverInput(hwnd, message, wParam, lParam);
        return 0;
    case WM_QUERYENDSESSION:
        // Agrees to the end of the session; the 0 of the default case would refuse it.
        return TRUE;
    default:
        return 0;
    }
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return IsWindow(hwnd) && SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string when the window is gone or its procedure does not fill the buffer.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = user::findWindow(dialog);
    if (!w) return nullptr;
    for (HWND child : w->children) {
        // finishDestroy takes a handle out of its parent's list before the Window goes, so the
        // lookup needs no null test. When ids repeat, the first child in the list is found.
        if (user::findWindow(child)->id == id) return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = user::findWindow(hwnd);
    return w && w->isChild() ? w->id : 0;
}

HWND GetParent(HWND hwnd) {
    Window* w = user::findWindow(hwnd);
    if (!w) return nullptr;
    if (w->isChild()) return w->parent;
    // A pop-up's parent is its owner; an overlapped window has none.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = user::findWindow(hwnd);
    if (!w) return nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER) return w->isChild() ? nullptr : w->owner;
    Window* parent = user::findWindow(w->parent);
    // With siblings A, B and C in the list, GW_HWNDNEXT from B gives C and from C gives nullptr.
    const std::vector<HWND>& siblings = w->isChild() && parent ? parent->children : user::g_topLevels;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = user::findWindow(hwnd);
    if (!w) return 0;
    // In a dialog, indexes from 0 up name the dialog's own words, while the negative GWL_ values
    // go on to the window. A window without dialog data gives 0 for indexes from 0 up.
    if (w->dialog && index >= 0) {
        switch (index) {
        case DWL_MSGRESULT: return w->dialog->msgResult;
        case DWL_DLGPROC: return reinterpret_cast<LONG_PTR>(w->dialog->proc);
        case DWL_USER: return w->dialog->user;
        default: return 0;
        }
    }
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID: return w->id;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_USERDATA: return w->userData;
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = user::findWindow(hwnd);
    if (!w) return 0;
    // Read through the getter before anything changes, so the returned value follows the same
    // rules for dialogs and windows.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    if (w->dialog && index >= 0) {
        switch (index) {
        case DWL_MSGRESULT: w->dialog->msgResult = value; break;
        case DWL_DLGPROC: w->dialog->proc = reinterpret_cast<DLGPROC>(value); break;
        case DWL_USER: w->dialog->user = value; break;
        default: break;
        }
        return old;
    }
    switch (index) {
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        // WS_DISABLED is part of the style, so the widgets have to follow the new bits.
        user::applyEnabled(*w);
        break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = static_cast<int>(value); break;
    // The old procedure goes back to the caller, who needs it for CallWindowProc when subclassing.
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    default: break;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
