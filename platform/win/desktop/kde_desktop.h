// KDE Plasma 5 and 6: the shell's scripting interface over D-Bus sets the image wallpaper
// of every desktop. Plasma lays its tiles out from the middle of the screen, rounds an odd
// centred picture its own way, and under Qt's display scaling enlarges and smooths a picture
// shown centred or tiled. So each desktop gets the desktop composed as Windows shows it on a
// screen of its size in device pixels, in the colour the user set for the image wallpaper,
// in the fill mode that shows a picture of the screen's size pixel for pixel at any scale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/monitor.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/session_bus.h"

namespace desktop {

// The image wallpaper's colour where the user has set none: black.
inline constexpr std::uint32_t kPlasmaDefaultColour = 0xFF000000;

// One desktop of the shell: its containment id, where its screen lies in the shell's own
// (scaled) pixels, empty for a desktop on no screen, and the image wallpaper's colour.
struct PlasmaDesktop {
    int id = 0;
    Area screen;
    std::uint32_t colour = kPlasmaDefaultColour;
};

// The script whose answer lists every desktop so.
std::string plasmaDesktopsScript();
// The desktops in that answer; entries it cannot read are left out.
std::vector<PlasmaDesktop> parsePlasmaDesktops(const std::string& answer);
// A colour entry as KDE writes it ("51,102,204", with ",alpha" or not) or as a script may
// ("#3366cc"), as 0xFFRRGGBB; nullopt when it is neither.
std::optional<std::uint32_t> parsePlasmaColour(const std::string& entry);

// A picture made for one desktop, as a file:// URI.
struct DesktopPicture {
    int id = 0;
    std::string uri;
};

// The script that gives each desktop named in `composed` its picture, to be shown at the
// screen's size, and every other desktop (one that came after the desktops were listed) the
// picture itself (a file:// URI) in the image plugin's fill mode for the placement.
std::string plasmaWallpaperScript(const std::string& uri, Placement placement,
                                  const std::vector<DesktopPicture>& composed = {});

// Where the display's monitors lie, each at its corner as Plasma places its screen there
// and at its size in device pixels; nullopt when that cannot be told.
using DeviceMonitors = std::function<std::optional<std::vector<Area>>()>;

// The screen in device pixels: the monitor at the screen's top-left corner (Qt's scaling
// keeps a screen's corner where the display has it and divides its size), or the screen
// itself when there is none.
Area devicePixels(const Area& screen, const std::vector<Area>& monitors);

class KdeDesktop final : public Desktop {
public:
    KdeDesktop(std::unique_ptr<SessionBus> bus, PictureStore store, DeviceMonitors monitors = {});
    // False also when the shell refuses the script, as it does while its widgets are locked.
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    BusReply evaluate(const std::string& script);

    std::unique_ptr<SessionBus> m_bus;
    PictureStore m_store;
    DeviceMonitors m_monitors;
};

}  // namespace desktop
