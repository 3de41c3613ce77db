// Show states, enabling, activation and focus. The window core keeps its own record of the
// active and the focused window (Windows semantics) and makes Qt follow it; what the user
// changes through the window manager comes back as the same state.
#include "platform/win/desktop/icon_place.h"
#include "platform/win/user/window_object.h"
#include "platform/win/user/window_widgets.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <chrono>

namespace user {
namespace {

HWND g_active = nullptr;
HWND g_focus = nullptr;

enum class Size { Keep, Normal, Minimized, Maximized };

struct ShowCommand {
    bool show;          // visible afterwards
    Size size;
    bool activate;      // becomes the active window
    bool activateNext;  // hands the activation to the next top-level window
};

// What each SW_ value does to a top-level window, as Windows documents it. SW_MINIMIZE alone
// moves the activation on to the next top-level window, even from a window that did not have
// it; SW_SHOWMINNOACTIVE leaves it where it is.
ShowCommand showCommand(int cmdShow) {
    switch (cmdShow) {
    case SW_HIDE: return {false, Size::Keep, false, false};
    case SW_SHOWNORMAL: return {true, Size::Normal, true, false};
    case SW_SHOWMINIMIZED: return {true, Size::Minimized, true, false};
    case SW_SHOWMAXIMIZED: return {true, Size::Maximized, true, false};
    case SW_SHOWNOACTIVATE: return {true, Size::Normal, false, false};
    case SW_SHOW: return {true, Size::Keep, true, false};
    case SW_MINIMIZE: return {true, Size::Minimized, false, true};
    case SW_SHOWMINNOACTIVE: return {true, Size::Minimized, false, false};
    case SW_SHOWNA: return {true, Size::Keep, false, false};
    case SW_RESTORE: return {true, Size::Normal, true, false};
    default: return {true, Size::Keep, true, false};
    }
}

// The window SW_MINIMIZE hands the activation to: the next top-level window after this one
// that is shown, enabled and not an icon; none when there is no such window.
HWND nextToActivate(HWND hwnd) {
    for (HWND w = GetWindow(hwnd, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsWindowVisible(w) && IsWindowEnabled(w) && !IsIconic(w)) return w;
    }
    return nullptr;
}

DWORD sizeBits(Size size, DWORD style) {
    switch (size) {
    case Size::Normal: return 0;
    case Size::Minimized: return WS_MINIMIZE;
    case Size::Maximized: return WS_MAXIMIZE;
    case Size::Keep: break;
    }
    return style & (WS_MINIMIZE | WS_MAXIMIZE);
}

Qt::WindowStates qtStates(DWORD style) {
    if (style & WS_MINIMIZE) return Qt::WindowMinimized;
    if (style & WS_MAXIMIZE) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

// The window that becomes active when the active one goes away: its owner, if shown.
HWND successorOf(Window* w) {
    Window* owner = findWindow(w->owner);
    return owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED) ? owner->handle : nullptr;
}

// How often, and how long, an icon waits for a desktop without a minimised state to show its
// window before putting it away.
constexpr std::chrono::milliseconds kPutAwayInterval{50};
constexpr int kPutAwayTries = 60;
const QString kPutAwayTimer = QStringLiteral("putAwayIcon");

// A desktop that has no minimised state leaves a minimised window where it was, over the
// wallpaper; its own place for windows out of sight takes the icon instead, as soon as the
// desktop shows the window. (Such a desktop reports the window back as a normal one at once,
// so the tries end only when the window is hidden or shown otherwise, or the place took it.)
void putAwayIcon(HWND hwnd) {
    static const std::unique_ptr<desktop::IconPlace> place = desktop::makeSessionIconPlace();
    Window* w = findWindow(hwnd);
    if (!place || !w || !w->frame) return;
    auto* timer = new QTimer(w->frame);
    timer->setObjectName(kPutAwayTimer);
    timer->setInterval(kPutAwayInterval);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, hwnd, tries = 0]() mutable {
        Window* icon = findWindow(hwnd);
        const bool shown = icon && icon->frame && (icon->style & WS_VISIBLE);
        if (!shown || place->putAway(icon->frame->windowTitle().toStdString()) || ++tries == kPutAwayTries) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// A window shown otherwise than as an icon stays where it is shown.
void keepInSight(FrameWidget* frame) {
    for (QTimer* timer : frame->findChildren<QTimer*>(kPutAwayTimer, Qt::FindDirectChildrenOnly)) {
        timer->stop();
        timer->deleteLater();
    }
}

void showTopLevel(Window& w, const ShowCommand& c) {
    HWND hwnd = w.handle;
    DWORD before = w.style;
    // A window without a sizing border has one size on this host: window managers cannot
    // maximise it, and Qt would lose that size on the way, so it is shown at its own size.
    Size size = c.size == Size::Maximized && !(before & WS_THICKFRAME) ? Size::Normal : c.size;
    DWORD after = (before & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE)) | (c.show ? WS_VISIBLE : 0) | sizeBits(size, before);
    if ((before ^ after) & WS_VISIBLE) SendMessage(hwnd, WM_SHOWWINDOW, c.show, 0);
    Window* still = findWindow(hwnd);
    if (!still || !still->frame) return;
    still->style = after;
    FrameWidget* frame = still->frame;
    bool was = std::exchange(frame->applyingState, true);
    // A window shown a moment ago and not mapped yet keeps Qt's request to activate it until
    // the window manager maps it, and that request restores an icon. A program that shows its
    // main window and minimises it at once (start-up does) would end with a normal window, so
    // the native window starts again, hidden, and is shown as an icon.
    QWindow* native = frame->windowHandle();
    bool mapping = native != nullptr && frame->isVisible() && !native->isExposed();
    if (c.show && mapping && (after & WS_MINIMIZE) && !(before & WS_MINIMIZE)) {
        frame->hide();
        native->destroy();
    }
    // A window shown without the activation is mapped with a user time of 0, which asks the
    // window manager not to focus it. An icon is mapped without it: no window manager
    // focuses an icon, and mutter and muffin (GNOME Shell and Cinnamon on X11), asked not to
    // focus a window they map minimised, record it minimised but go on drawing it.
    frame->setAttribute(Qt::WA_ShowWithoutActivating, !c.activate && !(after & WS_MINIMIZE));
    frame->setWindowState(qtStates(after));
    frame->setVisible(c.show);
    frame->applyingState = was;
    if ((before ^ after) & (WS_MINIMIZE | WS_MAXIMIZE)) sendSize(hwnd);
    if (!IsWindow(hwnd)) return;
    if (!(after & WS_MINIMIZE)) {
        keepInSight(frame);
    } else if (c.show && !((before & WS_VISIBLE) && (before & WS_MINIMIZE))) {
        putAwayIcon(hwnd);
    }
    if (c.activate) {
        activate(hwnd);
    } else if (c.activateNext) {
        activate(nextToActivate(hwnd));
    } else if (g_active == hwnd && (!c.show || (after & WS_MINIMIZE))) {
        // An icon that was not asked to be active leaves the activation to its owner; a
        // window without one gives it back to the window it took it from, as window managers
        // give the focus back when a window goes.
        Window* self = findWindow(hwnd);
        HWND successor = successorOf(self);
        HWND previous = self->activatedFrom;
        if (!successor && IsWindow(previous) && IsWindowVisible(previous) && IsWindowEnabled(previous) &&
            !IsIconic(previous)) {
            successor = previous;
        }
        activate(successor);
    }
}

// The offscreen platform has no stacking order to change.
void raiseFrame(QWidget* frame) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) frame->raise();
}

}  // namespace

