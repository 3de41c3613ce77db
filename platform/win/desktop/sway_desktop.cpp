#include "platform/win/desktop/sway_desktop.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "platform/win/desktop/compose.h"

namespace desktop {
namespace {

// sway answers a command with one {"success": ...} object per command it ran.
bool allSucceeded(const std::string& answer) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(answer));
    if (!document.isArray() || document.array().isEmpty()) return false;
    for (const auto& result : document.array())
        if (!result.toObject().value(QStringLiteral("success")).toBool()) return false;
    return true;
}

std::string colourText(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(colour & 0xFFFFFFu));
    return text;
}

}  // namespace

std::vector<Monitor> parseSwayOutputs(const std::string& json) {
    std::vector<Monitor> outputs;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    for (const auto& entry : document.array()) {
        const QJsonObject output = entry.toObject();
        const QJsonObject mode = output.value(QStringLiteral("current_mode")).toObject();
        // An output turned by a quarter ("90", "flipped-270", ...) shows its mode on its side.
        const QString transform = output.value(QStringLiteral("transform")).toString();
        auto found = monitorShowingMode(output.value(QStringLiteral("name")).toString().toStdString(),
                                        mode.value(QStringLiteral("width")).toInt(), mode.value(QStringLiteral("height")).toInt(),
                                        transform.endsWith(QLatin1String("90")) || transform.endsWith(QLatin1String("270")));
        if (found && output.value(QStringLiteral("active")).toBool()) outputs.push_back(std::move(*found));
    }
    return outputs;
}

std::optional<std::string> swayBackgroundCommand(const std::string& output, const std::string& path,
                                                 Placement placement) {
    // Inside double quotes sway still reads a quote or a backslash, and a command ends at a line's end.
    for (const std::string* text : {&output, &path})
        for (unsigned char c : *text)
            if (c == '"' || c == '\\' || c < 0x20) return std::nullopt;
    const std::string start = "output \"" + output + "\" bg \"" + path + "\"";
    if (placement == Placement::Tiled) return start + " tile";
    return start + " center " + colourText(kDesktopColour);
}

SwayDesktop::SwayDesktop(std::unique_ptr<SwayIpc> ipc, PictureStore store)
    : m_ipc(std::move(ipc)), m_store(std::move(store)) {}

bool SwayDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    std::vector<Monitor> outputs;
    if (placement == Placement::Centred) {
        const auto listed = m_ipc->getOutputs();
        if (!listed || (outputs = parseSwayOutputs(*listed)).empty()) return false;
    } else {
        outputs.push_back({"*", {}, false});
    }
    auto change = m_store.begin();
    // Centred, each output gets the desktop composed at its size, which swaybg centres
    // without a shift; tiled, the picture itself tiles every output from its top-left corner.
    std::string commands;
    for (const auto& output : outputs) {
        const auto path = placement == Placement::Centred
                              ? change.add(DesktopRows(picture, Placement::Centred, output.area.width, output.area.height))
                              : change.add(picture);
        if (!path) return false;
        const auto command = swayBackgroundCommand(output.name, *path, placement);
        if (!command) return false;
        commands += (commands.empty() ? "" : "; ") + *command;
    }
    const auto answer = m_ipc->runCommand(commands);
    if (!answer || !allSucceeded(*answer)) {
        // sway runs the commands one by one: outputs set before a refusal show the new pictures.
        if (answer && outputs.size() > 1) change.keep();
        return false;
    }
    change.commit();
    return true;
}

}  // namespace desktop
