// A bare X server, or a window manager that draws no desktop: Velmora draws the wallpaper
// into the root window's background pixmap itself and publishes it as root setters do.
#pragma once

#include <string>

#include "platform/win/desktop/desktop.h"

namespace desktop {

class X11RootDesktop final : public Desktop {
public:
    // displayName as for XOpenDisplay; empty for $DISPLAY.
    explicit X11RootDesktop(std::string displayName = {});
    // Every screen gets the desktop picture at its size: centred on each monitor over the
    // desktop colour, or tiled from the top-left corner.
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    std::string m_displayName;
};

}  // namespace desktop
