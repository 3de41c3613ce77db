/*
 * Puts a window away by asking sway for its window tree, finding the window by process id and
 * exact title, and sending a move command for its id. The tree is fetched afresh each time, so no
 * window id is kept between calls. A missing window, an unreadable tree or a refused command all
 * give false.
 */
#include "platform/win/desktop/sway_scratchpad.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace desktop {
namespace {

// The workspace that holds the scratchpad, on sway's hidden output.
const QString kScratchpad = QStringLiteral("__i3_scratch");

// Searches depth first and returns the first match. The flag is passed by value, so entering the
// scratchpad's workspace marks the windows beneath it but not its sibling workspaces.
std::optional<SwayWindow> search(const QJsonObject& node, long long pid, const QString& title, bool inScratchpad) {
    if (node.value(QStringLiteral("type")).toString() == QLatin1String("workspace") &&
        node.value(QStringLiteral("name")).toString() == kScratchpad)
        inScratchpad = true;
    // A missing pid would read as 0, hence the test that the key exists.
    if (node.contains(QStringLiteral("pid")) && node.value(QStringLiteral("pid")).toInteger() == pid &&
        node.value(QStringLiteral("name")).toString() == title)
        return SwayWindow{node.value(QStringLiteral("id")).toInteger(), inScratchpad};
    // sway lists floating windows apart from tiled ones, so both lists must be searched.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const auto& child : node.value(QLatin1String(children)).toArray())
            if (auto found = search(child.toObject(), pid, title, inScratchpad)) return found;
    }
    return std::nullopt;
}

bool succeeded(const std::string& answer) {
    const QJsonArray results = QJsonDocument::fromJson(QByteArray::fromStdString(answer)).array();
    // One command is sent, so the first result decides; an answer that is not a JSON array gives
    // an empty list and counts as failure.
    return !results.isEmpty() && results.first().toObject().value(QStringLiteral("success")).toBool();
}

}  // namespace

std::optional<SwayWindow> findSwayWindow(const std::string& tree, long long pid, const std::string& title) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(tree));
    if (!document.isObject()) return std::nullopt;
    return search(document.object(), pid, QString::fromStdString(title), false);
}

SwayScratchpad::SwayScratchpad(std::unique_ptr<SwayIpc> ipc, long long pid) : m_ipc(std::move(ipc)), m_pid(pid) {}

bool SwayScratchpad::putAway(const std::string& title) {
    const auto tree = m_ipc->getTree();
    if (!tree) return false;
    const auto window = findSwayWindow(*tree, m_pid, title);
    if (!window) return false;
    if (window->inScratchpad) return true;
    // The con_id names this one window, whatever its title holds.
    const auto answer = m_ipc->runCommand("[con_id=" + std::to_string(window->id) + "] move scratchpad");
    return answer && succeeded(*answer);
}

}  // namespace desktop
