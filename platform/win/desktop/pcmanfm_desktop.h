// LXQt and LXDE: the desktop belongs to the file manager (pcmanfm-qt, pcmanfm), which is
// told the wallpaper on its command line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/monitor.h"
#include "platform/win/desktop/pcmanfm_monitors.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/session_kind.h"

namespace desktop {

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config where it is not set.
std::string userConfigHome(const Environment& environment);

// The colour (0xFFRRGGBB) pcmanfm-qt paints its desktop with: BgColor of the profile's
// settings.conf where pcmanfm-qt reads it (the user's profile folder, or where there is none
// the first of the system's configuration folders that has the profile), black where none says.
std::uint32_t pcmanfmQtColour(const Environment& environment, const std::string& profile);

class PcmanfmDesktop final : public Desktop {
public:
    // The file manager's own desktop colour, which a composed desktop has around a centred
    // picture, as the file manager shows it around one it places itself.
    using DesktopColour = std::function<std::uint32_t()>;

    // program: "pcmanfm-qt" on LXQt, "pcmanfm" on LXDE. With composeFor, the file manager is
    // handed the desktop composed for those monitors, at the size they span, in its colour,
    // rather than the picture and its mode.
    // With everyMonitor (LXDE's pcmanfm, which takes a wallpaper on its command line for its
    // first monitor alone), composeFor tells the monitors: on one, pcmanfm is handed the
    // picture and its mode as it is; on several, each is handed the composed desktop in its
    // settings.
    PcmanfmDesktop(std::string program, std::unique_ptr<CommandRunner> runner, PictureStore store,
                   MonitorLayout composeFor = {}, DesktopColour colour = {},
                   std::optional<PcmanfmMonitors> everyMonitor = std::nullopt);
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    std::string m_program;
    std::unique_ptr<CommandRunner> m_runner;
    PictureStore m_store;
    MonitorLayout m_composeFor;
    DesktopColour m_colour;
    std::optional<PcmanfmMonitors> m_everyMonitor;
};

}  // namespace desktop