void applyEnabled(Window& window) {
    QWidget* target = window.frame ? static_cast<QWidget*>(window.frame) : window.widget.data();
    if (target) target->setEnabled(!(window.style & WS_DISABLED));
}

void activate(HWND hwnd) {
    Window* w = topLevelOf(findWindow(hwnd));
    hwnd = w ? w->handle : nullptr;
    if (hwnd == g_active) return;
    HWND old = g_active;
    g_active = hwnd;
    if (IsWindow(old)) SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    if (!IsWindow(hwnd) || g_active != hwnd) return;
    if (Window* owner = findWindow(w->owner)) owner->lastActivePopup = hwnd;
    w->activatedFrom = old;
    if (w->frame && w->frame->isVisible()) {
        raiseFrame(w->frame);
        w->frame->activateWindow();
    }
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

void forgetWindow(HWND hwnd) {
    if (g_focus == hwnd) g_focus = nullptr;
    if (g_active == hwnd) {
        g_active = nullptr;
        if (Window* w = findWindow(hwnd)) activate(successorOf(w));
    }
}

// Moves the window focus with WM_KILLFOCUS and WM_SETFOCUS; Qt's focus follows unless it
// is already where the user put it.
HWND moveFocus(HWND hwnd, Qt::FocusReason reason) {
    HWND old = IsWindow(g_focus) ? g_focus : nullptr;
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    if (hwnd == old) return old;
    g_focus = hwnd;
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && g_focus == hwnd && IsWindow(hwnd)) {
        QWidget* widget = widgetOf(hwnd);
        if (reason != Qt::NoFocusReason && widget) widget->setFocus(reason);
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

namespace {

// The enabled window a disabled one stands under: its last active pop-up, and that one's,
// until one takes input; nullptr when none does.
HWND enabledPopupOf(HWND hwnd) {
    for (HWND popup = GetLastActivePopup(hwnd); popup != nullptr && popup != hwnd; popup = GetLastActivePopup(hwnd)) {
        if (IsWindowEnabled(popup)) return popup;
        hwnd = popup;
    }
    return nullptr;
}

}  // namespace

// Windows never leaves the activation with a window that a modal dialog or box disables:
// it goes on to the enabled window on top of it (the dialog, or the box above the dialog),
// and the keys with it. The window system is told again, since it activated the other.
void activatedByUser(HWND hwnd) {
    if (IsWindowEnabled(hwnd)) return;
    HWND popup = enabledPopupOf(hwnd);
    Window* w = findWindow(popup);
    if (!w || !w->frame || !w->frame->isVisible()) return;
    raiseFrame(w->frame);
    w->frame->activateWindow();
    activate(popup);
}

void focusChangedByUser(HWND hwnd) {
    if (hwnd) moveFocus(hwnd, Qt::NoFocusReason);
}

void windowStateChangedByUser(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !w->frame) return;
    Qt::WindowStates states = w->frame->windowState();
    DWORD bits = (states & Qt::WindowMinimized) ? WS_MINIMIZE : (states & Qt::WindowMaximized) ? WS_MAXIMIZE : 0;
    if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) == bits) return;
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | bits;
    sendSize(hwnd);
}

}  // namespace user

