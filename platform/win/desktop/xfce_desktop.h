// XFCE: the backdrop properties of the xfce4-desktop channel in xfconf, over D-Bus, for
// every monitor and workspace that has them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/session_bus.h"

namespace desktop {

class XfceDesktop final : public Desktop {
public:
    // connectedMonitors() names the monitors (as the display names its outputs, "HDMI-1"),
    // for a desktop that has no backdrop properties yet.
    XfceDesktop(std::unique_ptr<SessionBus> bus, std::function<std::vector<std::string>()> connectedMonitors,
                PictureStore store);
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    // The property folders (".../workspaceN") that hold a backdrop; nullopt when xfconf failed.
    std::optional<std::vector<std::string>> backdrops();
    bool setProperty(const std::string& property, const QVariant& value);

    std::unique_ptr<SessionBus> m_bus;
    std::function<std::vector<std::string>()> m_connectedMonitors;
    PictureStore m_store;
};

}  // namespace desktop
