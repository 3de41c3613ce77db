#include "platform/win/desktop/kde_desktop.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "platform/win/desktop/compose.h"

namespace desktop {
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

std::string sizeKey(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

std::string fileUri(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

std::string plasmaScreenSizesScript() {
    // The shell joins what a script prints without a separator: each size ends with ";".
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var screen = screenGeometry(all[i].screen);\n"
           "    print(screen.width + \"x\" + screen.height + \";\");\n"
           "}\n";
}

std::vector<ScreenPicture> parsePlasmaScreenSizes(const std::string& answer) {
    std::vector<ScreenPicture> sizes;
    for (const QString& entry : QString::fromStdString(answer).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(QLatin1Char('x'));
        bool wide = false, high = false;
        const int width = parts.size() == 2 ? parts[0].toInt(&wide) : 0;
        const int height = parts.size() == 2 ? parts[1].toInt(&high) : 0;
        if (!wide || !high || width <= 0 || height <= 0) continue;
        const bool known = std::any_of(sizes.begin(), sizes.end(), [&](const ScreenPicture& size) {
            return size.width == width && size.height == height;
        });
        if (!known) sizes.push_back({width, height, {}});
    }
    return sizes;
}

std::string plasmaWallpaperScript(const std::string& uri, Placement placement,
                                  const std::vector<ScreenPicture>& forScreens) {
    const int fillMode = placement == Placement::Centred ? kFillModePad : kFillModeTile;
    std::string script = "var forScreens = {";
    for (std::size_t i = 0; i < forScreens.size(); ++i)
        script += (i ? ", " : "") + scriptString(sizeKey(forScreens[i].width, forScreens[i].height)) + ": " +
                  scriptString(forScreens[i].uri);
    return script +
           "};\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var desktop = all[i];\n"
           "    var screen = screenGeometry(desktop.screen);\n"
           "    var image = forScreens[screen.width + \"x\" + screen.height] || " + scriptString(uri) + ";\n"
           "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
           "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    desktop.writeConfig(\"FillMode\", " + std::to_string(fillMode) + ");\n"
           "    desktop.writeConfig(\"Image\", image);\n"
           "}\n";
}

KdeDesktop::KdeDesktop(std::unique_ptr<SessionBus> bus, PictureStore store)
    : m_bus(std::move(bus)), m_store(std::move(store)) {}

BusReply KdeDesktop::evaluate(const std::string& script) {
    return m_bus->call({QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"),
                        {QString::fromStdString(script)}});
}

bool KdeDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    std::vector<ScreenPicture> forScreens;
    if (placement == Placement::Tiled) {
        const BusReply sizes = evaluate(plasmaScreenSizesScript());
        if (!sizes.ok) return false;
        if (!sizes.values.isEmpty()) forScreens = parsePlasmaScreenSizes(sizes.values.first().toString().toStdString());
    }
    auto change = m_store.begin();
    // Tiles composed at a screen's own size start at its top-left corner, and Plasma shows
    // a picture of the screen's size pixel for pixel whatever the fill mode.
    for (auto& screen : forScreens) {
        const auto path = change.add(DesktopRows(picture, Placement::Tiled, screen.width, screen.height));
        if (!path) return false;
        screen.uri = fileUri(*path);
    }
    // The picture itself, for a desktop on no screen of a size known a moment ago.
    const auto path = change.add(picture);
    if (!path) return false;
    if (!evaluate(plasmaWallpaperScript(fileUri(*path), placement, forScreens)).ok) return false;
    change.commit();
    return true;
}

}  // namespace desktop
