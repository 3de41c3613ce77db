// The inside of a window, shared by the units of the window core: what a handle stands for,
// its class, its place among its parent's children and its widgets.
#pragma once

#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"

#include <QPointer>
#include <QMargins>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace user {

class FrameWidget;

struct WindowClass {
    WNDCLASS wc;            // as registered; lpszClassName points into `name`
    std::string name;       // upper-cased: class names do not depend on case
    WidgetFactory factory;  // makes the widget of each window
    ATOM atom = 0;
};

// What a dialog keeps beside its window.
struct DialogData {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0;  // DWL_MSGRESULT
    LONG_PTR user = 0;       // DWL_USER
    int baseX = 8;           // base units of the dialog's font
    int baseY = 16;
    int defId = 0;           // DM_SETDEFID; 0 until set
    HWND savedFocus = nullptr;  // the control that had the focus when the dialog was deactivated
    bool ended = false;      // EndDialog was called
    INT_PTR result = 0;      // its code
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;  // WS_VISIBLE, WS_DISABLED, WS_MINIMIZE and WS_MAXIMIZE follow the window
    DWORD exStyle = 0;
    int id = 0;             // child windows
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows
    std::vector<HWND> children;  // top of the z-order first, i.e. creation order
    std::string text;            // code page 932
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;          // a top-level window created with a menu
    HWND lastActivePopup = nullptr;
    HWND activatedFrom = nullptr;  // the window that was active before this one took the activation
    QPointer<QWidget> widget;      // the client widget
    QPointer<FrameWidget> frame;   // top-level windows
    std::unique_ptr<DialogData> dialog;
    bool destroying = false;

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

// The window behind a handle; nullptr for a handle that is not (or no longer) a window.
Window* findWindow(HWND hwnd);
// The top-level window a window belongs to (itself when top-level).
Window* topLevelOf(Window* window);
// The registered class of that name (or atom), nullptr when none.
const WindowClass* findClass(LPCSTR name);


// Makes the widgets follow WS_DISABLED.
void applyEnabled(Window& window);

// True when `hwnd` is `ancestor` or lies inside it.
bool isSelfOrDescendant(HWND hwnd, HWND ancestor);

// What the window manager's frame adds around the client area and menu bar of a top-level
// window of this style: its border and its title bar.
QMargins outerMargins(DWORD style);

// WM_SIZE with the client area's size and the window's state, and WM_MOVE with its origin.
void sendSize(HWND hwnd);
void sendMove(HWND hwnd);

// The frame of a top-level window reports what the user did to it.
void clientResizedByUser(HWND hwnd);
void windowStateChangedByUser(HWND hwnd);
// The window system activated a top-level window (a click, Alt+Tab, a taskbar).
void activatedByUser(HWND hwnd);

// Activation and focus as the window core keeps them.
void activate(HWND hwnd);
void forgetWindow(HWND hwnd);
void focusChangedByUser(HWND hwnd);
// SetFocus with the reason Qt's widget is told, so that the Tab key's focus selects an
// edit box's text as in Windows.
HWND moveFocus(HWND hwnd, Qt::FocusReason reason);

}  // namespace user
