/*
 * Asks RandR for the monitors of a display and offers them as full records, as names or as areas.
 * The two shorter forms open a display connection of their own, copy what they need and close it
 * again, while the full form works on the caller's connection and leaves it open.
 */
#include "platform/win/desktop/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace desktop {

std::vector<Monitor> x11Monitors(Display* display, unsigned long root) {
    std::vector<Monitor> monitors;
    // The version is compared as major * 100 + minor: 1.4 gives 104 and is refused, 1.5 gives 105
    // and passes.
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Monitors came with RandR 1.5.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105)
        return monitors;
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display, root, True, &count);
    if (!found) return monitors;
    for (int i = 0; i < count; ++i) {
        Monitor monitor;
        // Xlib allocates the name, so it is copied and freed here; without one the monitor stays
        // in the list with its name unset.
        if (char* name = XGetAtomName(display, found[i].name)) {
            monitor.name = name;
            XFree(name);
        }
        monitor.area = Area{found[i].x, found[i].y, found[i].width, found[i].height};
        monitor.primary = found[i].primary != 0;
        if (monitor.area.width > 0 && monitor.area.height > 0) monitors.push_back(std::move(monitor));
    }
    XRRFreeMonitors(found);
    return monitors;
}

std::vector<std::string> x11MonitorNames() {
    std::vector<std::string> names;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return names;
    for (const auto& monitor : x11Monitors(display, DefaultRootWindow(display))) names.push_back(monitor.name);
    XCloseDisplay(display);
    return names;
}

std::optional<std::vector<Area>> x11MonitorAreas() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    std::vector<Area> areas;
    for (const auto& monitor : x11Monitors(display, DefaultRootWindow(display))) areas.push_back(monitor.area);
    // Must come before the display is closed, as it reads the screen's size from it. A 1920 by
    // 1080 screen gives the one area {0, 0, 1920, 1080}, so a returned list is never empty.
    if (areas.empty()) areas.push_back(Area{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))});
    XCloseDisplay(display);
    return areas;
}

}  // namespace desktop
