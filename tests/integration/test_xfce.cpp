// XFCE: xfdesktop draws the backdrop that xfconfd keeps in the xfce4-desktop channel, under
// XFCE's own window manager.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

using desktop::Placement;

// xfdesktop's image-style for each placement.
const char* imageStyle(Placement placement) { return placement == Placement::Centred ? "1" : "2"; }

TEST(Xfce, XfdesktopShowsTheWallpaperCentredThenTiled) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "xfdesktop", "xfwm4", "xfconf-query");
    DesktopSession session("xfce");
    session.environment()["XDG_CURRENT_DESKTOP"] = "XFCE";
    ASSERT_TRUE(session.startXServer());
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
    ASSERT_TRUE(waitUntil([&] { return listed().find("/workspace1/last-image") != std::string::npos; }))
        << "xfdesktop wrote no backdrop:\n" << listed();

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
        EXPECT_EQ(backdrops, 2) << properties;
    });
}

}  // namespace
}  // namespace test
