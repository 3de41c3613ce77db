/*
 * Checks which SessionKind a set of environment variables leads to, and that the process's real
 * environment can be read through the same kind of function. Each row of the table carries a map
 * of variables; the parameterised test wraps it in a lambda and passes that to detectSession(), so
 * the rows neither read nor change the real environment. The separate test at the end does change
 * the process's own variables and reads them back through processEnvironment().
 */
#include "platform/win/desktop/session_kind.h"

#include <gtest/gtest.h>

#include <map>

namespace desktop::test {
namespace {

struct SessionCase {
    const char* name;
    // A name missing from the map is an unset variable, while a name with an empty value is set
    // but empty; the lookup keeps the two apart.
    std::map<std::string, std::string> variables;
    SessionKind expected;
};

class Sessions : public ::testing::TestWithParam<SessionCase> {};

TEST_P(Sessions, AreToldFromTheirVariables) {
    const auto& variables = GetParam().variables;
    const Environment environment = [&](const std::string& name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(detectSession(environment), GetParam().expected);
}

using K = SessionKind;
const std::string X = "DISPLAY";
const std::string W = "WAYLAND_DISPLAY";
const std::string D = "XDG_CURRENT_DESKTOP";

// The rows also fix the order of choice. With XDG_CURRENT_DESKTOP at "Unknown:XFCE:GNOME" the
// unknown name is passed over and XFCE, coming before GNOME, gives Xfce. The marker rows leave
// that variable out, so the answer must come from the marker. An unknown desktop ends as X11Root
// with just DISPLAY set, but as PictureFile when WAYLAND_DISPLAY is set too.
INSTANTIATE_TEST_SUITE_P(
    Desktops, Sessions,
    ::testing::Values(
        SessionCase{"NoDisplayAtAll", {{D, "GNOME"}}, K::PictureFile},
        SessionCase{"EmptyDisplays", {{X, ""}, {W, ""}, {D, "KDE"}}, K::PictureFile},
        SessionCase{"Gnome", {{W, "wayland-0"}, {D, "GNOME"}}, K::Gnome},
        SessionCase{"Ubuntu", {{W, "wayland-0"}, {D, "ubuntu:GNOME"}}, K::Gnome},
        SessionCase{"Budgie", {{X, ":0"}, {D, "Budgie:GNOME"}}, K::Gnome},
        SessionCase{"KdeX11", {{X, ":0"}, {D, "KDE"}}, K::Kde},
        SessionCase{"KdeWayland", {{W, "wayland-0"}, {D, "KDE"}}, K::Kde},
        SessionCase{"Xfce", {{X, ":0"}, {D, "XFCE"}}, K::Xfce},
        SessionCase{"Mate", {{X, ":0"}, {D, "MATE"}}, K::Mate},
        SessionCase{"Cinnamon", {{X, ":0"}, {D, "X-Cinnamon"}}, K::Cinnamon},
        SessionCase{"Lxqt", {{X, ":0"}, {D, "LXQt"}}, K::Lxqt},
        SessionCase{"Lxde", {{X, ":0"}, {D, "LXDE"}}, K::Lxde},
        SessionCase{"Sway", {{W, "wayland-1"}, {D, "sway"}, {"SWAYSOCK", "/run/user/1/sway-ipc.sock"}}, K::Sway},
        SessionCase{"SwayWithoutItsSocket", {{W, "wayland-1"}, {D, "sway"}}, K::PictureFile},
        SessionCase{"Hyprland", {{W, "wayland-1"}, {D, "Hyprland"}}, K::Hyprland},
        SessionCase{"FirstKnownNameWins", {{X, ":0"}, {D, "Unknown:XFCE:GNOME"}}, K::Xfce},
        SessionCase{"CaseDoesNotMatter", {{X, ":0"}, {D, "xfce"}}, K::Xfce},
        SessionCase{"KdeMarker", {{X, ":0"}, {"KDE_FULL_SESSION", "true"}}, K::Kde},
        SessionCase{"GnomeMarker", {{X, ":0"}, {"GNOME_DESKTOP_SESSION_ID", "this-is-deprecated"}}, K::Gnome},
        SessionCase{"MateMarker", {{X, ":0"}, {"MATE_DESKTOP_SESSION_ID", "this-is-deprecated"}}, K::Mate},
        SessionCase{"SwayMarker", {{W, "wayland-1"}, {"SWAYSOCK", "/run/sway.sock"}}, K::Sway},
        SessionCase{"HyprlandMarker", {{W, "wayland-1"}, {"HYPRLAND_INSTANCE_SIGNATURE", "abc"}}, K::Hyprland},
        SessionCase{"DesktopSession", {{X, ":0"}, {"DESKTOP_SESSION", "plasma"}}, K::Kde},
        SessionCase{"SessionDesktop", {{X, ":0"}, {"XDG_SESSION_DESKTOP", "lxqt"}}, K::Lxqt},
        SessionCase{"BareX", {{X, ":0"}}, K::X11Root},
        SessionCase{"UnknownWindowManager", {{X, ":0"}, {D, "i3"}, {"DESKTOP_SESSION", "i3"}}, K::X11Root},
        SessionCase{"UnknownWaylandCompositor", {{W, "wayland-0"}, {X, ":0"}, {D, "niri"}}, K::PictureFile},
        SessionCase{"PictureFileAsked", {{X, ":0"}, {D, "XFCE"}, {"VELMORA_DESKTOP", "picture-file"}}, K::PictureFile},
        SessionCase{"PictureFileAskedNoDisplay", {{"VELMORA_DESKTOP", "picture-file"}}, K::PictureFile},
        SessionCase{"OtherDesktopSettingIsNotAsked", {{X, ":0"}, {D, "XFCE"}, {"VELMORA_DESKTOP", "file"}}, K::Xfce}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessEnvironment, ReadsTheRealEnvironment) {
    // The last argument overwrites an inherited value, so the result does not depend on how the
    // test was started.
    setenv("VELMORA_TEST_VARIABLE", "value", 1);
    unsetenv("VELMORA_TEST_UNSET");
    const Environment environment = processEnvironment();
    EXPECT_EQ(environment("VELMORA_TEST_VARIABLE"), "value");
    // An unset variable has to come back as nullopt, not as an empty string.
    EXPECT_EQ(environment("VELMORA_TEST_UNSET"), std::nullopt);
}

}  // namespace
}  // namespace desktop::test
