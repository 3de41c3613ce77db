// Draws a wallpaper the way Windows 3.1 draws its desktop, on each monitor as on a screen of
// its own: centred at its own size on the desktop colour, or tiled from its top-left corner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/monitor.h"

namespace desktop {

// The desktop colour of Windows 3.1's default scheme (192, 192, 192), around a centred wallpaper.
inline constexpr std::uint32_t kDesktopColour = 0xFFC0C0C0;

// The colour in a desktop's setting written "#rrggbb" (bare, as a settings file holds it, or
// quoted, as gsettings prints it), as 0xFFRRGGBB.
std::optional<std::uint32_t> parseColourSetting(const std::string& value);

// The desktop of width × height pixels with the picture on it, drawn a row at a time into a
// destination that takes rows (an image sent to the X server in strips, a PNG file), so that
// no picture of the whole desktop need exist. It refers to the picture, which must outlive it.
class DesktopRows {
public:
    DesktopRows(const gdi::Picture& picture, Placement placement, int width, int height, std::vector<Area> monitors = {},
                std::uint32_t colour = kDesktopColour);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Row y (0 at the top, below height()) into out, width() pixels 0xFFRRGGBB, read from the
    // picture as it is drawn; false when the picture's rows cannot be had.
    bool draw(int y, std::uint32_t* out) const;

private:
    const gdi::Picture& m_picture;
    Placement m_placement;
    int m_width;
    int m_height;
    std::vector<Area> m_monitors;
    std::uint32_t m_colour;
    bool m_usable;
    bool m_wholeDesktop;  // one monitor covering every pixel
};

// The size of the picture that spans the monitors: to the right and lower edges of the
// farthest of them.
Area spannedSize(const std::vector<Area>& monitors);

// The desktop of width × height pixels with the picture on it, on each monitor (no monitors:
// the whole desktop is one) as Windows shows it on a screen of that size: centred and clipped
// to the monitor, or tiled from the monitor's top-left corner. The colour (0xFFRRGGBB) lies
// around a centred picture and wherever no monitor shows. No pixels when the picture's rows
// cannot be had.
gdi::Picture composeDesktop(const gdi::Picture& picture, Placement placement, int width, int height,
                       const std::vector<Area>& monitors = {}, std::uint32_t colour = kDesktopColour);

}  // namespace desktop
