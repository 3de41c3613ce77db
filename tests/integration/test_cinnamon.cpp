// Cinnamon on Xvfb or on two outputs: its shell with csd-background, which draws
// org.cinnamon.desktop.background onto the root window (support/cinnamon.h).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QUrl>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/monitors_file.h"
#include "tests/integration/support/cinnamon.h"
#include "tests/integration/support/shell_windows.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

using desktop::Placement;
using namespace std::chrono_literals;

// The user's own colour for the background, which Cinnamon shows around a centred picture.
constexpr std::uint32_t kUserColour = 0x336699;

// Cinnamon in the user's colour, with no panel over the desktop.
void startInTheUsersColour(DesktopSession& session) {
    ASSERT_TRUE(startCinnamon(session, {{"org.cinnamon", "panels-enabled", "[]"},
                                        {"org.cinnamon.desktop.background", "primary-color", "'#336699'"},
                                        {"org.cinnamon.desktop.background", "picture-uri", "''"}}))
        << "Cinnamon did not start";
    session.expectColour(kUserColour);
}

// Every monitor shows the bitmap as a Windows screen of its size would.
void expectEveryPlacementOnEveryMonitor(DesktopSession& session) {
    session.expectEveryPlacement(20s,
                                 [&](Placement placement, const gdi::Picture& bitmap, const std::string& what) {
        // What Cinnamon was handed: the desktop composed at the screen's size, spanning the
        // monitors.
        const auto read = [&](const std::string& key) {
            return unquoted(session.run({"gsettings", "get", "org.cinnamon.desktop.background", key}).output);
        };
        EXPECT_EQ(read("picture-options"), "spanned") << what;
        const std::string path = QUrl(QString::fromStdString(read("picture-uri"))).toLocalFile().toStdString();
        ASSERT_TRUE(path.starts_with(session.home() + "/.cache/velmora/")) << path;
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(session.width(), session.height())) << what;
    });
}

TEST(Cinnamon, TheScreenShowsTheWallpaperAsAWindowsScreenOfItsSize) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "gsettings", "cinnamon", "csd-background", "python3");
    DesktopSession session("cinnamon");
    ASSERT_TRUE(session.startXServer());
    ASSERT_NO_FATAL_FAILURE(startInTheUsersColour(session));
    expectEveryPlacementOnEveryMonitor(session);
}

// Of different sizes, the second lower than the first, on outputs of their own. muffin
// offers an output no mode smaller than 800×480 but its preferred one (the first of the
// dummy driver's), so the second is the larger.
TEST(Cinnamon, EveryMonitorShowsTheWallpaperAsAWindowsScreenOfItsSize) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "dbus-daemon", "gsettings", "cinnamon", "csd-background", "python3");
    DesktopSession session("cinnamon-two-monitors");
    const std::vector<Rect> monitors = {{0, 0, 640, 400}, {640, 20, 800, 600}};
    ASSERT_TRUE(session.startXServer(monitors));
    // Laid out as the user left them: muffin would put them side by side at its start.
    session.writeFile(".config/cinnamon-monitors.xml", monitorsFile(dummyOutputs(monitors)));
    ASSERT_NO_FATAL_FAILURE(startInTheUsersColour(session));
    expectEveryPlacementOnEveryMonitor(session);
}

// Velmora starts as an icon: out of sight, over nothing of the wallpaper, until the user picks
// it in the shell's window switcher.
TEST(Cinnamon, VelmoraStartsAsAnIconOutOfSightAndComesBackFromTheWindowSwitcher) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "gsettings", "gdbus", "cinnamon", "csd-background", "python3");
    DesktopSession session("cinnamon-icon");
    ASSERT_TRUE(session.startXServer());
    ASSERT_NO_FATAL_FAILURE(startInTheUsersColour(session));
    expectVelmoraStartsAsAnIconAndComesBack(session, mutterWindows(shellEval(session, "org.Cinnamon")), kUserColour);
}

}  // namespace
}  // namespace test
