// The common file dialogs: the open and save dialogs with the caller's title, filters,
// proposed name and default extension, showing the user's own folders, and giving the chosen
// file back in its drive-letter form.
#pragma once

#include "platform/win/win_types.h"

// Both return TRUE with the chosen path in lpstrFile (nFileOffset, nFileExtension,
// nFilterIndex and lpstrFileTitle set), FALSE on Cancel or when lpstrFile cannot hold it.
// The dialog starts in the folder of a proposed name that has one, else lpstrInitialDir,
// else the user's home folder. lpstrDefExt is added to a name typed without an extension.
// OFN_PATHMUSTEXIST and OFN_FILEMUSTEXIST send the user back with a message when the folder
// or the file is missing, and OFN_OVERWRITEPROMPT asks before an existing file is replaced;
// a file that has no drive-letter form counts as missing.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
