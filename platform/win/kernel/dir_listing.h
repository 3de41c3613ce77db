// What DlgDirList and DlgDirListComboBox put into a box for the current drive and
// directory: matching files, "[name]" for directories with "[..]" below a root, and
// "[-x-]" for the drives. The entries come unsorted; a sorted box orders them itself.
#pragma once

#include "platform/win/win_types.h"

#include <string>
#include <string_view>
#include <vector>

// Directory listing attributes.
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_READONLY = 0x0001;
constexpr UINT DDL_HIDDEN = 0x0002;
constexpr UINT DDL_SYSTEM = 0x0004;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;
constexpr UINT DDL_POSTMSGS = 0x2000;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// The entries for a DOS wildcard ("*.bmp", "*.*") and DDL_ attributes. Without
// DDL_EXCLUSIVE, ordinary files are listed besides the kinds asked for; with it, only
// those kinds. Read-only files (whose mode gives this user no write permission) need
// DDL_READONLY, hidden ones (dot files) DDL_HIDDEN. Names DOS cannot name as they are
// come by their short names.
std::vector<std::string> DirListEntries(LPCSTR pattern, UINT attrs);

namespace kernel {

// Whether a name matches a DOS wildcard: "*" any run of characters, "?" one character
// (a double-byte character counts as one), letters without case; a pattern ending in
// ".*" also matches the name without that extension, so "*.*" matches every name.
bool matchesDosWildcard(std::string_view pattern, std::string_view name);

}  // namespace kernel
