/*
 * Asks hyprctl for the monitor list, composes one picture per monitor at that monitor's size, and
 * hands each file to hyprpaper by monitor name. The listing comes first because both the picture's
 * size and the request depend on it. When it fails or yields no monitor, setWallpaper returns
 * false before a change to the store is begun.
 */
#include "platform/win/desktop/hyprland_desktop.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "platform/win/desktop/compose.h"

namespace desktop {
namespace {

// hyprctl passes hyprpaper's refusal on as text.
bool refused(const std::string& answer) {
    // The command's success alone does not show that the wallpaper was taken, so the words of the
    // answer are searched as well, in any letter case.
    const QString text = QString::fromStdString(answer);
    return text.contains(QStringLiteral("error"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("couldn't"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("invalid"), Qt::CaseInsensitive);
}

}  // namespace

std::vector<Monitor> parseHyprMonitors(const std::string& json) {
    std::vector<Monitor> monitors;
    // Unreadable text gives a null document, whose array is empty, so the loop does not run and
    // the caller sees no monitors.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    for (const auto& entry : document.array()) {
        // A missing name or size reads as an empty string or 0 here, and monitorShowingMode turns
        // such an entry away. A 1920x1080 mode with transform 3 becomes 1080x1920.
        const QJsonObject monitor = entry.toObject();
        // A monitor turned by a quarter (transforms 1, 3, 5, 7) shows its mode on its side.
        auto found = monitorShowingMode(monitor.value(QStringLiteral("name")).toString().toStdString(),
                                        monitor.value(QStringLiteral("width")).toInt(),
                                        monitor.value(QStringLiteral("height")).toInt(),
                                        monitor.value(QStringLiteral("transform")).toInt() % 2 == 1);
        if (found) monitors.push_back(std::move(*found));
    }
    return monitors;
}

HyprlandDesktop::HyprlandDesktop(std::unique_ptr<CommandRunner> runner, PictureStore store)
    : m_runner(std::move(runner)), m_store(std::move(store)) {}

bool HyprlandDesktop::setMonitor(const std::string& monitor, const std::string& path, const std::string& fitMode) {
    // The request's fields are separated by commas: a path holding one cannot be told.
    if (path.find(',') != std::string::npos || path.find('\n') != std::string::npos) return false;
    const CommandResult result = m_runner->run({"hyprctl", "hyprpaper", "wallpaper", monitor + "," + path + "," + fitMode});
    return result.succeeded() && !refused(result.output);
}

bool HyprlandDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    const CommandResult listed = m_runner->run({"hyprctl", "-j", "monitors"});
    if (!listed.succeeded()) return false;
    const auto monitors = parseHyprMonitors(listed.output);
    if (monitors.empty()) return false;

    auto change = m_store.begin();
    return change.showOnEach(monitors, [&](const Monitor& monitor) {
        // At the monitor's own size "cover" shows the composed picture pixel for pixel.
        const auto path = change.add(DesktopRows(picture, placement, monitor.area.width, monitor.area.height));
        return path && setMonitor(monitor.name, *path, "cover");
    });
}

}  // namespace desktop
