#include "platform/win/kernel/ini_text.h"

#include "platform/win/text/cp932.h"

namespace host {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t skipBlanks(const std::string& text, std::size_t from) {
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

// The end of the text with trailing blanks dropped (a blank is never a trail byte).
std::size_t trimEnd(const std::string& text, std::size_t begin, std::size_t end) {
    while (end > begin && isBlank(text[end - 1])) --end;
    return end;
}

// The first occurrence of an ASCII byte from `from`, never inside a double-byte character.
std::size_t findChar(const std::string& text, char c, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == c) return i;
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) ++i;
    }
    return std::string::npos;
}

bool sameName(std::string_view a, std::string_view b) {
    return lstrcmpi(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

}  // namespace

IniText::IniText(std::string_view bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            m_lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        std::size_t textEnd = (newline > start && bytes[newline - 1] == '\r') ? newline - 1 : newline;
        m_lines.push_back({std::string(bytes.substr(start, textEnd - start)),
                           std::string(bytes.substr(textEnd, newline + 1 - textEnd))});
        start = newline + 1;
    }
}

std::optional<std::string_view> IniText::sectionName(const std::string& text) {
    std::size_t open = skipBlanks(text, 0);
    if (open == text.size() || text[open] != '[') return std::nullopt;
    std::size_t begin = skipBlanks(text, open + 1);
    std::size_t close = findChar(text, ']', begin);
    std::size_t end = trimEnd(text, begin, close == std::string::npos ? text.size() : close);
    return std::string_view(text).substr(begin, end - begin);
}

std::optional<IniText::KeyLine> IniText::keyLine(const std::string& text) {
    std::size_t begin = skipBlanks(text, 0);
    if (begin == text.size() || text[begin] == ';' || text[begin] == '[') return std::nullopt;
    std::size_t equals = findChar(text, '=', begin);
    if (equals == std::string::npos) return std::nullopt;
    std::size_t keyEnd = trimEnd(text, begin, equals);
    std::size_t valueBegin = skipBlanks(text, equals + 1);
    std::size_t valueEnd = trimEnd(text, valueBegin, text.size());
    return KeyLine{std::string_view(text).substr(begin, keyEnd - begin), valueBegin, valueEnd};
}

std::size_t IniText::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        auto name = sectionName(m_lines[i].text);
        if (name && sameName(*name, section)) return i;
    }
    return std::string::npos;
}

std::size_t IniText::findKey(std::size_t sectionLine, std::string_view key) const {
    for (std::size_t i = sectionLine + 1; i < m_lines.size() && !sectionName(m_lines[i].text); ++i) {
        auto line = keyLine(m_lines[i].text);
        if (line && sameName(line->key, key)) return i;
    }
    return std::string::npos;
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    std::size_t s = findSection(section);
    if (s == std::string::npos) return std::nullopt;
    std::size_t k = findKey(s, key);
    if (k == std::string::npos) return std::nullopt;
    const std::string& text = m_lines[k].text;
    auto line = keyLine(text);
    std::string_view v = std::string_view(text).substr(line->valueBegin, line->valueEnd - line->valueBegin);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

std::string IniText::lineEnd() const {
    for (const auto& line : m_lines) {
        if (!line.end.empty()) return line.end;
    }
    return "\r\n";  // a new file gets the line ends Windows writes
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string end = lineEnd();
    std::string entry = std::string(key) + "=" + std::string(value);
    std::size_t s = findSection(section);
    if (s == std::string::npos) {
        if (!m_lines.empty()) {
            if (m_lines.back().end.empty()) m_lines.back().end = end;
            if (!m_lines.back().text.empty()) m_lines.push_back({"", end});
        }
        m_lines.push_back({"[" + std::string(section) + "]", end});
        m_lines.push_back({entry, end});
        return;
    }
    if (std::size_t k = findKey(s, key); k != std::string::npos) {
        std::string& text = m_lines[k].text;
        auto line = keyLine(text);
        text.replace(line->valueBegin, line->valueEnd - line->valueBegin, value);
        return;
    }
    // After the section's last entry (or its header), ahead of the blank lines and
    // comments that lead to the next section.
    std::size_t after = s;
    for (std::size_t i = s + 1; i < m_lines.size() && !sectionName(m_lines[i].text); ++i) {
        if (keyLine(m_lines[i].text)) after = i;
    }
    if (m_lines[after].end.empty()) m_lines[after].end = end;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, Line{entry, end});
}

std::string IniText::bytes() const {
    std::string out;
    for (const auto& line : m_lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

}  // namespace host
