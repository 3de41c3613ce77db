// KDE Plasma 5 and 6: the shell's scripting interface over D-Bus sets the image wallpaper
// of every desktop.
#pragma once

#include <memory>
#include <string>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/session_bus.h"

namespace host {

// The script that gives every desktop the picture (a file:// URI) in the image plugin's fill mode.
std::string plasmaWallpaperScript(const std::string& uri, Placement placement);

class KdeDesktop final : public Desktop {
public:
    KdeDesktop(std::unique_ptr<SessionBus> bus, PictureStore store);
    // False also when the shell refuses the script, as it does while its widgets are locked.
    bool setWallpaper(const Picture& picture, Placement placement) override;

private:
    std::unique_ptr<SessionBus> m_bus;
    PictureStore m_store;
};

}  // namespace host
