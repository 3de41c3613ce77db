// Draws a wallpaper the way Windows 3.1 draws its desktop: centred at its own size on the
// desktop colour (on each monitor), or tiled from the top-left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/desktop/desktop.h"

namespace host {

// The desktop colour of Windows 3.1's default scheme (192, 192, 192), around a centred wallpaper.
inline constexpr std::uint32_t kDesktopColour = 0xFFC0C0C0;

// A monitor's place on the desktop, in pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The desktop of width × height pixels with the picture on it. Centred, it is centred on each
// monitor and clipped to it (no monitors: the whole desktop is one); tiled, the tiles start at
// the desktop's top-left corner and run across every monitor.
Picture composeDesktop(const Picture& picture, Placement placement, int width, int height,
                       const std::vector<Area>& monitors = {});

}  // namespace host
