// The desktop of a machine without a display: Windows 3.1's desktop drawn at the screen's
// size and kept as desktop.png in Velmora's cache folder.
#include "platform/win/desktop/desktop.h"

#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/png_file.h"
#include "platform/win/kernel/system_folders.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace desktop {
namespace {

// The primary screen's size in device pixels; 1024 × 768 when there is no screen to ask.
QSize screenSize() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr) {
        return screen->size() * screen->devicePixelRatio();
    }
    return QSize(1024, 768);
}

class PictureFileDesktop final : public Desktop {
public:
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override {
        if (!picture.usable()) return false;
        const QSize size = screenSize();
        // Drawn a row at a time into the file: the decoded bitmap is the change's only picture.
        return writePng(kernel::cacheDirectory() + "/desktop.png", DesktopRows(picture, placement, size.width(), size.height()));
    }
};

}  // namespace

std::unique_ptr<Desktop> makePictureFileDesktop() { return std::make_unique<PictureFileDesktop>(); }

}  // namespace desktop
