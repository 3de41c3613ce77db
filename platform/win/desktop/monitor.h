// The monitors of a desktop as its software reports them: each one's name and its place on
// the whole desktop, in pixels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A monitor's place on the desktop, in pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Monitor {
    std::string name;  // "HDMI-1", "eDP-1", ...
    Area area;         // at (0, 0) where the desktop does not say where the monitor lies
    bool primary = false;
};

// Where the desktop's monitors lie on the picture a composed desktop covers, in its pixels;
// nullopt when that cannot be told.
using MonitorLayout = std::function<std::optional<std::vector<Area>>()>;

// A monitor that a desktop reports by its name and its mode: it shows the mode's size, on
// its side when it is turned by a quarter. Nullopt without a name or with an empty mode.
std::optional<Monitor> monitorShowingMode(std::string name, int modeWidth, int modeHeight, bool turnedByAQuarter);

}  // namespace desktop
