// KDE Plasma 5 and 6: the shell's scripting interface over D-Bus sets the image wallpaper
// of every desktop. Plasma lays its tiles out from the middle of the screen, where Windows
// starts them at the top-left corner, so a tiled wallpaper goes to each desktop as the
// desktop composed at its screen's size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/session_bus.h"

namespace desktop {

// A picture made for screens of one size, as a file:// URI.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::string uri;
};

// The script whose answer lists the size of each desktop's screen.
std::string plasmaScreenSizesScript();
// The distinct screen sizes in that answer, in order; sizes it cannot read are left out.
std::vector<ScreenPicture> parsePlasmaScreenSizes(const std::string& answer);

// The script that gives every desktop the picture (a file:// URI) in the image plugin's fill
// mode; a desktop whose screen has the size of one of the pictures made for screens gets
// that one instead.
std::string plasmaWallpaperScript(const std::string& uri, Placement placement,
                                  const std::vector<ScreenPicture>& forScreens = {});

class KdeDesktop final : public Desktop {
public:
    KdeDesktop(std::unique_ptr<SessionBus> bus, PictureStore store);
    // False also when the shell refuses the script, as it does while its widgets are locked.
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    BusReply evaluate(const std::string& script);

    std::unique_ptr<SessionBus> m_bus;
    PictureStore m_store;
};

}  // namespace desktop
