// Code page 932 text over any bytes: conversion to UTF-8 and back gives the same text
// whenever both directions succeed, and the byte-string routines keep to the string and
// agree with each other on where its double-byte characters are.
#include "fuzz/fuzz_host.h"
#include "platform/win/text/cp932.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

void roundTrips(const std::string& bytes) {
    if (auto utf8 = text::cp932ToUtf8(bytes)) {
        if (auto back = text::utf8ToCp932(*utf8)) {
            fuzz::require(text::cp932ToUtf8(*back) == utf8, "text converted to UTF-8 and back reads the same");
        }
    }
    if (auto cp932 = text::utf8ToCp932(bytes)) {
        fuzz::require(text::cp932ToUtf8(*cp932) == bytes, "UTF-8 converted to code page 932 converts back");
    }
}

// A zero-terminated copy in a buffer of exactly its size, so that any step past the zero is seen.
std::unique_ptr<char[]> exactCopy(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

void byteStrings(const std::string& text, const std::string& other) {
    auto s = exactCopy(text);
    std::size_t length = std::strlen(s.get());
    std::size_t steps = 0;
    for (LPCSTR p = s.get(); *p != '\0'; p = AnsiNext(p)) ++steps;
    fuzz::require(steps <= length, "AnsiNext stays within the string");

    auto upper = exactCopy(s.get());
    AnsiUpper(upper.get());
    fuzz::require(std::strlen(upper.get()) == length, "AnsiUpper keeps the length");
    fuzz::require(lstrcmpi(upper.get(), s.get()) == 0, "a string upper-cased compares equal without case");
    fuzz::require(lstrcmpi(s.get(), s.get()) == 0, "a string compares equal to itself");

    auto o = exactCopy(other);
    int forward = lstrcmpi(s.get(), o.get());
    fuzz::require(forward == -lstrcmpi(o.get(), s.get()), "swapping the strings swaps the order");

    for (int max : {0, 1, 2, static_cast<int>(length), static_cast<int>(length) + 1}) {
        auto dest = std::make_unique<char[]>(static_cast<std::size_t>(max));
        lstrcpyn(dest.get(), s.get(), max);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    roundTrips(bytes);
    // The first half against the second, for the comparisons.
    byteStrings(bytes.substr(0, size / 2), bytes.substr(size / 2));
    return 0;
}
