// What the standard controls share: the class table entry each control unit defines, the
// notification to the parent, the capacity of boxes and the 16-bit index argument.
#pragma once

#include "platform/win/user/qt_windows.h"
#include "platform/win/win_types.h"

#include <cstdint>

namespace user {

// One standard window class: its name, procedure and the widget each window gets.
struct ControlClass {
    LPCSTR name;
    WNDPROC proc;
    WidgetFactory factory;
};

extern const ControlClass kButtonClass;
extern const ControlClass kStaticClass;
extern const ControlClass kEditClass;
extern const ControlClass kListBoxClass;
extern const ControlClass kComboBoxClass;

// Sends WM_COMMAND(MAKEWPARAM(id, code), control) to the control's parent: the way every
// control notification travels.
void notifyParent(HWND control, UINT code);

// The capacity of list and combo boxes (see setListBoxCapacityForTesting).
int listBoxCapacity();

// Index arguments of box messages are 16-bit signed, as in Windows 3.1: -1 passes as 0xFFFF.
inline int indexArg(WPARAM wParam) {
    return static_cast<std::int16_t>(LOWORD(wParam));
}

}  // namespace user
