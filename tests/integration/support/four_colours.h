// The wallpaper every integration case sets: a small bitmap of four coloured quarters, so a
// screenshot tells where it lies and whether it is turned or mirrored; and the checks of a
// screenshot against the two placements Windows 3.1 knows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/gdi/picture.h"

namespace test {

// width × height pixels (64 × 48 unless told): red top-left, green top-right, blue
// bottom-left, yellow bottom-right; an odd size shows whether a desktop rounds its centre.
gdi::Picture fourColours(int width = 64, int height = 48);
// The picture as the bytes of a 24-bit .BMP file.
std::string bitmapFile(const gdi::Picture& picture);

// A part of the screen: a monitor, or something of the desktop's own over the wallpaper (a
// panel), which is not checked.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Empty when the monitor (the whole screen when it is empty) shows the picture at its own
// size with its top-left corner at ((monitor - picture) / 2) of it, and the pixels around it
// differ from the picture's edge (so a shift by one pixel shows) and, when a colour is given
// (0xRRGGBB), are that colour; else what is wrong, with the first pixel that is.
std::string centredMismatch(const gdi::Picture& screen, const gdi::Picture& picture, Rect monitor = {},
                            std::optional<std::uint32_t> colour = std::nullopt);
// Empty when every pixel of the monitor (outside the covered parts) is the picture's pixel
// at (x mod width, y mod height) counted from the monitor's top-left corner.
std::string tiledMismatch(const gdi::Picture& screen, const gdi::Picture& picture, Rect monitor = {},
                          const std::vector<Rect>& covered = {});

// A screenshot a desktop's own tool wrote (a PNG file); empty when it cannot be read.
gdi::Picture loadScreenshot(const std::string& path);
// Writes the screenshot as a PNG file; false when it could not.
bool savePng(const gdi::Picture& screen, const std::string& path);

}  // namespace test
