#include "platform/win/desktop/kde_desktop.h"

#include <QString>
#include <QUrl>
#include <cstdio>

namespace host {
namespace {

// The image plugin's fill modes are Qt Quick's Image.fillMode values.
constexpr int kFillModeTile = 3;
constexpr int kFillModePad = 6;  // at its own size, centred

// A JavaScript string literal holding the text.
std::string scriptString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += char(c);
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string plasmaWallpaperScript(const std::string& uri, Placement placement) {
    const int fillMode = placement == Placement::Centred ? kFillModePad : kFillModeTile;
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var desktop = all[i];\n"
           "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
           "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    desktop.writeConfig(\"FillMode\", " + std::to_string(fillMode) + ");\n"
           "    desktop.writeConfig(\"Image\", " + scriptString(uri) + ");\n"
           "}\n";
}

KdeDesktop::KdeDesktop(std::unique_ptr<SessionBus> bus, PictureStore store)
    : m_bus(std::move(bus)), m_store(std::move(store)) {}

bool KdeDesktop::setWallpaper(const Picture& picture, Placement placement) {
    auto change = m_store.begin();
    const auto path = change.add(picture);
    if (!path) return false;
    const std::string uri =
        QUrl::fromLocalFile(QString::fromStdString(*path)).toString(QUrl::FullyEncoded).toStdString();
    const BusReply reply = m_bus->call({QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"),
                                        {QString::fromStdString(plasmaWallpaperScript(uri, placement))}});
    if (!reply.ok) return false;
    change.commit();
    return true;
}

}  // namespace host
