/*
 * Runs two scripts in the Plasma shell: the first lists the desktops with their screens and
 * colours, the second assigns the picture files. Between them setWallpaper converts each screen to
 * device pixels, composes one picture per distinct size and colour, and ties its URI to the
 * desktop's id. The ids link the two scripts, so they must pass through unchanged. The store's
 * change is committed only after the shell has accepted the second script; a failure before that
 * returns without committing.
 */
#include "platform/win/desktop/kde_desktop.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <map>
#include <tuple>

#include "platform/win/desktop/compose.h"

namespace desktop {
namespace {

// The image plugin's fill modes are Qt Quick's Image.fillMode values. Plasma asks Qt for the
// picture at the screen's size in device pixels, so a picture of that size is shown pixel for
// pixel when stretched; centred (Pad) and tiled it is drawn at its size in scaled pixels.
constexpr int kFillModeStretch = 0;
constexpr int kFillModeTile = 3;
constexpr int kFillModePad = 6;  // at its own size, centred

// A JavaScript string literal holding the text.
std::string scriptString(const std::string& text) {
    std::string quoted = "\"";
    // The bytes are taken as unsigned because UTF-8 bytes from 0x80 up would be negative in a
    // signed char, pass the test for c < 0x20 and be escaped as control characters.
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

std::string fileUri(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

std::string plasmaDesktopsScript() {
    // The shell joins what a script prints without a separator: each desktop ends with ";".
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var desktop = all[i];\n"
           "    var screen = screenGeometry(desktop.screen);\n"
           "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    print(desktop.id + \"|\" + screen.x + \"|\" + screen.y + \"|\" + screen.width + \"|\" + screen.height +\n"
           "          \"|\" + desktop.readConfig(\"Color\") + \";\");\n"
           "}\n";
}

std::optional<std::uint32_t> parsePlasmaColour(const std::string& entry) {
    const QString text = QString::fromStdString(entry).trimmed();
    if (text.startsWith(QLatin1Char('#'))) {
        const QColor colour = QColor::fromString(text);
        if (!colour.isValid()) return std::nullopt;
        // rgb() carries alpha in its top byte; it is masked off and replaced by full opacity, so
        // "#3366cc" gives 0xFF3366CC.
        return 0xFF000000u | std::uint32_t(colour.rgb() & 0xFFFFFF);
    }
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    std::uint32_t rgb = 0;
    // Only the first three parts are read, so an alpha part is accepted without being checked.
    // Each value moves the earlier ones up a byte: "51,102,204" builds 0x33, 0x3366, then
    // 0x3366CC.
    for (int i = 0; i < 3; ++i) {
        bool read = false;
        const int value = parts[i].trimmed().toInt(&read);
        if (!read || value < 0 || value > 255) return std::nullopt;
        rgb = rgb << 8 | std::uint32_t(value);
    }
    return 0xFF000000u | rgb;
}

std::vector<PlasmaDesktop> parsePlasmaDesktops(const std::string& answer) {
    std::vector<PlasmaDesktop> desktops;
    for (const QString& entry : QString::fromStdString(answer).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.trimmed().split(QLatin1Char('|'));
        if (fields.size() != 6) continue;
        int numbers[5];
        bool readAll = true;
        // Reading stops at the first field that is not an integer, which leaves the later elements
        // unset; the entry is dropped before they are used.
        for (int i = 0; i < 5 && readAll; ++i) numbers[i] = fields[i].toInt(&readAll);
        if (!readAll) continue;
        PlasmaDesktop desktop{numbers[0], {numbers[1], numbers[2], numbers[3], numbers[4]}};
        // Plasma shows its own default where the entry is missing or unreadable.
        desktop.colour = parsePlasmaColour(fields[5].toStdString()).value_or(kPlasmaDefaultColour);
        desktops.push_back(desktop);
    }
    return desktops;
}

std::string plasmaWallpaperScript(const std::string& uri, Placement placement,
                                  const std::vector<DesktopPicture>& composed) {
    // This mode serves only desktops with no composed picture. The others are stretched, since
    // their picture already has the placement drawn into it.
    const int fillMode = placement == Placement::Centred ? kFillModePad : kFillModeTile;
    std::string script = "var composed = {";
    // The ids are written as string keys; JavaScript turns the number in composed[desktop.id] into
    // a string too, so the lookup finds them.
    for (std::size_t i = 0; i < composed.size(); ++i)
        script += (i ? ", " : "") + scriptString(std::to_string(composed[i].id)) + ": " + scriptString(composed[i].uri);
    return script +
           "};\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var desktop = all[i];\n"
           "    var image = composed[desktop.id];\n"
           "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
           "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    desktop.writeConfig(\"FillMode\", image ? " + std::to_string(kFillModeStretch) + " : " +
           std::to_string(fillMode) + ");\n"
           "    desktop.writeConfig(\"Image\", image || " + scriptString(uri) + ");\n"
           "}\n";
}

Area devicePixels(const Area& screen, const std::vector<Area>& monitors) {
    // Scaling only divides the size, so the monitor must be at least as large as the screen: at
    // scale 2, a 1920x1080 screen at 0,0 matches a 3840x2160 monitor at 0,0.
    for (const Area& monitor : monitors)
        if (monitor.x == screen.x && monitor.y == screen.y && monitor.width >= screen.width &&
            monitor.height >= screen.height)
            return monitor;
    return screen;
}

KdeDesktop::KdeDesktop(std::unique_ptr<SessionBus> bus, PictureStore store, DeviceMonitors monitors)
    : m_bus(std::move(bus)), m_store(std::move(store)), m_monitors(std::move(monitors)) {}

BusReply KdeDesktop::evaluate(const std::string& script) {
    return m_bus->call({QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"),
                        {QString::fromStdString(script)}});
}

bool KdeDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    const BusReply listed = evaluate(plasmaDesktopsScript());
    if (!listed.ok) return false;
    const auto desktops =
        listed.values.isEmpty() ? std::vector<PlasmaDesktop>{} : parsePlasmaDesktops(listed.values.first().toString().toStdString());
    const auto monitors = m_monitors ? m_monitors() : std::nullopt;
    auto change = m_store.begin();
    // One picture for each size of screen (and, centred, each colour), shared by the
    // desktops of other activities on the same screen.
    std::map<std::tuple<int, int, std::uint32_t>, std::string> made;
    std::vector<DesktopPicture> composed;
    for (const PlasmaDesktop& desktop : desktops) {
        // A desktop on no screen has no size to compose for. Left out of the list, it gets the
        // plain picture in the placement's fill mode.
        if (desktop.screen.width <= 0 || desktop.screen.height <= 0) continue;
        const Area device = devicePixels(desktop.screen, monitors.value_or(std::vector<Area>{}));
        // The colour shows only around a centred picture. Tiles cover the whole screen, so one
        // fixed colour lets desktops of different colours share a file.
        const std::uint32_t colour = placement == Placement::Centred ? desktop.colour : kPlasmaDefaultColour;
        // Looking up a new key inserts an empty string, so an empty URI means the picture is not
        // made yet. Two desktops with the same device size and colour compose it once.
        auto& uri = made[{device.width, device.height, colour}];
        if (uri.empty()) {
            const auto path = change.add(DesktopRows(picture, placement, device.width, device.height, {}, colour));
            if (!path) return false;
            uri = fileUri(*path);
        }
        composed.push_back({desktop.id, uri});
    }
    // The picture itself, for a desktop that came after the desktops were listed.
    const auto path = change.add(picture);
    if (!path) return false;
    if (!evaluate(plasmaWallpaperScript(fileUri(*path), placement, composed)).ok) return false;
    change.commit();
    return true;
}

}  // namespace desktop
