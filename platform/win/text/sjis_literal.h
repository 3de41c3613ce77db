// Code page 932 text written as UTF-8 in the source: "エラー"_sj is the program's
// Shift-JIS byte string, converted while compiling. A character that code page 932
// cannot hold makes the program fail to compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sjis_detail {

struct Mapping {
    std::uint16_t codePoint;
    std::uint16_t sjis;  // one byte below 0x100, else lead byte << 8 | trail byte
};

inline constexpr Mapping kTable[] = {
#include "cp932_table.inc"
};

constexpr std::uint16_t lookup(std::uint32_t cp) {
    std::size_t lo = 0;
    std::size_t hi = std::size(kTable);
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (kTable[mid].codePoint < cp) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == std::size(kTable) || kTable[lo].codePoint != cp) {
        throw "character not in code page 932";  // reaching this fails the compilation
    }
    return kTable[lo].sjis;
}

template <std::size_t N>
struct Utf8Text {
    char bytes[N];
    consteval Utf8Text(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

// Decodes UTF-8 and calls put(byte) with the Shift-JIS bytes. (Not "emit": Qt defines that as a macro.)
template <std::size_t N, typename Sink>
constexpr void convert(const Utf8Text<N>& in, Sink put) {
    std::size_t i = 0;
    while (i + 1 < N) {
        auto b = static_cast<unsigned char>(in.bytes[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            throw "not in the basic plane";
        }
        for (int k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(in.bytes[i + k]) & 0x3F);
        }
        i += 1 + extra;
        if (cp < 0x80) {
            put(static_cast<char>(cp));
            continue;
        }
        std::uint16_t s = lookup(cp);
        if (s > 0xFF) put(static_cast<char>(s >> 8));
        put(static_cast<char>(s & 0xFF));
    }
}

template <std::size_t N>
constexpr std::size_t convertedSize(const Utf8Text<N>& in) {
    std::size_t n = 0;
    convert(in, [&n](char) { ++n; });
    return n;
}

template <Utf8Text S>
struct Converted {
    static constexpr std::size_t size = convertedSize(S);
    static constexpr std::array<char, size + 1> bytes = [] {
        std::array<char, size + 1> out{};
        std::size_t n = 0;
        convert(S, [&](char c) { out[n++] = c; });
        out[size] = '\0';
        return out;
    }();
};

}  // namespace sjis_detail

// A zero-terminated Shift-JIS string with static storage.
template <sjis_detail::Utf8Text S>
constexpr const char* operator""_sj() {
    return sjis_detail::Converted<S>::bytes.data();
}
