#include "platform/win/desktop/xfce_desktop.h"

#include <QDBusVariant>
#include <QVariantMap>
#include <regex>

namespace desktop {
namespace {

// xfdesktop's image-style values.
constexpr int kStyleCentred = 1;
constexpr int kStyleTiled = 2;

const QString kChannel = QStringLiteral("xfce4-desktop");

BusCall xfconfCall(const QString& method, QVariantList arguments) {
    return {QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"),
            method, std::move(arguments)};
}

}  // namespace

XfceDesktop::XfceDesktop(std::unique_ptr<SessionBus> bus, std::function<std::vector<std::string>()> connectedMonitors,
                         PictureStore store)
    : m_bus(std::move(bus)), m_connectedMonitors(std::move(connectedMonitors)), m_store(std::move(store)) {}

std::optional<std::vector<std::string>> XfceDesktop::backdrops() {
    const BusReply reply = m_bus->call(xfconfCall(QStringLiteral("GetAllProperties"), {kChannel, QStringLiteral("/backdrop")}));
    if (!reply.ok) {
        // A channel without the folder answers with an error: the desktop has no backdrop yet.
        if (reply.error.startsWith(QStringLiteral("org.xfce.Xfconf.Error"))) return std::vector<std::string>{};
        return std::nullopt;
    }
    static const std::regex lastImage("(/backdrop/screen[0-9]+/monitor[^/]+/workspace[0-9]+)/last-image");
    std::vector<std::string> folders;
    const QVariantMap properties = reply.values.value(0).toMap();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        std::smatch match;
        const std::string name = it.key().toStdString();
        if (std::regex_match(name, match, lastImage)) folders.push_back(match[1].str());
    }
    return folders;
}

bool XfceDesktop::setProperty(const std::string& property, const QVariant& value) {
    return m_bus
        ->call(xfconfCall(QStringLiteral("SetProperty"),
                          {kChannel, QString::fromStdString(property), QVariant::fromValue(QDBusVariant(value))}))
        .ok;
}

bool XfceDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    auto folders = backdrops();
    if (!folders) return false;
    if (folders->empty())
        for (const auto& monitor : m_connectedMonitors())
            folders->push_back("/backdrop/screen0/monitor" + monitor + "/workspace0");
    if (folders->empty()) return false;

    auto change = m_store.begin();
    const auto path = change.add(picture);
    if (!path) return false;
    const int style = placement == Placement::Centred ? kStyleCentred : kStyleTiled;
    return change.showOnEach(*folders, [&](const std::string& folder) {
        return setProperty(folder + "/image-style", style) &&
               setProperty(folder + "/last-image", QString::fromStdString(*path));
    });
}

}  // namespace desktop
