#include "platform/win/commdlg/file_name.h"

#include "platform/win/kernel/dos_path.h"
#include "platform/win/text/cp932.h"

#include <algorithm>

namespace commdlg {
namespace {

bool isNameStop(char c) { return kernel::isDosSeparator(c) || c == ':'; }
bool isDot(char c) { return c == '.'; }

// True when a single-byte character of the text, never a trail byte, is one of `chars`.
bool holdsAny(std::string_view text, std::string_view chars) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
            ++i;
        } else if (chars.find(text[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string trimBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

std::size_t fileNameOffset(std::string_view path) { return kernel::afterLast(path, isNameStop); }

bool hasWildcard(std::string_view text) { return holdsAny(text, "*?"); }

bool hasExtension(std::string_view path) { return kernel::afterLast(path.substr(fileNameOffset(path)), isDot) > 0; }

bool isValidFileName(std::string_view name) {
    bool control = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return !name.empty() && !control && !holdsAny(name, "<>|\"");
}

std::string upperCase(std::string text) {
    AnsiUpper(text.data());
    return text;
}

NameOffsets nameOffsets(std::string_view path) {
    std::size_t file = fileNameOffset(path);
    std::size_t dot = kernel::afterLast(path.substr(file), isDot);
    std::size_t extension = dot == 0 ? path.size() : file + dot == path.size() ? 0 : file + dot;
    return {static_cast<WORD>(file), static_cast<WORD>(extension)};
}

}  // namespace commdlg
