// The bitmap decoder over any file: a picture comes back only with the size its header
// gave, within the limits of 16-bit GDI, and with a pixel for every place.
#include "fuzz/fuzz_host.h"
#include "platform/win/gdi/bitmap.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = fuzz::writeInput("home/FUZZ.BMP", data, size);
    auto picture = gdi::decodeBitmap(path);
    if (!picture) return 0;
    fuzz::require(picture->width > 0 && picture->width <= 32767 && picture->height > 0 && picture->height <= 32767,
                  "a picture is between 1 and 32767 pixels each way");
    fuzz::require(picture->pixels.size() == static_cast<std::size_t>(picture->width) * picture->height,
                  "a picture has one pixel for every place");
    return 0;
}
