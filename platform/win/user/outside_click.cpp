/*
 * Turns the request into a WM_COMMAND carrying the button's control id, BN_CLICKED and the
 * button's handle, and posts it unless the button has no parent or the same message is found
 * waiting for that parent.
 */
#include "platform/win/user/outside_click.h"

#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/message_queue.h"
#include "platform/win/user/window.h"

namespace user {

void postOutsideClick(HWND button) {
    HWND parent = GetParent(button);
    if (parent == nullptr) return;
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED);
    const LPARAM lParam = reinterpret_cast<LPARAM>(button);
    MSG waiting{};
    if (takeMessage(&waiting, parent, WM_COMMAND, WM_COMMAND, false, false) && waiting.hwnd == parent &&
        waiting.wParam == wParam && waiting.lParam == lParam) {
        return;
    }
    PostMessage(parent, WM_COMMAND, wParam, lParam);
}

}  // namespace user
