// The bytes of small bitmap files, made in the test: every header form, depth and
// compression Windows 3.x and OS/2 1.x know, with any field set wrong on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

std::string le16(std::uint32_t value);
std::string le32(std::uint32_t value);

struct BitmapLayout {
    std::int32_t width = 1;
    std::int32_t height = 1;                // negative: top-down (information header only)
    std::uint32_t bitCount = 24;
    std::uint32_t compression = 0;          // 0 none, 1 RLE8, 2 RLE4
    std::uint32_t planes = 1;
    bool core = false;                      // the OS/2 1.x header with RGB triples
    std::uint32_t headerSize = 40;          // of the information header; 12 for core
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> palette;     // 0xRRGGBB
    std::string bits;                       // as they stand in the file
    std::optional<std::uint32_t> bitsOffset;  // default: just after the palette
};

std::string bitmapFile(const BitmapLayout& layout);

// Pixels that tell where they are (red x, green y, blue the high bits of x), top row first.
std::vector<std::uint32_t> tellingPixels(int width, int height);

// A 24-bit bitmap of the pixels (0xRRGGBB or 0xFFRRGGBB), given top row first.
std::string bitmapFile24(int width, int height, const std::vector<std::uint32_t>& topDownPixels);

// An 8-bit RLE8 bitmap whose rows are runs of 16 pixels (grey (x + y) & 0xFF), as a painting
// program would write one.
std::string runLengthBitmap(int width, int height);

// Bitmap number i (0 to 0xFFFFFF): one pixel of colour i, so that a recording desktop tells
// which file it was given (RecordingDesktop::appliedNumbers).
std::string numberedBitmap(int i);

}  // namespace test
