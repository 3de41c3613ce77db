/*
 * Builds bitmap files as byte strings, field by field and low byte first, so the result doesn't
 * depend on the host's byte order or struct padding. Callers fill a BitmapLayout whose bits are
 * already packed, ordered and padded, and bitmapFile puts headers, palette and gap before them.
 * packedBits makes such bits for 16 and 32 bits a pixel; bitmapFile24 and runLengthBitmap make
 * their own. Pixel vectors must hold at least width * height entries, as they are indexed
 * directly.
 */
#include "tests/support/bitmap_files.h"

#include <algorithm>
#include <bit>

namespace test {

std::string le16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

// The pixel's 3 bytes are padded to a row of 4, so the file is 14 + 40 + 4 = 58 bytes long; bits
// of i above the low 24 are dropped.
std::string numberedBitmap(int i) { return bitmapFile24(1, 1, {static_cast<std::uint32_t>(i)}); }

std::string bitmapFile(const BitmapLayout& layout) {
    std::string header;
    if (layout.core) {
        header = le32(12) + le16(layout.width) + le16(layout.height) + le16(layout.planes) + le16(layout.bitCount);
    } else {
        auto imageSize = layout.imageSize.value_or(static_cast<std::uint32_t>(layout.bits.size()));
        header = le32(layout.headerSize) + le32(layout.width) + le32(layout.height) + le16(layout.planes) +
                 le16(layout.bitCount) + le32(layout.compression) + le32(imageSize) + le32(2835) + le32(2835) +
                 le32(layout.coloursUsed) + le32(0);
        std::string masks;
        for (std::uint32_t mask : layout.masks) masks += le32(mask);
        // After a 40-byte header the masks are extra bytes that headerSize doesn't count, but they
        // are part of `header` here, so the offset below allows for them: three masks put the bits
        // at 14 + 40 + 12 = 66.
        if (layout.headerSize == 40) {
            header += masks;
        } else if (layout.headerSize > 40) {
            // Inside a longer header the masks fill 16 bytes, so three are followed by a zero
            // alpha mask; the min keeps the subtraction from wrapping when there are more than
            // four. That makes 56 bytes; the colour space and 48 zero bytes bring it to 108, the
            // intent to 112, and the resize to headerSize.
            header += masks + std::string(16 - std::min<std::size_t>(masks.size(), 16), '\0');
            if (layout.colourSpace != 0) header += le32(layout.colourSpace) + std::string(48, '\0');
            if (layout.colourSpace != 0 && layout.headerSize >= 124) header += le32(4);  // LCS_GM_IMAGES
            header.resize(layout.headerSize, '\0');
        }
    }
    std::string palette;
    for (std::uint32_t rgb : layout.palette) {
        palette += static_cast<char>(rgb & 0xFF);
        palette += static_cast<char>((rgb >> 8) & 0xFF);
        palette += static_cast<char>((rgb >> 16) & 0xFF);
        if (!layout.core) palette += '\0';
    }
    auto offset = static_cast<std::uint32_t>(14 + header.size() + palette.size());
    std::uint32_t bitsOffset = layout.bitsOffset.value_or(offset);
    // An offset beyond the natural one is reached with zero bytes; a smaller one moves nothing and
    // only changes what the file header says.
    std::string gap(bitsOffset > offset ? bitsOffset - offset : 0, '\0');
    std::string body = header + palette + gap + layout.bits;
    auto fileSize = layout.fileSize.value_or(static_cast<std::uint32_t>(14 + body.size()));
    return "BM" + le32(fileSize) + le32(0) + le32(bitsOffset) + body;
}

std::string packedBits(int width, int height, const std::vector<std::uint32_t>& topDownPixels, std::uint32_t bitCount,
                       const std::vector<std::uint32_t>& masks, bool topDown) {
    std::string bits;
    for (int r = 0; r < height; ++r) {
        int y = topDown ? r : height - 1 - r;
        std::string row;
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = topDownPixels[static_cast<std::size_t>(y) * width + x];
            const std::uint32_t channels[] = {argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24};
            std::uint32_t pixel = 0;
            // masks[i] goes with channels[i], so there may be at most four masks, and none may be
            // zero, since its shift would be 32.
            for (std::size_t i = 0; i < masks.size(); ++i) {
                int shift = std::countr_zero(masks[i]);
                std::uint64_t top = masks[i] >> shift;
                // Rounds to the nearest step of the mask: 128 in five bits is (128 * 31 + 127) /
                // 255 = 16. The 64-bit product doesn't overflow for wide masks.
                pixel |= static_cast<std::uint32_t>((channels[i] * top + 127) / 255 << shift);
            }
            row += bitCount == 16 ? le16(pixel) : le32(pixel);
        }
        row.resize((row.size() + 3) / 4 * 4, '\0');
        bits += row;
    }
    return bits;
}

