// PNG files of the pictures handed to desktops, written at the fastest setting that keeps
// them lossless: rows unfiltered, in deflate's stored blocks. A desktop reads such a file
// at least as fast as a compressed one, and writing it costs little more than a copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/desktop/compose.h"
#include "platform/win/gdi/picture.h"

namespace desktop {

// Draws row y (0 at the top) of a picture into out, 0xFFRRGGBB pixels; false when it cannot.
using RowDrawer = std::function<bool(int y, std::uint32_t* out)>;

// Writes the width × height picture that drawRow draws, a row at a time, as the PNG at
// path, which only the user may change: beside it first, then renamed over whatever has the
// name (a link there is replaced, never followed), so that a reader never sees half a
// picture. False, with nothing left behind, when it could not be written.
bool writePng(const std::string& path, int width, int height, const RowDrawer& drawRow);
// The same for a whole picture (false for one without pixels), and for a desktop.
bool writePng(const std::string& path, const gdi::Picture& picture);
bool writePng(const std::string& path, const DesktopRows& desktop);

}  // namespace desktop
