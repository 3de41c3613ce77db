// The text of a Windows initialization file: "[section]" lines, each followed by
// "key=value" lines, with comments (";") and anything else kept as it stands. Lookups
// follow Windows: names without case, blanks around names and values ignored, the first
// section and the first key of a name win.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class IniText {
public:
    explicit IniText(std::string_view bytes);

    // The value of a key, without its surrounding blanks and without one pair of
    // enclosing quotes (single or double), as Windows returns it; nullopt when missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Sets a key. An existing key gets the new value in place of the old one, with its
    // name, spacing and line end as they were; a missing key is added at the end of its
    // section, a missing section at the end of the text. Nothing else changes.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // The whole text as it would be written.
    std::string bytes() const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", or empty on a last line without one
    };
    struct KeyLine {
        std::string_view key;
        std::size_t valueBegin;  // the value's bytes in the line, blanks excluded
        std::size_t valueEnd;
    };

    static std::optional<std::string_view> sectionName(const std::string& text);
    static std::optional<KeyLine> keyLine(const std::string& text);
    // The line of the first section of that name, or npos.
    std::size_t findSection(std::string_view section) const;
    // The first key of that name in the section that begins at the given line, or npos.
    std::size_t findKey(std::size_t sectionLine, std::string_view key) const;
    std::string lineEnd() const;

    std::vector<Line> m_lines;
};

}  // namespace host
