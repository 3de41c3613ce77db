// Hyprland: hyprpaper, told through hyprctl. hyprpaper has no centred mode and no say in
// where its tiles start, so each monitor is handed the desktop composed at its own size, as
// Windows shows it on a screen of that size, which hyprpaper shows pixel for pixel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"

namespace desktop {

// The monitors in hyprctl's JSON answer; empty when it cannot be read.
std::vector<Monitor> parseHyprMonitors(const std::string& json);

class HyprlandDesktop final : public Desktop {
public:
    HyprlandDesktop(std::unique_ptr<CommandRunner> runner, PictureStore store);
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    bool setMonitor(const std::string& monitor, const std::string& path, const std::string& fitMode);

    std::unique_ptr<CommandRunner> m_runner;
    PictureStore m_store;
};

}  // namespace desktop
