// The bytes of small bitmap files, made in the test: every header form, depth and
// compression Windows reads, with any field set wrong on purpose.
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
    std::uint32_t compression = 0;          // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t planes = 1;
    bool core = false;                      // the OS/2 1.x header with RGB triples
    std::uint32_t headerSize = 40;          // of the information header; 12 for core
    std::uint32_t coloursUsed = 0;
    // Red, green, blue and perhaps alpha: after a header of 40 bytes, inside a longer one.
    std::vector<std::uint32_t> masks;
    std::uint32_t colourSpace = 0;          // of a V4 or V5 header; a V5 one then renders for images
    std::vector<std::uint32_t> palette;     // 0xRRGGBB
    std::string bits;                       // as they stand in the file
    std::optional<std::uint32_t> bitsOffset;  // default: just after the palette
    std::optional<std::uint32_t> imageSize;   // default: the size of the bits
    std::optional<std::uint32_t> fileSize;    // default: the size of the file
};

constexpr std::uint32_t kSrgbColourSpace = 0x73524742;  // LCS_sRGB

std::string bitmapFile(const BitmapLayout& layout);

// Pixels that tell where they are (red x, green y, blue the high bits of x), top row first.
std::vector<std::uint32_t> tellingPixels(int width, int height);

// A 24-bit bitmap of the pixels (0xRRGGBB or 0xFFRRGGBB), given top row first.
std::string bitmapFile24(int width, int height, const std::vector<std::uint32_t>& topDownPixels);

// The rows of 16- or 32-bit pixels (0xAARRGGBB, top row first), each colour scaled to the
// width of its mask (red, green, blue, then perhaps alpha); bottom row first unless topDown.
std::string packedBits(int width, int height, const std::vector<std::uint32_t>& topDownPixels, std::uint32_t bitCount,
                       const std::vector<std::uint32_t>& masks, bool topDown = false);

// A 32-bit bitmap with alpha (pixels 0xAARRGGBB, top row first) as GIMP and ImageMagick
// write one: a V5 header in the sRGB colour space, bit fields with an alpha mask, bottom-up.
std::string alphaBitmap32(int width, int height, const std::vector<std::uint32_t>& topDownPixels);

// The eight colours with every channel off or full, which every form holds exactly: a
// picture 4 wide and 2 high, top row first.
std::vector<std::uint32_t> primaries();

struct BitmapForm {
    const char* name;
    std::string bytes;
};
// The primaries in each form of 16 and 32 bits: without bit fields, with them after Windows
// 3's header or inside a V4 one (top-down), and as GIMP writes them.
std::vector<BitmapForm> primariesInEachDeepForm();

// An 8-bit RLE8 bitmap whose rows are runs of 16 pixels (grey (x + y) & 0xFF), as a painting
// program would write one.
std::string runLengthBitmap(int width, int height);

// Bitmap number i (0 to 0xFFFFFF): one pixel of colour i, so that a recording desktop tells
// which file it was given (RecordingDesktop::appliedNumbers).
std::string numberedBitmap(int i);

}  // namespace test
