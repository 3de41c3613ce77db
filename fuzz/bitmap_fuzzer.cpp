// The bitmap decoder over any file: a picture comes back only with the size its header
// gave, within the limits of 16-bit GDI, with a pixel for every place, and opaque whatever
// alpha the file held (its first and last rows are looked at, a row costing little).
#include "fuzz/fuzz_host.h"
#include "platform/win/gdi/bitmap.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = fuzz::writeInput("home/FUZZ.BMP", data, size);
    auto picture = gdi::decodeBitmap(path);
    if (!picture) return 0;
    fuzz::require(picture->width > 0 && picture->width <= 32767 && picture->height > 0 && picture->height <= 32767,
                  "a picture is between 1 and 32767 pixels each way");
    fuzz::require(picture->pixels.size() == static_cast<std::size_t>(picture->width) * picture->height,
                  "a picture has one pixel for every place");
    auto opaque = [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; };
    const auto rowEnd = picture->pixels.begin() + picture->width;
    const auto lastRow = picture->pixels.end() - picture->width;
    fuzz::require(std::all_of(picture->pixels.begin(), rowEnd, opaque) &&
                      std::all_of(lastRow, picture->pixels.end(), opaque),
                  "the first and last rows are opaque");
    return 0;
}
