#include "platform/win/desktop/compose.h"

#include <algorithm>
#include <regex>

namespace desktop {

std::optional<std::uint32_t> parseColourSetting(const std::string& value) {
    static const std::regex colour("\\s*'?#([0-9A-Fa-f]{6})'?\\s*");
    std::smatch match;
    if (!std::regex_match(value, match, colour)) return std::nullopt;
    return 0xFF000000u | std::uint32_t(std::stoul(match[1].str(), nullptr, 16));
}

Area spannedSize(const std::vector<Area>& monitors) {
    Area size;
    for (const Area& monitor : monitors) {
        size.width = std::max(size.width, monitor.x + monitor.width);
        size.height = std::max(size.height, monitor.y + monitor.height);
    }
    return size;
}

DesktopRows::DesktopRows(const gdi::Picture& picture, Placement placement, int width, int height,
                         std::vector<Area> monitors, std::uint32_t colour)
    : m_picture(picture), m_placement(placement), m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_monitors(std::move(monitors)), m_colour(colour), m_usable(picture.usable()) {
    if (m_monitors.empty()) m_monitors.push_back(Area{0, 0, m_width, m_height});
    const Area& first = m_monitors.front();
    m_wholeDesktop = m_monitors.size() == 1 && first.x <= 0 && first.y <= 0 && first.x + first.width >= m_width &&
                     first.y + first.height >= m_height;
}

bool DesktopRows::draw(int y, std::uint32_t* out) const {
    // Tiles over the whole desktop leave none of the colour to show.
    if (!m_usable || m_placement != Placement::Tiled || !m_wholeDesktop) std::fill(out, out + m_width, m_colour);
    if (!m_usable) return true;
    for (const auto& monitor : m_monitors) {
        if (y < monitor.y || y >= monitor.y + monitor.height) continue;
        if (m_placement == Placement::Tiled) {
            // Each monitor is a screen of its own: its tiles start at its own top-left corner.
            const int row = (y - monitor.y) % m_picture.height;
            const int end = std::min(monitor.x + monitor.width, m_width);
            for (int x = std::max(monitor.x, 0); x < end;) {
                const int column = (x - monitor.x) % m_picture.width;
                const int count = std::min(m_picture.width - column, end - x);
                if (!m_picture.readRow(row, column, count, out + x)) return false;
                x += count;
            }
            continue;
        }
        // Windows 3.1 centres with (screen - bitmap) / 2, truncated: a larger bitmap loses the
        // same number of pixels on each side, give or take one.
        const int top = monitor.y + (monitor.height - m_picture.height) / 2;
        if (y < top || y >= top + m_picture.height) continue;
        const int left = monitor.x + (monitor.width - m_picture.width) / 2;
        const int x0 = std::max({left, monitor.x, 0});
        const int x1 = std::min({left + m_picture.width, monitor.x + monitor.width, m_width});
        if (x0 < x1 && !m_picture.readRow(y - top, x0 - left, x1 - x0, out + x0)) return false;
    }
    return true;
}

gdi::Picture composeDesktop(const gdi::Picture& picture, Placement placement, int width, int height,
                       const std::vector<Area>& monitors, std::uint32_t colour) {
    gdi::Picture desktop;
    if (width <= 0 || height <= 0) return desktop;
    const DesktopRows rows(picture, placement, width, height, monitors, colour);
    desktop.width = width;
    desktop.height = height;
    desktop.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        if (!rows.draw(y, desktop.pixels.data() + std::size_t(y) * width)) return gdi::Picture{};
    }
    return desktop;
}

}  // namespace desktop
