#include "platform/win/desktop/sway_desktop.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "platform/win/desktop/compose.h"

namespace host {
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

std::optional<std::string> swayBackgroundCommand(const std::string& path, Placement placement) {
    // Inside double quotes sway still reads a quote or a backslash, and a command ends at a line's end.
    for (unsigned char c : path)
        if (c == '"' || c == '\\' || c < 0x20) return std::nullopt;
    const std::string quoted = "\"" + path + "\"";
    if (placement == Placement::Tiled) return "output * bg " + quoted + " tile";
    return "output * bg " + quoted + " center " + colourText(kDesktopColour);
}

SwayDesktop::SwayDesktop(std::unique_ptr<SwayIpc> ipc, PictureStore store)
    : m_ipc(std::move(ipc)), m_store(std::move(store)) {}

bool SwayDesktop::setWallpaper(const Picture& picture, Placement placement) {
    auto change = m_store.begin();
    const auto path = change.add(picture);
    if (!path) return false;
    const auto command = swayBackgroundCommand(*path, placement);
    if (!command) return false;
    const auto answer = m_ipc->runCommand(*command);
    if (!answer || !allSucceeded(*answer)) return false;
    change.commit();
    return true;
}

}  // namespace host
