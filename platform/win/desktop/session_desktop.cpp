// The choice of the desktop backend, made once from the session this process runs in, and of
// the place for icons where the desktop has no minimised state.
#include <unistd.h>

#include <chrono>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/gsettings_desktop.h"
#include "platform/win/desktop/hyprland_desktop.h"
#include "platform/win/desktop/icon_place.h"
#include "platform/win/desktop/kde_desktop.h"
#include "platform/win/desktop/kwin_outputs.h"
#include "platform/win/desktop/mutter_monitors.h"
#include "platform/win/desktop/pcmanfm_desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/session_bus.h"
#include "platform/win/desktop/session_kind.h"
#include "platform/win/desktop/sway_desktop.h"
#include "platform/win/desktop/sway_ipc.h"
#include "platform/win/desktop/sway_scratchpad.h"
#include "platform/win/desktop/x11_monitors.h"
#include "platform/win/desktop/x11_root_desktop.h"
#include "platform/win/desktop/xfce_desktop.h"
#include "platform/win/kernel/system_folders.h"

namespace desktop {
namespace {

// A desktop that does not answer within this leaves the wallpaper as it was.
constexpr std::chrono::milliseconds kTimeout{2000};

PictureStore cacheStore() {
    return PictureStore(kernel::cacheDirectory);
}

std::unique_ptr<CommandRunner> runner() { return makeProcessRunner(kTimeout); }
std::unique_ptr<SessionBus> bus() { return makeSessionBus(kTimeout); }
std::unique_ptr<SwayIpc> swaySocket(const Environment& environment) {
    return makeSwaySocket(environment("SWAYSOCK").value_or(""), kTimeout);
}

}  // namespace

std::unique_ptr<Desktop> makeSessionDesktop() {
    const Environment environment = processEnvironment();
    switch (detectSession(environment)) {
    case SessionKind::Gnome:
        // mutter says where its monitors are on X11 and Wayland alike; a GNOME-family desktop
        // without it (Budgie, Unity) on X11 has RandR's word.
        return std::make_unique<GSettingsDesktop>(gnomeBackground(), runner(), cacheStore(), [] {
            if (auto monitors = mutterMonitors(*bus())) return monitors;
            return x11MonitorAreas();
        });
    case SessionKind::Mate:
        // caja places the picture itself on one monitor, but tiles one grid across several.
        return std::make_unique<GSettingsDesktop>(mateBackground(), runner(), cacheStore(), x11MonitorAreas, 2);
    case SessionKind::Cinnamon:
        return std::make_unique<GSettingsDesktop>(cinnamonBackground(), runner(), cacheStore(), x11MonitorAreas);
    case SessionKind::Kde:
        // Plasma speaks of its screens in Qt's scaled pixels. On X11 RandR has their device
        // pixels; on Wayland KWin says how it scales each output (Xwayland's RandR speaks of
        // the scaled pixels too).
        return std::make_unique<KdeDesktop>(bus(), cacheStore(), [wayland = !environment("WAYLAND_DISPLAY").value_or("").empty()] {
            if (wayland)
                if (auto outputs = kwinOutputs(*bus())) return outputs;
            return x11MonitorAreas();
        });
    case SessionKind::Xfce:
        return std::make_unique<XfceDesktop>(bus(), x11MonitorNames, cacheStore());
    case SessionKind::Lxqt:
        // pcmanfm-qt saves the picture it is told but writes back the mode it started with,
        // so after a restart of it a picture at its own size would be stretched; and it
        // stretches one picture over all its monitors. The placement goes into the picture
        // instead, composed at the size the monitors span, in the colour the user gave LXQt's
        // desktop (its session runs pcmanfm-qt with the lxqt profile): stretched to that size,
        // it is shown pixel for pixel.
        return std::make_unique<PcmanfmDesktop>("pcmanfm-qt", runner(), cacheStore(), x11MonitorAreas, [environment] {
            return pcmanfmQtColour(environment, "lxqt");
        });
    case SessionKind::Lxde:
        // pcmanfm places a picture itself on one monitor, in the user's colour. On several it
        // would set its first monitor alone: each is handed the desktop composed for them all,
        // which "screen" mode shows pixel for pixel, the monitor's own part on each.
        return std::make_unique<PcmanfmDesktop>(
            "pcmanfm", runner(), cacheStore(), x11MonitorAreas, PcmanfmDesktop::DesktopColour(),
            PcmanfmMonitors(userConfigHome(environment), systemProcesses(environment("DISPLAY").value_or(""))));
    case SessionKind::Sway:
        return std::make_unique<SwayDesktop>(swaySocket(environment), cacheStore());
    case SessionKind::Hyprland:
        return std::make_unique<HyprlandDesktop>(runner(), cacheStore());
    case SessionKind::X11Root:
        return std::make_unique<X11RootDesktop>();
    case SessionKind::PictureFile:
        break;
    }
    return makePictureFileDesktop();
}

std::unique_ptr<IconPlace> makeSessionIconPlace() {
    const Environment environment = processEnvironment();
    if (detectSession(environment) != SessionKind::Sway) return nullptr;
    return std::make_unique<SwayScratchpad>(swaySocket(environment), ::getpid());
}

}  // namespace desktop
