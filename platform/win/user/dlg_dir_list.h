// Filling a dialog's list box or combo box with a directory listing of the current drive
// and directory: files, subdirectories and drives, as a file browser in a dialog shows them.
#pragma once

#include "platform/win/win_types.h"

// Empties list box `idListBox` of `dialog` and adds, with LB_ADDSTRING, every entry the
// listing gives for the pattern and the DDL_ attributes, so that the box's own order (or
// LBS_SORT) arranges them. A pathSpec with a drive or directory part makes that drive and
// directory current first, and is left holding only its file pattern. A nonzero
// idStaticPath gets the current directory as its text. Returns TRUE, or FALSE when the
// drive or directory of pathSpec cannot be entered: the box, pathSpec and the current
// drive and directory are then left as they were.
int DlgDirList(HWND dialog, LPSTR pathSpec, int idListBox, int idStaticPath, UINT attrs);

// The same for combo box `idComboBox`, with CB_RESETCONTENT and CB_ADDSTRING.
int DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int idComboBox, int idStaticPath, UINT attrs);
