#include "platform/win/user/wallpaper.h"

#include "platform/win/desktop/desktop.h"
#include "platform/win/gdi/bitmap.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/profile.h"

#include <cstdint>

BOOL SystemParametersInfo(UINT uiAction, UINT, PVOID pvParam, UINT) {
    auto* path = static_cast<LPCSTR>(pvParam);
    if (uiAction != SPI_SETDESKWALLPAPER || path == nullptr) return FALSE;
    std::optional<std::string> hostPath = kernel::dosToHostPath(path);
    if (!hostPath) return FALSE;
    // The desktop reads the bitmap's rows from the file as it draws them.
    std::optional<gdi::Picture> picture = gdi::openBitmap(*hostPath);
    if (!picture) return FALSE;
    // Windows 3.1 reads the value into a 16-bit int, so only its low word counts.
    auto tile = static_cast<std::int16_t>(GetProfileInt("Desktop", "TileWallPaper", 0));
    desktop::Placement placement = tile != 0 ? desktop::Placement::Tiled : desktop::Placement::Centred;
    return desktop::currentDesktop().setWallpaper(*picture, placement) ? TRUE : FALSE;
}
