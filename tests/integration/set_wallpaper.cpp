// Velmora's wallpaper call as a program of its own, for the integration suite: writes
// TileWallPaper to WIN.INI and sets the bitmap through SystemParametersInfo, just as each
// change of the program does, in the environment of the desktop session it runs in.
//   velmora_set_wallpaper C:\PATH\TO.BMP 0|1     (0 centres, 1 tiles; exit 0 when TRUE)
#include <QCoreApplication>
#include <cstdio>

#include "platform/win/kernel/profile.h"
#include "platform/win/user/wallpaper.h"

int main(int argc, char** argv) {
    // The backends' D-Bus connection wants an application object.
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DRIVE-LETTER-PATH 0|1\n", argv[0]);
        return 2;
    }
    WriteProfileString("Desktop", "TileWallPaper", argv[2]);
    return SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, argv[1], 0) ? 0 : 1;
}
