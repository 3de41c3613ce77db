/*
 * Reads KWin's support information line by line into one open output section at a time, then
 * converts each finished section to an area in device pixels. A heading's underline or a new
 * "Screen 0:" line closes the open section, and the end of the text closes the last. Disabled,
 * unreadable or empty outputs are dropped one by one; the result is nullopt only when none is
 * left.
 */
#include "platform/win/desktop/kwin_outputs.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>

namespace desktop {
namespace {

// An output's section as the text has it: "Screen 0:", then its lines up to the next.
struct Section {
    // These defaults stand when a section lacks the line: without "Scale: " the output counts as
    // unscaled, but without a geometry it is dropped.
    bool enabled = true;
    std::optional<Area> geometry;  // in KWin's pixels
    double scale = 1;
};

// One line of an output's section.
void read(Section& section, const QString& line) {
    static const QRegularExpression geometryLine(QStringLiteral("^Geometry: (-?\\d+),(-?\\d+),(\\d+)x(\\d+)$"));
    if (line.startsWith(QLatin1String("Enabled: "))) {
        section.enabled = line.mid(9).trimmed() != QLatin1String("0");
    } else if (const auto geometry = geometryLine.match(line); geometry.hasMatch()) {
        section.geometry = Area{geometry.captured(1).toInt(), geometry.captured(2).toInt(), geometry.captured(3).toInt(),
                                geometry.captured(4).toInt()};
    } else if (line.startsWith(QLatin1String("Scale: "))) {
        bool readScale = false;
        const double scale = line.mid(7).trimmed().toDouble(&readScale);
        // An unreadable scale becomes 0 so that deviceArea rejects the output instead of taking it
        // as unscaled.
        section.scale = readScale ? scale : 0;
    }
}

std::optional<Area> deviceArea(const Section& section) {
    if (!section.enabled || !section.geometry || section.scale <= 0) return std::nullopt;
    const auto device = [&](int value) { return int(std::lround(value * section.scale)); };
    const Area& g = *section.geometry;
    // The corner stays in KWin's pixels and only the size is scaled: 1536x864 at scale 1.25 gives
    // 1920x1080.
    return Area{g.x, g.y, device(g.width), device(g.height)};
}

}  // namespace

std::optional<std::vector<Area>> parseKwinOutputs(const std::string& supportInformation) {
    static const QRegularExpression screenLine(QStringLiteral("^Screen \\d+:$"));
    std::vector<Area> areas;
    std::optional<Section> section;
    const auto close = [&] {
        if (section)
            if (const auto area = deviceArea(*section); area && area->width > 0 && area->height > 0) areas.push_back(*area);
        section.reset();
    };
    // The outputs' sections are under the heading "Screens" (a heading is underlined with
    // "="); other headings have lines of the same names.
    bool screens = false;
    QString previous;
    for (const QString& raw : QString::fromStdString(supportInformation).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // A heading is recognised only when its underline arrives, one line late, so its text is
        // taken from previous. Any open section belongs to the heading before and is closed first.
        if (line.startsWith(QLatin1String("==="))) {
            close();
            screens = previous == QLatin1String("Screens");
        } else if (screens && screenLine.match(line).hasMatch()) {
            close();
            section = Section{};
        } else if (section) {
            read(*section, line);
        }
        previous = line;
    }
    close();
    if (areas.empty()) return std::nullopt;
    return areas;
}

std::optional<std::vector<Area>> kwinOutputs(SessionBus& bus) {
    const BusReply reply = bus.call({QStringLiteral("org.kde.KWin"), QStringLiteral("/KWin"), QStringLiteral("org.kde.KWin"),
                                     QStringLiteral("supportInformation"), {}});
    if (!reply.ok || reply.values.isEmpty()) return std::nullopt;
    return parseKwinOutputs(reply.values.first().toString().toStdString());
}

}  // namespace desktop
