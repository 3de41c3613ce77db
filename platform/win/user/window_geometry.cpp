// Window rectangles. A top-level window's rectangle is its frame widget's (menu bar and
// client area) grown by the border and title bar metrics, so that sizes computed from
// GetSystemMetrics give exactly the client area they were computed for.
#include "platform/win/user/dialog.h"
#include "platform/win/user/window_object.h"
#include "platform/win/user/window_widgets.h"

namespace user {
namespace {

// Converts between the outer rectangle of a top-level window and its client area, with margins
// worked out from the style bits and the system metrics. outerMargins is the shared step:
// GetWindowRect and AdjustWindowRect add its margins, and MoveWindow takes them off. Child windows
// have no frame and are placed by their widget's own geometry. sendSize and sendMove read the
// resulting widgets and report them to the window procedure.
int borderWidth(DWORD style) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    // The mask covers two bits, so the comparison matches a dialog frame without WS_BORDER; a full
    // caption falls through to the next test.
    if ((style & DS_MODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int borderHeight(DWORD style) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CYFRAME);
    if ((style & DS_MODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) return GetSystemMetrics(SM_CYDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CYBORDER);
    return 0;
}

// RECT's right and bottom are exclusive, while QRect::right() is x + width - 1: x 10 and width 100
// give 110 here, not 109.
RECT toRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace

void sendSize(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

void sendMove(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return;
    // The client area's origin: in the parent's client area for a child, on the screen otherwise.
    QPoint origin = w->isChild() ? w->widget->pos() : w->frame->clientOnScreen().topLeft();
    // Each coordinate is packed as 16 bits, so -5 travels as 0xFFFB and the receiver must read it
    // as signed.
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x()), static_cast<WORD>(origin.y())));
}

QMargins outerMargins(DWORD style) {
    int bx = borderWidth(style);
    int by = borderHeight(style);
    // Both bits of WS_CAPTION are needed; a window with WS_BORDER alone has no title bar.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    return QMargins(bx, by + caption, bx, by);
}

void clientResizedByUser(HWND hwnd) { sendSize(hwnd); }

}  // namespace user

using user::Window;

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = user::findWindow(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->widget->width(), w->widget->height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = user::findWindow(hwnd);
    if (!w || !rect) return FALSE;
    if (w->frame) {
        *rect = user::toRect(w->frame->geometry().marginsAdded(user::outerMargins(w->style)));
    } else {
        // mapTo gives the child's corner within its top-level widget, to which that widget's
        // screen position is added: (10, 20) in a frame at (100, 100) gives (110, 120).
        QPoint origin = w->widget->mapTo(w->widget->window(), QPoint(0, 0)) + w->widget->window()->geometry().topLeft();
        *rect = user::toRect(QRect(origin, w->widget->size()));
    }
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (!rect) return FALSE;
    QMargins m = user::outerMargins(style);
    rect->left -= m.left();
    rect->top -= m.top() + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += m.right();
    rect->bottom += m.bottom();
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = user::findWindow(hwnd);
    if (!w || !point) return FALSE;
    QWidget* top = w->widget->window();
    QPoint p = w->widget->mapTo(top, QPoint(point->x, point->y)) + top->geometry().topLeft();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    Window* w = user::findWindow(hwnd);
    if (!w) return FALSE;
    QSize before = w->widget->size();
    if (w->frame) {
        QMargins m = user::outerMargins(w->style);
        int menu = w->frame->menuHeight();
        w->frame->placeClient(QRect(x + m.left(), y + m.top() + menu, std::max(width - m.left() - m.right(), 0),
                                    std::max(height - m.top() - m.bottom() - menu, 0)));
    } else {
        w->widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    }
    user::sendMove(hwnd);
    // The WM_MOVE handler may destroy the window, so IsWindow has to come before `w` is touched.
    // WM_SIZE follows only a real change of size.
    if (IsWindow(hwnd) && w->widget->size() != before) user::sendSize(hwnd);
    return TRUE;
}
