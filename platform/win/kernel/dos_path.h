// Drive-letter paths as text: where a path's separators are (never inside a double-byte
// character, so a name whose trail byte is 0x5C stays whole), its drive prefix, its
// components, and the folding of "." and "..". Nothing here touches the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

// A drive-letter path taken apart: "c:..\A\b" is {'c', false, {"..", "A", "b"}}.
struct DosPath {
    char drive = 0;                  // the letter as written, 0 when there is no prefix
    bool rooted = false;             // begins (after the drive) with a separator
    std::vector<std::string> parts;  // the components, empty ones dropped
};

// True for the separators DOS accepts: the backslash and the slash.
bool isDosSeparator(char c);
// Splits a path; nullopt when a drive prefix is not a letter ("1:x").
std::optional<DosPath> parseDosPath(std::string_view path);
// Folds "." and ".." into the components before them; nullopt when ".." would climb
// above the root.
std::optional<std::vector<std::string>> foldDots(const std::vector<std::string>& parts);
// "\A\B" for {"A", "B"}; "\" for none.
std::string joinDosParts(const std::vector<std::string>& parts);

// The offset just past the last character for which isStop is true, or 0 when there is
// none; the trail byte of a double-byte character is never taken for a stop.
std::size_t afterLast(std::string_view text, bool (*isStop)(char));

}  // namespace kernel
