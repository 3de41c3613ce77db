#include "platform/win/kernel/short_name.h"

#include "platform/win/text/cp932.h"

#include <cstdint>
#include <cstring>

namespace kernel {
namespace {

constexpr std::size_t kStemBytes = 2;
constexpr std::size_t kExtensionBytes = 3;
constexpr int kChecksumLetters = 5;  // 25 bits

// Crockford's base 32: digits and letters without I, L, O and U, which are easily misread.
constexpr char kLetters[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The bytes of the UTF-8 sequence that starts at `i`, or 0 when none starts there.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                         : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = i + 1; k < i + length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// The ASCII characters FAT allowed in a short name besides letters and digits. The tilde
// is left out so that the one a short name has stands before its checksum.
bool isShortNameAscii(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$%&'()-@^_`{}", c) != nullptr);
}

// What code page 932 holds of a part of a name, in short-name characters, at most `max`
// bytes and never half a double-byte character. ASCII letters become upper case; what the
// code page lacks (and bytes that are no UTF-8) is left out.
std::string heldPart(std::string_view part, std::size_t max) {
    std::string out;
    std::size_t i = 0;
    while (i < part.size()) {
        std::size_t length = sequenceLength(part, i);
        if (length == 0) {
            ++i;
            continue;
        }
        std::string held;
        if (length == 1) {
            if (isShortNameAscii(part[i])) held = part[i] >= 'a' && part[i] <= 'z' ? char(part[i] - ('a' - 'A')) : part[i];
        } else if (auto converted = text::utf8ToCp932(part.substr(i, length))) {
            held = std::move(*converted);
        }
        if (out.size() + held.size() > max) break;
        out += held;
        i += length;
    }
    return out;
}

// FNV-1a, 64 bits: spreads names that differ in a single byte over all of its bits.
std::uint64_t checksum(std::string_view hostName, unsigned round) {
    std::uint64_t h = 0xCBF29CE484222325u;
    auto add = [&h](unsigned char byte) {
        h ^= byte;
        h *= 0x100000001B3u;
    };
    for (char c : hostName) add(static_cast<unsigned char>(c));
    if (round > 0) {
        add(0);  // no name's bytes go on this way: a round never repeats another name's round 0
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned char>(round >> shift));
    }
    return h ^ (h >> 32);
}

bool isChecksumLetter(char c) {
    char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
    return upper != '\0' && std::strchr(kLetters, upper) != nullptr;
}

}  // namespace

std::string shortNameOf(std::string_view hostName, unsigned round) {
    // Leading dots go, as Windows drops them; the extension follows the last dot left.
    std::string_view name = hostName.substr(std::min(hostName.find_first_not_of('.'), hostName.size()));
    std::size_t dot = name.rfind('.');
    std::string stem = heldPart(name.substr(0, dot), kStemBytes);
    std::string extension = dot == std::string_view::npos ? "" : heldPart(name.substr(dot + 1), kExtensionBytes);

    std::string out = stem.empty() ? "_" : stem;
    out += '~';
    std::uint64_t sum = checksum(hostName, round);
    for (int k = kChecksumLetters - 1; k >= 0; --k) out += kLetters[(sum >> (5 * k)) & 31];
    if (!extension.empty()) out += '.' + extension;
    return out;
}

bool hasShortNameForm(std::string_view name) {
    // The tilde stands after the stem's one or two bytes; a double-byte character of the
    // stem may have a trail byte of 0x7E, which is no tilde.
    if (name.size() < 2) return false;
    std::size_t tilde = IsDBCSLeadByte(static_cast<BYTE>(name[0])) || name[1] != '~' ? 2 : 1;
    if (tilde >= name.size() || name[tilde] != '~') return false;
    std::size_t end = tilde + 1 + kChecksumLetters;
    if (name.size() < end) return false;
    for (std::size_t k = tilde + 1; k < end; ++k) {
        if (!isChecksumLetter(name[k])) return false;
    }
    return name.size() == end || (name[end] == '.' && name.size() > end + 1 && name.size() <= end + 1 + kExtensionBytes);
}

}  // namespace kernel
