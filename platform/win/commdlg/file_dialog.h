// The common file dialogs: the open and save dialogs with the caller's title, filters,
// proposed name and default extension, showing the user's own folders, and giving the chosen
// file back in its drive-letter form.
#pragma once

#include "platform/win/win_types.h"

// Common file dialogs.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of name and pattern, each ended by a zero byte; two zeros end it
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based
    LPSTR lpstrFile;     // in: proposed name; out: the chosen full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};

// Both return TRUE with the chosen path in lpstrFile (nFileOffset, nFileExtension,
// nFilterIndex and lpstrFileTitle set), FALSE on Cancel or when lpstrFile cannot hold it.
// The dialog starts in the folder of a proposed name that has one, else lpstrInitialDir,
// else the user's home folder. lpstrDefExt is added to a name typed without an extension.
// OFN_PATHMUSTEXIST and OFN_FILEMUSTEXIST send the user back with a message when the folder
// or the file is missing, and OFN_OVERWRITEPROMPT asks before an existing file is replaced;
// a file that has no drive-letter form counts as missing.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
