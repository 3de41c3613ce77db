// Reads a bitmap file into the pixels the desktop shows: every device-independent bitmap
// today's Windows reads. That is 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE4,
// RLE8 or with bit-field masks at 16 and 32 bits; the OS/2 1.x header, that of Windows 3.x
// and the longer later ones (V4, V5); bottom-up, or top-down when uncompressed. Alpha is
// not read: the desktop has none. Anything else, or a file cut short or inconsistent, is
// not a bitmap.
#pragma once

#include "platform/win/gdi/picture.h"

#include <optional>
#include <string>

namespace gdi {

// The picture in the host file, read from the file as it is drawn (its source), or nullopt
// when the file is missing or not such a bitmap; the file is checked to hold every row
// first, so only a file that changes meanwhile fails later. A picture wider or taller than
// 32767 pixels (the reach of 16-bit GDI) or of more than 64 M pixels is refused too.
std::optional<Picture> openBitmap(const std::string& hostPath);
// The same picture decoded whole, its pixels held.
std::optional<Picture> decodeBitmap(const std::string& hostPath);

}  // namespace gdi
