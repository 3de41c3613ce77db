/*
 * Turns the reply of Mutter's GetCurrentState into areas on the whole desktop's picture. The
 * current modes are collected first; each logical monitor then finds its size there by connector
 * name, is turned if needed and, in the logical layout, is scaled to the picture's pixels. A
 * malformed entry in the monitors list is skipped, but one logical monitor that cannot be resolved
 * makes the whole result nullopt, so no partial layout is returned.
 */
#include "platform/win/desktop/mutter_monitors.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

// layout-mode in the state's properties.
constexpr uint kLayoutLogical = 1;

// A monitor's connector name and the size of its current mode, as the monitors list has them.
struct Mode {
    QString connector;
    int width = 0;
    int height = 0;
};

std::vector<Mode> currentModes(const QVariantList& monitors) {
    std::vector<Mode> modes;
    for (const QVariant& entry : monitors) {
        const QVariantList monitor = entry.toList();
        if (monitor.size() < 2) continue;
        const QString connector = monitor[0].toList().value(0).toString();
        for (const QVariant& modeEntry : monitor[1].toList()) {
            const QVariantList mode = modeEntry.toList();
            // The mode's size is at positions 1 and 2 and its properties at 6. A monitor without a
            // current mode adds nothing to the list.
            if (mode.size() >= 7 && mode[6].toMap().value(QStringLiteral("is-current")).toBool())
                modes.push_back({connector, mode[1].toInt(), mode[2].toInt()});
        }
    }
    return modes;
}

}  // namespace

std::optional<std::vector<Area>> parseMutterMonitors(const QVariantList& state) {
    if (state.size() < 4) return std::nullopt;
    const std::vector<Mode> modes = currentModes(state[1].toList());
    const bool logical = state[3].toMap().value(QStringLiteral("layout-mode")).toUInt() == kLayoutLogical;
    const QVariantList logicalMonitors = state[2].toList();
    // One scale, the largest in use and at least 1, applies to the whole picture, so the densest
    // monitor keeps all its pixels.
    double stageScale = 1;
    if (logical)
        for (const QVariant& entry : logicalMonitors) stageScale = std::max(stageScale, entry.toList().value(2).toDouble());

    std::vector<Area> areas;
    for (const QVariant& entry : logicalMonitors) {
        const QVariantList monitor = entry.toList();
        if (monitor.size() < 6) return std::nullopt;
        // Mirrored monitors share one place; the first of them gives its size.
        const QString connector = monitor[5].toList().value(0).toList().value(0).toString();
        const auto mode = std::find_if(modes.begin(), modes.end(), [&](const Mode& m) { return m.connector == connector; });
        if (mode == modes.end()) return std::nullopt;
        Area area{monitor[0].toInt(), monitor[1].toInt(), mode->width, mode->height};
        // Turned by a quarter (transforms 1, 3, 5, 7), it shows its mode on its side.
        if (monitor[3].toUInt() % 2 == 1) std::swap(area.width, area.height);
        if (logical) {
            // With scales 2 and 1 in use, stageScale is 2. A 3840x2160 monitor at scale 2 keeps
            // its size, while a 1920x1080 one at scale 1 and x 1920 becomes 3840x2160 at x 3840.
            const double scale = monitor[2].toDouble() > 0 ? monitor[2].toDouble() : 1;
            const auto stage = [&](double value) { return int(std::lround(value * stageScale)); };
            area = Area{stage(area.x), stage(area.y), stage(area.width / scale), stage(area.height / scale)};
        }
        if (area.width <= 0 || area.height <= 0) return std::nullopt;
        areas.push_back(area);
    }
    if (areas.empty()) return std::nullopt;
    return areas;
}

std::optional<std::vector<Area>> mutterMonitors(SessionBus& bus) {
    const BusReply reply = bus.call({QStringLiteral("org.gnome.Mutter.DisplayConfig"),
                                     QStringLiteral("/org/gnome/Mutter/DisplayConfig"),
                                     QStringLiteral("org.gnome.Mutter.DisplayConfig"), QStringLiteral("GetCurrentState"), {}});
    if (!reply.ok) return std::nullopt;
    return parseMutterMonitors(reply.values);
}

}  // namespace desktop
