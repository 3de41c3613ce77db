// The host side of windows, for the Qt code of platform/win only: how a window class makes
// the widget of each new window, and how handles, widgets and the running loops meet.
#pragma once

#include "platform/win/user/messages.h"
#include "platform/win/user/window_styles.h"
#include "platform/win/win_types.h"

#include <functional>

class QWidget;
class QMenuBar;

namespace user {

// Creates the Qt application (once) and chooses the dialog font; called by the framework's
// entry and by the test main before any window exists. Where neither an X nor a Wayland
// display opens it runs on Qt's offscreen platform (display_probe.h).
void initHost(int& argc, char** argv);

// Makes the widget of a new window of a class. `parent` is the client widget of the parent
// window (nullptr for a top-level window). The widget belongs to the window from then on.
using WidgetFactory = QWidget* (*)(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent);

// Registers a window class whose windows are made by `factory` (the standard controls,
// dialogs and plain windows each register one). Returns 0 when the name is taken.
ATOM registerHostClass(const WNDCLASS& wc, WidgetFactory factory);
// Registers the platform's own class of that name and procedure the first time it is asked
// for; later calls find it registered and do nothing.
void ensureHostClass(LPCSTR className, WNDPROC proc, WidgetFactory factory);

// The widget of a window (the client widget for a top-level window), or nullptr.
QWidget* widgetOf(HWND hwnd);
// The window a widget belongs to, looking through its parents; nullptr when none.
HWND handleOf(const QWidget* widget);

// Puts a menu bar above the client area of a top-level window (nullptr removes it); the
// client area keeps its size and the window grows by the bar's height, as in Windows.
void setMenuBar(HWND hwnd, QMenuBar* bar);

// Runs a nested message loop until ended() is true; messages for `modalWindow` and its
// children pass its dialog manager first. A WM_QUIT met here ends the loop and is posted
// again for the loop outside, as Windows does.
void runModalLoop(HWND modalWindow, const std::function<bool()>& ended);
// The same, calling `started` once the loop's dialog manager is in place and before the loop
// first waits.
void runModalLoop(HWND modalWindow, const std::function<bool()>& ended, const std::function<void()>& started);

// The message filters of the running loops; the innermost is tried first. The framework
// adds its own for the main loop (accelerators, dialog keys of a form view).
class ScopedMessageFilter {
public:
    explicit ScopedMessageFilter(std::function<bool(MSG&)> filter);
    ~ScopedMessageFilter();
    ScopedMessageFilter(const ScopedMessageFilter&) = delete;
    ScopedMessageFilter& operator=(const ScopedMessageFilter&) = delete;
};

// Delivers, without waiting, every message that is due now (queued, posted and timers due on
// the current clock), through the filters of the running loops. Tests call it after acting.
void pumpMessages();

}  // namespace user
