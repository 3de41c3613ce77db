#include "platform/win/desktop/session_kind.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace desktop {
namespace {

// The names desktops give themselves in XDG_CURRENT_DESKTOP, DESKTOP_SESSION and
// XDG_SESSION_DESKTOP, in lower case. Budgie and Unity keep GNOME's background settings.
constexpr std::pair<const char*, SessionKind> kNames[] = {
    {"gnome", SessionKind::Gnome},        {"gnome-classic", SessionKind::Gnome},
    {"gnome-flashback", SessionKind::Gnome}, {"ubuntu", SessionKind::Gnome},
    {"budgie", SessionKind::Gnome},       {"budgie-desktop", SessionKind::Gnome},
    {"unity", SessionKind::Gnome},        {"kde", SessionKind::Kde},
    {"plasma", SessionKind::Kde},         {"plasmawayland", SessionKind::Kde},
    {"plasmax11", SessionKind::Kde},      {"xfce", SessionKind::Xfce},
    {"mate", SessionKind::Mate},
    {"x-cinnamon", SessionKind::Cinnamon}, {"cinnamon", SessionKind::Cinnamon},
    {"lxqt", SessionKind::Lxqt},          {"lxde", SessionKind::Lxde},
    {"sway", SessionKind::Sway},
    {"hyprland", SessionKind::Hyprland},
};

// Variables only one desktop sets.
constexpr std::pair<const char*, SessionKind> kMarkers[] = {
    {"HYPRLAND_INSTANCE_SIGNATURE", SessionKind::Hyprland},
    {"SWAYSOCK", SessionKind::Sway},
    {"KDE_FULL_SESSION", SessionKind::Kde},
    {"GNOME_DESKTOP_SESSION_ID", SessionKind::Gnome},
    {"MATE_DESKTOP_SESSION_ID", SessionKind::Mate},
    {"CINNAMON_VERSION", SessionKind::Cinnamon},
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isSet(const Environment& environment, const std::string& name) {
    const auto value = environment(name);
    return value && !value->empty();
}

// The first name of the list (names separated by colons) that Velmora knows.
std::optional<SessionKind> known(const Environment& environment, const std::string& variable) {
    std::istringstream names(environment(variable).value_or(""));
    for (std::string name; std::getline(names, name, ':');) {
        for (const auto& [known, kind] : kNames) {
            // sway's backend speaks to its socket: without one it cannot be told anything.
            if (lower(name) == known && (kind != SessionKind::Sway || isSet(environment, "SWAYSOCK"))) return kind;
        }
    }
    return std::nullopt;
}

}  // namespace

SessionKind detectSession(const Environment& environment) {
    if (environment(kDesktopSetting) == kPictureFileDesktop) return SessionKind::PictureFile;
    const bool x11 = isSet(environment, "DISPLAY");
    const bool wayland = isSet(environment, "WAYLAND_DISPLAY");
    if (!x11 && !wayland) return SessionKind::PictureFile;
    if (const auto kind = known(environment, "XDG_CURRENT_DESKTOP")) return *kind;
    for (const auto& [marker, kind] : kMarkers)
        if (isSet(environment, marker)) return kind;
    for (const char* variable : {"XDG_SESSION_DESKTOP", "DESKTOP_SESSION"})
        if (const auto kind = known(environment, variable)) return *kind;
    // Under an unknown Wayland compositor the X root window (of Xwayland) is never seen.
    return wayland ? SessionKind::PictureFile : SessionKind::X11Root;
}

Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

}  // namespace desktop
