// File names as the open and save dialogs read what the user typed (code page 932 text,
// where a trail byte is never taken for a separator or a wildcard), and where the file
// name and its extension begin in the path the dialogs return.
#pragma once

#include "platform/win/win_types.h"

#include <string>
#include <string_view>

namespace commdlg {

// The longest path Windows takes: MAX_PATH less its terminating zero.
constexpr std::size_t kMaxPathBytes = MAX_PATH - 1;

// The text without the blanks before and after it.
std::string trimBlanks(std::string_view text);
// Where the file name begins: after the last backslash, slash or drive colon; 0 for none.
std::size_t fileNameOffset(std::string_view path);
// True when the name holds "*" or "?", so that it stands for the files it matches.
bool hasWildcard(std::string_view text);
// True when the file name (the part after fileNameOffset) has a dot.
bool hasExtension(std::string_view path);
// False for an empty name and for one holding a character no DOS or Windows name may: a
// control character, < > | or ".
bool isValidFileName(std::string_view name);
// The text with its ASCII letters upper case, as the dialog's boxes name a file.
std::string upperCase(std::string text);

// OPENFILENAME's nFileOffset and nFileExtension for a returned path: the extension's
// offset is that of the final zero when there is none, and 0 when the name ends in a dot.
struct NameOffsets {
    WORD file;
    WORD extension;
};
NameOffsets nameOffsets(std::string_view path);

}  // namespace commdlg
