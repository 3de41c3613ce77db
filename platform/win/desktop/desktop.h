// The desktop that receives wallpapers: the seam between the wallpaper call and the
// user's real desktop (or a recording one in tests).
#pragma once

#include "platform/win/gdi/picture.h"

#include <memory>

namespace desktop {

// How Windows 3.1 places a wallpaper: centred at its own size, or tiled from the top-left.
enum class Placement { Centred, Tiled };

class Desktop {
public:
    virtual ~Desktop() = default;
    // Makes the picture the desktop wallpaper at once; false when the desktop failed.
    virtual bool setWallpaper(const gdi::Picture& picture, Placement placement) = 0;
};

// The desktop of this session, chosen at first use by makeSessionDesktop().
Desktop& currentDesktop();
// Tests put a recording desktop here; nullptr goes back to the session's own.
void setDesktopForTesting(std::unique_ptr<Desktop> desktop);

// Chooses the backend of the running desktop session; the picture file where none fits.
std::unique_ptr<Desktop> makeSessionDesktop();
// The desktop of a machine without a display: the picture composed at the screen's size,
// as Windows 3.1 draws it, written to desktop.png in Velmora's cache folder.
std::unique_ptr<Desktop> makePictureFileDesktop();

}  // namespace desktop
