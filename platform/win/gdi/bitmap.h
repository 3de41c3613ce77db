// Reads a bitmap file into the pixels the desktop shows: every Windows 3.x and OS/2 1.x
// device-independent bitmap (1, 4, 8 and 24 bits per pixel, RLE4 and RLE8, bottom-up or
// top-down). Anything else, or a file cut short or inconsistent, is not a bitmap.
#pragma once

#include "platform/win/gdi/picture.h"

#include <optional>
#include <string>

namespace gdi {

// The picture in the host file, or nullopt when the file is missing or not such a bitmap.
// A picture wider or taller than 32767 pixels (the reach of 16-bit GDI) or of more than
// 64 M pixels is refused too, so that no file can exhaust the memory.
std::optional<Picture> decodeBitmap(const std::string& hostPath);

}  // namespace gdi
