// Private profile files and WIN.INI, with Windows' semantics. A file name without a
// directory part lives in the Windows directory; one with a directory part is a
// drive-letter path. Profile bytes are code page 932 as stored.
#pragma once

#include "platform/win/win_types.h"

// Copies the key's value (or def when the file, section or key is missing) into buf, cut
// to size - 1 bytes and terminated; returns the bytes copied.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size, LPCSTR file);
// The key's value read as an integer: optional blanks, one optional sign, then the
// leading digits ("12abc" is 12, "abc" and "" are 0); def when the key is missing. The
// caller keeps the low 16 bits, as a 16-bit program did.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
// Sets the key, creating the file, the section or the key where missing, and changing
// nothing else in the file; the file is replaced in one step. FALSE when it cannot be
// written (or when key or value is null: deleting entries is not provided).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// The same on WIN.INI.
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
