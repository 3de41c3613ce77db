// Where a name typed in the open and save dialogs leads, through the program's DOS drives:
// a directory or drive to move to, or a file found as DOS finds it, without case.
#pragma once

#include <optional>
#include <string>

namespace commdlg {

// Makes the directory or drive the text names current ("..", "sub", "a:", "c:\lists"):
// a drive alone goes to its current directory. False, with nothing changed, when the text
// names no directory or drive that can be entered.
bool enterDirectory(const std::string& text);

// The absolute drive-letter path of a name, from the current drive and directory; nullopt
// when it cannot be parsed or is too long for a path.
std::optional<std::string> absoluteDosPath(const std::string& name);

// What a path's directory holds under its file name.
struct FoundFile {
    std::string dosPath;  // spelled as the existing file is, or as given when there is none
    bool exists;          // a file, not a directory, of that name is there
};
// nullopt when the path's directory does not exist.
std::optional<FoundFile> findFile(const std::string& dosPath);

}  // namespace commdlg
