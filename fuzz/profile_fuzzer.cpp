// The profile reader and writer over any file: reads never overrun the caller's buffer, and
// a write of a key changes nothing in the file but that key's entry (its value, or a new
// line, or a new section at the end) and reads back as the value written.
//
// An input is three lines, the section, the key and the value, followed by the file.
#include "fuzz/fuzz_host.h"
#include "platform/win/text/cp932.h"
#include "platform/win/kernel/profile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr const char* kProfile = "FUZZ.INI";

// The next line, up to its first zero byte: the part a zero-terminated argument passes on.
std::string takeLine(std::string_view& rest) {
    std::size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line.c_str();
}

std::string fileBytes(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out.append(chunk, n);
        std::fclose(f);
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// No lead byte left without its trail byte at the end.
bool wholeCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && ++i == text.size()) return false;
    }
    return true;
}

// A name Windows can look up again: not empty, no blanks around it, and none of the bytes
// that end a name or make a line something other than an entry.
bool plainName(std::string_view name, std::string_view stops) {
    if (name.empty() || isBlank(name.front()) || isBlank(name.back())) return false;
    if (name.front() == ';' || name.front() == '[' || !wholeCharacters(name)) return false;
    return name.find_first_of(stops) == std::string_view::npos;
}

// A value that reads back as written: no blanks around it, no enclosing quotes, one line.
bool plainValue(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()))) return false;
    bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return !quoted;
}

// The one change a write may make: the bytes before and after it are the old file's, what
// it took out lies within one line, and what it put in is no more than a new section with
// the entry and its line ends.
bool onlyOneEntryChanged(const std::string& before, const std::string& after, std::size_t entrySize) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    std::string_view removed = std::string_view(before).substr(prefix, before.size() - prefix - suffix);
    return removed.find('\n') == std::string_view::npos && after.size() - prefix - suffix <= entrySize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string section = takeLine(rest);
    std::string key = takeLine(rest);
    std::string value = takeLine(rest);
    std::string path = fuzz::host().writeFile("config/velmora/" + std::string(kProfile), std::string(rest));
    std::string before(rest);

    // A buffer exactly as large as the caller says, so that any overrun is seen.
    DWORD bufSize = section.empty() ? 1 : static_cast<BYTE>(section[0]) % 64 + 1;
    auto buf = std::make_unique<char[]>(bufSize);
    DWORD copied = GetPrivateProfileString(section.c_str(), key.c_str(), "", buf.get(), bufSize, kProfile);
    fuzz::require(copied < bufSize && buf[copied] == '\0', "a read fits the buffer and ends with a zero");
    GetPrivateProfileInt(section.c_str(), key.c_str(), 0, kProfile);

    if (!WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), kProfile)) return 0;
    std::string after = fileBytes(path);
    // "[section]", "key=value", two line ends of two bytes and a blank line before the section.
    std::size_t entrySize = section.size() + key.size() + value.size() + 3 + 3 * 2 + 2;
    fuzz::require(onlyOneEntryChanged(before, after, entrySize), "a write keeps every other byte of the file");
    if (plainName(section, "]\r\n") && plainName(key, "=\r\n") && plainValue(value)) {
        std::string back(value.size() + 2, '\0');
        GetPrivateProfileString(section.c_str(), key.c_str(), "", back.data(), static_cast<DWORD>(back.size()), kProfile);
        fuzz::require(back.c_str() == value, "a written value reads back");
    }
    return 0;
}