using user::Window;

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = user::findWindow(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    user::ShowCommand c = user::showCommand(cmdShow);
    if (!w->isChild()) {
        user::showTopLevel(*w, c);
        return wasVisible;
    }
    if (bool(wasVisible) != c.show) {
        SendMessage(hwnd, WM_SHOWWINDOW, c.show, 0);
        if (Window* still = user::findWindow(hwnd)) {
            still->style = c.show ? (still->style | WS_VISIBLE) : (still->style & ~WS_VISIBLE);
            still->widget->setVisible(c.show);
        }
    }
    return wasVisible;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
    Window* w = user::findWindow(hwnd);
    if (!w) return FALSE;
    if (rect) {
        w->widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    } else {
        w->widget->update();
    }
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = user::findWindow(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = user::findWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    // Visible means shown together with every parent, as in Windows.
    Window* w = user::findWindow(hwnd);
    for (; w; w = w->isChild() ? user::findWindow(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!w->isChild()) return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = user::findWindow(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bool(wasDisabled) == bool(enable)) {
        w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
        user::applyEnabled(*w);
        // A disabled window loses the keyboard focus it held.
        if (!enable && user::isSelfOrDescendant(GetFocus(), hwnd)) SetFocus(nullptr);
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = user::findWindow(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) { return user::moveFocus(hwnd, Qt::OtherFocusReason); }

HWND GetFocus() { return IsWindow(user::g_focus) ? user::g_focus : nullptr; }

HWND GetActiveWindow() { return IsWindow(user::g_active) ? user::g_active : nullptr; }

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = user::topLevelOf(user::findWindow(hwnd));
    if (!w) return FALSE;
    if (w->frame) user::raiseFrame(w->frame);
    if (w->style & WS_VISIBLE) user::activate(w->handle);
    return TRUE;
}

HWND GetLastActivePopup(HWND owner) {
    Window* w = user::findWindow(owner);
    if (!w) return nullptr;
    Window* popup = user::findWindow(w->lastActivePopup);
    return popup && popup->owner == owner && (popup->style & WS_VISIBLE) ? popup->handle : owner;
}
