/*
 * Handles drive-letter paths purely as text: parseDosPath cuts one into components, foldDots
 * reduces them and joinDosParts writes them back without the drive prefix, which callers add.
 */
#include "platform/win/kernel/dos_path.h"

#include "platform/win/text/cp932.h"

namespace kernel {

bool isDosSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t afterLast(std::string_view text, bool (*isStop)(char)) {
    std::size_t after = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A lead byte that ends the text has no trail byte, so it is tested alone.
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (isStop(text[i])) after = i + 1;
        ++i;
    }
    return after;
}

std::optional<DosPath> parseDosPath(std::string_view path) {
    DosPath out;
    if (path.size() >= 2 && path[1] == ':') {
        char d = path[0];
        // Callers index 26 drives by this letter, so anything else must fail here.
        if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'))) return std::nullopt;
        out.drive = d;
        path.remove_prefix(2);
    }
    // "c:x" stays unrooted, so absolutePath starts it from that drive's current directory.
    out.rooted = !path.empty() && isDosSeparator(path[0]);
    std::string part;
    std::size_t i = 0;
    while (i < path.size()) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
            part.append(path.substr(i, 2));
            i += 2;
            continue;
        }
        if (isDosSeparator(path[i])) {
            if (!part.empty()) out.parts.push_back(std::move(part));
            // A moved-from string has an unspecified value; clearing it starts the next component
            // empty.
            part.clear();
        } else {
            part += path[i];
        }
        ++i;
    }
    if (!part.empty()) out.parts.push_back(std::move(part));
    return out;
}

std::optional<std::vector<std::string>> foldDots(const std::vector<std::string>& parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            // {"A", "..", ".."} fails at the second "..", when out is already empty.
            if (out.empty()) return std::nullopt;
            out.pop_back();
            continue;
        }
        out.push_back(part);
    }
    return out;
}

std::string joinDosParts(const std::vector<std::string>& parts) {
    // The loop would yield "", leaving a bare "C:", which parses as unrooted.
    if (parts.empty()) return "\\";
    std::string out;
    for (const auto& part : parts) {
        out += '\\';
        out += part;
    }
    return out;
}

}  // namespace kernel
