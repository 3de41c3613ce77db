// The desktop of a machine without a display: Windows 3.1's desktop drawn at the screen's
// size and kept as desktop.png in Velmora's cache folder.
#include "platform/win/desktop/desktop.h"

#include "platform/win/desktop/compose.h"
#include "platform/win/kernel/host_dirs.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QScreen>

#include <cstring>

namespace host {
namespace {

// The primary screen's size in device pixels; 1024 × 768 when there is no screen to ask.
QSize screenSize() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr) {
        return screen->size() * screen->devicePixelRatio();
    }
    return QSize(1024, 768);
}

QImage toImage(const Picture& desktop) {
    QImage image(desktop.width, desktop.height, QImage::Format_RGB32);
    for (int y = 0; y < desktop.height; ++y) {
        std::memcpy(image.scanLine(y), desktop.pixels.data() + static_cast<std::size_t>(y) * desktop.width,
                    sizeof(std::uint32_t) * desktop.width);
    }
    return image;
}

class PictureFileDesktop final : public Desktop {
public:
    bool setWallpaper(const Picture& picture, Placement placement) override {
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
            return false;
        }
        QSize size = screenSize();
        QImage image = toImage(composeDesktop(picture, placement, size.width(), size.height()));
        // Written beside the old picture and renamed over it, so a reader never sees half.
        QSaveFile file(QFile::decodeName(QByteArray::fromStdString(cacheDirectory() + "/desktop.png")));
        return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
    }
};

}  // namespace

std::unique_ptr<Desktop> makePictureFileDesktop() { return std::make_unique<PictureFileDesktop>(); }

}  // namespace host
