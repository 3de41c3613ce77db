// Registration of the standard control classes and the state they share.
#include "platform/win/user/controls/controls.h"

#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/window.h"

namespace user {

namespace {

constexpr int kDefaultCapacity = 32767;

int g_capacity = kDefaultCapacity;

// Holds addresses rather than copies, so the table does not depend on the other units' objects
// being initialised first.
const ControlClass* const kClasses[] = {
    &kButtonClass, &kStaticClass, &kEditClass, &kListBoxClass, &kComboBoxClass,
};

}  // namespace

void registerStandardControls() {
    static bool registered = false;
    if (registered) return;
    // Set before the loop, so a call made during registration returns at once.
    registered = true;
    for (const ControlClass* control : kClasses) ensureHostClass(control->name, control->proc, control->factory);
}

void setListBoxCapacityForTesting(int capacity) {
    // Removes no entries: a box already over the new limit merely counts as full.
    g_capacity = capacity > 0 ? capacity : kDefaultCapacity;
}

int listBoxCapacity() {
    return g_capacity;
}

void notifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    WORD id = static_cast<WORD>(GetDlgCtrlID(control));
    // SendMessage returns only after the parent has handled the notification, so its handler runs
    // inside the control's own operation.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(control));
}

}  // namespace user
