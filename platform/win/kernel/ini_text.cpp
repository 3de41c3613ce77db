#include "platform/win/kernel/ini_text.h"

#include "platform/win/text/cp932.h"

namespace kernel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t skipBlanks(std::string_view text, std::size_t from) {
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

// The end of the text with trailing blanks dropped (a blank is never a trail byte).
std::size_t trimEnd(std::string_view text, std::size_t begin, std::size_t end) {
    while (end > begin && isBlank(text[end - 1])) --end;
    return end;
}

// The first occurrence of an ASCII byte from `from`, never inside a double-byte character.
std::size_t findChar(std::string_view text, char c, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == c) return i;
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) ++i;
    }
    return std::string_view::npos;
}

// Names compare as lstrcmpi compares them, up to a zero byte. Folding keeps the length, so
// names of different lengths differ without a copy.
bool sameName(std::string_view a, std::string_view b) {
    a = a.substr(0, a.find('\0'));
    b = b.substr(0, b.find('\0'));
    return a.size() == b.size() && lstrcmpi(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// One line of the text: where it starts, its text without the line end, and its end.
struct Line {
    std::size_t begin;
    std::string_view text;  // without "\r\n" or "\n"
    std::string_view end;   // "\r\n", "\n"; on a last line without one "\r" or empty
    std::size_t next() const { return begin + text.size() + end.size(); }
};

Line lineAt(std::string_view bytes, std::size_t begin) {
    std::size_t newline = bytes.find('\n', begin);
    if (newline == std::string_view::npos) {
        // A file cut short after the "\r" of its last line end: a line written after it
        // makes that "\r\n", so the "\r" is read as the line end it becomes.
        std::size_t textEnd = bytes.size() > begin && bytes.back() == '\r' ? bytes.size() - 1 : bytes.size();
        return {begin, bytes.substr(begin, textEnd - begin), bytes.substr(textEnd)};
    }
    std::size_t textEnd = (newline > begin && bytes[newline - 1] == '\r') ? newline - 1 : newline;
    return {begin, bytes.substr(begin, textEnd - begin), bytes.substr(textEnd, newline + 1 - textEnd)};
}

std::optional<std::string_view> sectionName(std::string_view text) {
    std::size_t open = skipBlanks(text, 0);
    if (open == text.size() || text[open] != '[') return std::nullopt;
    std::size_t begin = skipBlanks(text, open + 1);
    std::size_t close = findChar(text, ']', begin);
    std::size_t end = trimEnd(text, begin, close == std::string_view::npos ? text.size() : close);
    return text.substr(begin, end - begin);
}

struct KeyLine {
    std::string_view key;
    std::size_t valueBegin;  // the value's bytes in the line, blanks excluded
    std::size_t valueEnd;
};

std::optional<KeyLine> keyLine(std::string_view text) {
    std::size_t begin = skipBlanks(text, 0);
    if (begin == text.size() || text[begin] == ';' || text[begin] == '[') return std::nullopt;
    std::size_t equals = findChar(text, '=', begin);
    if (equals == std::string_view::npos) return std::nullopt;
    std::size_t keyEnd = trimEnd(text, begin, equals);
    std::size_t valueBegin = skipBlanks(text, equals + 1);
    std::size_t valueEnd = trimEnd(text, valueBegin, text.size());
    return KeyLine{text.substr(begin, keyEnd - begin), valueBegin, valueEnd};
}

// Where a section and a key stand, as far as they were found.
struct Place {
    std::optional<Line> section;  // the header of the first section of the name
    std::optional<Line> key;      // the first line of the key in it
    std::optional<Line> lastKey;  // the section's last key line, whatever its name
    std::optional<Line> last;     // the text's last line
};

// Reads the text up to the key (or to the end of its section, or of the text).
Place find(std::string_view bytes, std::string_view section, std::string_view key) {
    Place place;
    for (std::size_t at = 0; at < bytes.size();) {
        Line line = lineAt(bytes, at);
        at = line.next();
        place.last = line;
        if (auto name = sectionName(line.text)) {
            if (place.section) break;
            if (sameName(*name, section)) place.section = line;
            continue;
        }
        if (!place.section) continue;
        if (auto entry = keyLine(line.text)) {
            place.lastKey = line;
            if (sameName(entry->key, key)) {
                place.key = line;
                break;
            }
        }
    }
    return place;
}

// What a line needs before another can follow it: nothing, the text's line end, or the
// "\n" that completes a last line cut short after its "\r".
std::string_view endAfter(const Line& line, std::string_view end) {
    if (line.end.empty()) return end;
    return line.end == "\r" ? "\n" : "";
}

// The line end the text uses: that of its first line that has one.
std::string_view lineEndOf(std::string_view bytes) {
    std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) return "\r\n";  // a new file gets the line ends Windows writes
    return newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key) {
    Place place = find(text, section, key);
    if (!place.key) return std::nullopt;
    std::string_view line = place.key->text;
    auto entry = keyLine(line);
    std::string_view v = line.substr(entry->valueBegin, entry->valueEnd - entry->valueBegin);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

void IniText::splice(std::size_t at, std::size_t length, std::string_view inserted) {
    std::string out;
    out.reserve(m_bytes.size() - length + inserted.size());
    out.append(m_bytes, 0, at);
    out.append(inserted);
    out.append(m_bytes, at + length);
    m_bytes = std::move(out);
}

bool IniText::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view bytes = m_bytes;
    const std::string_view end = lineEndOf(bytes);
    const std::string entry = std::string(key) + "=" + std::string(value);
    Place place = find(bytes, section, key);
    if (place.key) {
        auto line = keyLine(place.key->text);
        std::size_t at = place.key->begin + line->valueBegin;
        std::size_t length = line->valueEnd - line->valueBegin;
        if (bytes.substr(at, length) == value) return false;
        splice(at, length, value);
        return true;
    }
    if (!place.section) {
        // At the end of the text, after a blank line when the text does not end in one.
        std::string added;
        if (place.last) {
            added += endAfter(*place.last, end);
            if (!place.last->text.empty()) added += end;
        }
        added += "[" + std::string(section) + "]";
        added += end;
        added += entry;
        added += end;
        splice(bytes.size(), 0, added);
        return true;
    }
    // After the section's last entry (or its header), ahead of the blank lines and
    // comments that lead to the next section.
    const Line& after = place.lastKey ? *place.lastKey : *place.section;
    std::string added;
    added += endAfter(after, end);
    added += entry;
    added += end;
    splice(after.next(), 0, added);
    return true;
}

}  // namespace kernel
