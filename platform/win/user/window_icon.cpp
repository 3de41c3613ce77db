// The window manager shows the frame's icon in the title bar and for the minimised window.
#include "platform/win/user/window_icon.h"

#include "platform/win/user/window_object.h"
#include "platform/win/user/window_widgets.h"

#include <QIcon>

namespace user {

void setWindowIcon(HWND hwnd, const QIcon& icon) {
    Window* w = findWindow(hwnd);
    if (w && w->frame) w->frame->setWindowIcon(icon);
}

}  // namespace user
