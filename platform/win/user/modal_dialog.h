// The modal run shared by dialog boxes and message boxes.
#pragma once

#include "platform/win/host/modal.h"
#include "platform/win/user/dialog.h"

namespace user {

// Creates the dialog owned by the top-level window of `owner`, disables that owner, shows
// the dialog, tells the modal observer and runs the loop until EndDialog; the owner is
// enabled again before the dialog is destroyed. -1 when the dialog could not be made.
INT_PTR runModalDialog(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                       LPARAM initParam, host::ModalKind kind);

}  // namespace user
