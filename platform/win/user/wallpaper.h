// SystemParametersInfo, for the one system parameter Velmora sets: the desktop wallpaper.
#pragma once

#include "platform/win/win_types.h"

// System parameters.
constexpr UINT SPI_SETDESKWALLPAPER = 20;
constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
constexpr UINT SPIF_SENDWININICHANGE = 0x0002;

// SPI_SETDESKWALLPAPER with pvParam the drive-letter path of a bitmap: the desktop shows
// the bitmap at once, tiled when TileWallPaper in [Desktop] of WIN.INI is nonzero at that
// moment and centred otherwise. A path that is missing or names no bitmap, and a desktop
// that refuses it, give FALSE with the desktop as it was; so does any other action.
// fWinIni is not acted on: the wallpaper is never recorded in WIN.INI.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