std::string alphaBitmap32(int width, int height, const std::vector<std::uint32_t>& topDownPixels) {
    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = 32;
    layout.compression = 3;
    layout.headerSize = 124;
    layout.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    layout.colourSpace = kSrgbColourSpace;
    layout.bits = packedBits(width, height, topDownPixels, 32, layout.masks);
    return bitmapFile(layout);
}

std::vector<std::uint32_t> primaries() {
    return {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
}

std::vector<BitmapForm> primariesInEachDeepForm() {
    auto form = [](std::uint32_t bitCount, std::uint32_t compression, std::uint32_t headerSize,
                   std::vector<std::uint32_t> masks, bool topDown) {
        BitmapLayout layout;
        layout.width = 4;
        layout.height = topDown ? -2 : 2;
        layout.bitCount = bitCount;
        layout.compression = compression;
        layout.headerSize = headerSize;
        // Must come before the move below, which gives the masks away. The height is positive here
        // because only the header carries the sign. Without bit fields the masks serve the packing
        // alone and are not stored in the file.
        layout.bits = packedBits(4, 2, primaries(), bitCount, masks, topDown);
        if (compression == 3) layout.masks = std::move(masks);
        return bitmapFile(layout);
    };
    return {
        {"16 bits, 5-5-5", form(16, 0, 40, {0x7C00, 0x03E0, 0x001F}, false)},
        {"16 bits, 5-6-5 bit fields", form(16, 3, 40, {0xF800, 0x07E0, 0x001F}, false)},
        {"32 bits", form(32, 0, 40, {0xFF0000, 0x00FF00, 0x0000FF}, false)},
        {"32 bits, 10-10-10 bit fields in a V4 header, top-down",
         form(32, 3, 108, {0x3FF00000, 0x000FFC00, 0x000003FF}, true)},
        {"32 bits with alpha as GIMP writes them", alphaBitmap32(4, 2, primaries())},
    };
}

std::vector<std::uint32_t> tellingPixels(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For x = 300, y = 5 this gives 0xFF2C0501: 300 & 0xFF is 0x2C and 300 >> 8 is 1. Rows
            // 256 apart come out alike.
            pixels.push_back(0xFF000000 | static_cast<std::uint32_t>(x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8));
        }
    }
    return pixels;
}

std::string bitmapFile24(int width, int height, const std::vector<std::uint32_t>& topDownPixels) {
    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = topDownPixels[static_cast<std::size_t>(y) * width + x];
            row += static_cast<char>(rgb & 0xFF);
            row += static_cast<char>((rgb >> 8) & 0xFF);
            row += static_cast<char>((rgb >> 16) & 0xFF);
        }
        row.resize((row.size() + 3) / 4 * 4, '\0');
        layout.bits += row;
    }
    return bitmapFile(layout);
}

std::string runLengthBitmap(int width, int height) {
    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = 8;
    layout.compression = 1;
    for (std::uint32_t i = 0; i < 256; ++i) layout.palette.push_back(i * 0x010101);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 16) {
            layout.bits += static_cast<char>(16);
            layout.bits += static_cast<char>((x + y) & 0xFF);
        }
        // The pair 0 0 ends a row and 0 1 ends the bitmap. The explicit length is needed, as a
        // string made from the literal alone would stop at its first zero byte.
        layout.bits += std::string("\0\0", 2);
    }
    layout.bits += std::string("\0\1", 2);
    return bitmapFile(layout);
}

}  // namespace test
