// The template of the open and save dialogs, COMMDLG's own: the file name over the file
// list, the current directory over the directory list, the file type and the drive below
// them, OK and Cancel on the right, in the dialog units of the program's 10-point font.
#pragma once

#include "platform/win/user/dialog.h"

namespace commdlg {

// The control ids, under the names Windows gives them.
constexpr int chx1 = 0x0410;  // read only, hidden with OFN_HIDEREADONLY
constexpr int stc1 = 0x0440;  // the current directory
constexpr int stc2 = 0x0441;  // the file type's label
constexpr int stc3 = 0x0442;  // the file name's label
constexpr int stc4 = 0x0443;  // the drive's label
constexpr int lst1 = 0x0460;  // the files
constexpr int lst2 = 0x0461;  // the directories
constexpr int cmb1 = 0x0470;  // the file types
constexpr int cmb2 = 0x0471;  // the drives
constexpr int edt1 = 0x0480;  // the file name

// The template with `caption` as the dialog's title; it points at the caption given.
DialogTemplate fileDialogTemplate(LPCSTR caption);

}  // namespace commdlg
