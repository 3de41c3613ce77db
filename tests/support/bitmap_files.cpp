#include "tests/support/bitmap_files.h"

namespace test {

std::string le16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

std::string numberedBitmap(int i) { return bitmapFile24(1, 1, {static_cast<std::uint32_t>(i)}); }

std::string bitmapFile(const BitmapLayout& layout) {
    std::string header;
    if (layout.core) {
        header = le32(12) + le16(layout.width) + le16(layout.height) + le16(layout.planes) + le16(layout.bitCount);
    } else {
        header = le32(layout.headerSize) + le32(layout.width) + le32(layout.height) + le16(layout.planes) +
                 le16(layout.bitCount) + le32(layout.compression) + le32(static_cast<std::uint32_t>(layout.bits.size())) +
                 le32(2835) + le32(2835) + le32(layout.coloursUsed) + le32(0);
        header.resize(layout.headerSize >= 40 ? layout.headerSize : header.size(), '\0');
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
    std::string gap(bitsOffset > offset ? bitsOffset - offset : 0, '\0');
    std::string body = header + palette + gap + layout.bits;
    return "BM" + le32(static_cast<std::uint32_t>(14 + body.size())) + le32(0) + le32(bitsOffset) + body;
}

std::vector<std::uint32_t> tellingPixels(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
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
        layout.bits += std::string("\0\0", 2);
    }
    layout.bits += std::string("\0\1", 2);
    return bitmapFile(layout);
}

}  // namespace test
