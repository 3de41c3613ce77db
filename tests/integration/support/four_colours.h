// The wallpaper every integration case sets: a small bitmap of four coloured quarters, so a
// screenshot tells where it lies and whether it is turned or mirrored; and the checks of a
// screenshot against the two placements Windows 3.1 knows.
#pragma once

#include <string>

#include "platform/win/gdi/picture.h"

namespace integration {

// 64 × 48 pixels: red top-left, green top-right, blue bottom-left, yellow bottom-right.
gdi::Picture fourColours();
// The same as the bytes of a 24-bit .BMP file.
std::string fourColoursBitmap();

// A part of the screen a desktop covers with something of its own (a panel): not checked.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Empty when the screen shows the picture at its own size with its top-left corner at
// ((screen - picture) / 2), and the pixels around it differ from the picture's edge (so a
// shift by one pixel shows); else what is wrong, with the first pixel that is.
std::string centredMismatch(const gdi::Picture& screen, const gdi::Picture& picture);
// Empty when every pixel of the screen (outside the covered parts) is the picture's pixel
// at (x mod width, y mod height): tiles from the screen's top-left corner.
std::string tiledMismatch(const gdi::Picture& screen, const gdi::Picture& picture, const std::vector<Rect>& covered = {});

// Writes the screenshot as a PNG file; false when it could not.
bool savePng(const gdi::Picture& screen, const std::string& path);

}  // namespace integration
