// The text of a Windows initialization file: "[section]" lines, each followed by
// "key=value" lines, with comments (";") and anything else kept as it stands. Lookups
// follow Windows: names without case, blanks around names and values ignored, the first
// section and the first key of a name win. The text is read where it lies, line by line:
// nothing beside its bytes is built, so a lookup costs no memory of its own and a change
// at most one more copy of the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kernel {

// The value of a key, without its surrounding blanks and without one pair of enclosing
// quotes (single or double), as Windows returns it; nullopt when missing.
std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key);

class IniText {
public:
    explicit IniText(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::optional<std::string> value(std::string_view section, std::string_view key) const {
        return iniValue(m_bytes, section, key);
    }
    // Sets a key. An existing key gets the new value in place of the old one, with its
    // name, spacing and line end as they were; a missing key is added at the end of its
    // section, a missing section at the end of the text. Nothing else changes. False when
    // the text already held exactly that.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // The whole text as it would be written.
    const std::string& bytes() const { return m_bytes; }

private:
    // Puts `inserted` in place of `length` bytes at `at`, in one new copy of the text.
    void splice(std::size_t at, std::size_t length, std::string_view inserted);

    std::string m_bytes;
};

}  // namespace kernel
