#include "platform/win/desktop/compose.h"

#include <algorithm>

namespace host {
namespace {

bool usable(const Picture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() == std::size_t(picture.width) * std::size_t(picture.height);
}

void drawCentred(Picture& desktop, const Picture& picture, const Area& monitor) {
    // Windows 3.1 centres with (screen - bitmap) / 2, truncated: a larger bitmap loses the
    // same number of pixels on each side, give or take one.
    const int left = monitor.x + (monitor.width - picture.width) / 2;
    const int top = monitor.y + (monitor.height - picture.height) / 2;
    const int x0 = std::max({left, monitor.x, 0});
    const int x1 = std::min({left + picture.width, monitor.x + monitor.width, desktop.width});
    const int y0 = std::max({top, monitor.y, 0});
    const int y1 = std::min({top + picture.height, monitor.y + monitor.height, desktop.height});
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        const auto* from = picture.pixels.data() + std::size_t(y - top) * picture.width + (x0 - left);
        std::copy(from, from + (x1 - x0), desktop.pixels.begin() + std::size_t(y) * desktop.width + x0);
    }
}

void drawTiled(Picture& desktop, const Picture& picture) {
    for (int y = 0; y < desktop.height; ++y) {
        const auto* row = picture.pixels.data() + std::size_t(y % picture.height) * picture.width;
        auto out = desktop.pixels.begin() + std::size_t(y) * desktop.width;
        for (int x = 0; x < desktop.width; x += picture.width) {
            const int count = std::min(picture.width, desktop.width - x);
            std::copy(row, row + count, out + x);
        }
    }
}

}  // namespace

Picture composeDesktop(const Picture& picture, Placement placement, int width, int height,
                       const std::vector<Area>& monitors) {
    Picture desktop;
    if (width <= 0 || height <= 0) return desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.pixels.assign(std::size_t(width) * std::size_t(height), kDesktopColour);
    if (!usable(picture)) return desktop;
    if (placement == Placement::Tiled) {
        drawTiled(desktop, picture);
    } else if (monitors.empty()) {
        drawCentred(desktop, picture, Area{0, 0, width, height});
    } else {
        for (const auto& monitor : monitors) drawCentred(desktop, picture, monitor);
    }
    return desktop;
}

}  // namespace host
