// XFCE: xfdesktop draws the backdrop that xfconfd keeps in the xfce4-desktop channel, under
// XFCE's own window manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

using desktop::Placement;

// xfdesktop's image-style for each placement.
const char* imageStyle(Placement placement) { return placement == Placement::Centred ? "1" : "2"; }

// The colour the user has set for the backdrops, which xfdesktop shows around a centred picture.
constexpr std::uint32_t kUserColour = 0x336699;

// Gives every backdrop xfdesktop has (the folders of its last-image properties) the user's
// colour, a solid one, as its settings dialog does; false when xfconf refused it.
bool setUserColour(DesktopSession& session) {
    std::istringstream names(session.run({"xfconf-query", "-c", "xfce4-desktop", "-l"}).output);
    const std::string lastImage = "/last-image";
    int backdrops = 0;
    for (std::string name; std::getline(names, name);) {
        if (!name.ends_with(lastImage)) continue;
        const std::string folder = name.substr(0, name.size() - lastImage.size());
        const auto set = [&](const std::string& property, std::vector<std::string> typedValues) {
            std::vector<std::string> argv = {"xfconf-query", "-c", "xfce4-desktop", "-p", folder + property, "-n"};
            argv.insert(argv.end(), typedValues.begin(), typedValues.end());
            return session.run(argv).succeeded();
        };
        if (!set("/color-style", {"-t", "int", "-s", "0"}) ||
            !set("/rgba1", {"-t", "double", "-s", "0.2", "-t", "double", "-s", "0.4", "-t", "double", "-s", "0.6", "-t",
                            "double", "-s", "1"}))
            return false;
        ++backdrops;
    }
    return backdrops > 0;
}

// XFCE's window manager and desktop on the session's X server, once xfdesktop has filled in
// the backdrop properties of both workspaces on each monitor; then the user's colour on each.
void startXfce(DesktopSession& session) {
    ASSERT_TRUE(session.startBus());
    // No icons over the desktop, so every pixel of it is the backdrop's.
    ASSERT_TRUE(session.run({"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-n", "-t", "int",
                             "-s", "0"})
                    .succeeded());
    // Two workspaces, each with a backdrop of its own: the change must reach both.
    ASSERT_TRUE(session.run({"xfconf-query", "-c", "xfwm4", "-p", "/general/workspace_count", "-n", "-t", "int", "-s",
                             "2"})
                    .succeeded());
    session.start({"xfwm4", "--compositor=off"});
    session.start({"xfdesktop"});
    // xfdesktop fills in the backdrop properties of each workspace once it draws.
    const auto listed = [&] { return session.run({"xfconf-query", "-c", "xfce4-desktop", "-l"}).output; };
    const auto backdrops = [&] {
        const std::string properties = listed();
        int count = 0;
        for (std::size_t at = properties.find("/workspace1/last-image"); at != std::string::npos;
             at = properties.find("/workspace1/last-image", at + 1))
            ++count;
        return count;
    };
    const int monitors = int(std::max<std::size_t>(1, session.monitors().size()));
    ASSERT_TRUE(waitUntil([&] { return backdrops() == monitors; })) << "xfdesktop wrote no backdrop:\n" << listed();
    ASSERT_TRUE(setUserColour(session)) << listed();
    session.expectColour(kUserColour);
}

// Every backdrop XFCE has: both workspaces on each monitor.
void expectEveryPlacementOnEveryBackdrop(DesktopSession& session) {
    const int monitors = int(std::max<std::size_t>(1, session.monitors().size()));
    // The even bitmap, then an odd one, which a desktop could centre half a pixel off.
    session.expectEveryPlacement(std::chrono::seconds(15),
                                 [&](Placement placement, const gdi::Picture& bitmap, const std::string& what) {
        // What xfconfd recorded for every backdrop xfdesktop has.
        const std::string properties = session.run({"xfconf-query", "-c", "xfce4-desktop", "-l", "-v"}).output;
        std::istringstream lines(properties);
        int backdrops = 0;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string name, value;
            fields >> name >> value;
            if (name.ends_with("/image-style")) {
                ++backdrops;
                EXPECT_EQ(value, imageStyle(placement)) << name;
            }
            if (name.ends_with("/last-image")) {
                EXPECT_TRUE(value.starts_with(session.home() + "/.cache/velmora/")) << line;
            }
        }
        EXPECT_EQ(backdrops, 2 * monitors) << properties;
    });
}

TEST(Xfce, XfdesktopShowsTheWallpaperCentredThenTiled) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "xfdesktop", "xfwm4", "xfconf-query");
    DesktopSession session("xfce");
    session.environment()["XDG_CURRENT_DESKTOP"] = "XFCE";
    ASSERT_TRUE(session.startXServer());
    ASSERT_NO_FATAL_FAILURE(startXfce(session));
    expectEveryPlacementOnEveryBackdrop(session);
}

// Of different sizes, the second lower than the first, on outputs of their own (xfdesktop
// draws a backdrop for each output): each is a screen of its own, its tiles from its own corner.
TEST(Xfce, XfdesktopShowsTheWallpaperOnTwoMonitorsAsOnTwoScreens) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "dbus-daemon", "xfdesktop", "xfwm4", "xfconf-query");
    DesktopSession session("xfce-two-monitors");
    session.environment()["XDG_CURRENT_DESKTOP"] = "XFCE";
    ASSERT_TRUE(session.startXServer({{0, 0, 640, 400}, {640, 20, 512, 384}}));
    ASSERT_NO_FATAL_FAILURE(startXfce(session));
    expectEveryPlacementOnEveryBackdrop(session);
}

}  // namespace
}  // namespace test
