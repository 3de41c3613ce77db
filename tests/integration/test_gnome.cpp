// GNOME Shell 43 with Mesa's software GL: headless as a Wayland compositor (with one or two
// virtual monitors, or one at display scale 2) and as an X11 window manager (on Xvfb, or on
// two outputs). It draws its background from org.gnome.desktop.background in dconf; the
// shell's own Screenshot call takes the screen, and its Eval call hides the top bar.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QUrl>
#include <filesystem>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/gnome_shell.h"
#include "tests/integration/support/shell_windows.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using desktop::Placement;
using namespace std::chrono_literals;

// The colour the user has set for the background: GNOME 43 shows it only where Velmora composes.
constexpr std::uint32_t kUserColour = 0x336699;

struct GnomeCase {
    const char* name;  // the case, and its screenshots' names
    bool x11;          // on Xvfb, or headless on Wayland
    std::vector<Rect> monitors;
    int scale = 1;
};

void PrintTo(const GnomeCase& c, std::ostream* out) { *out << c.name; }

// A case's name as gtest takes it.
std::string caseName(const ::testing::TestParamInfo<GnomeCase>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class GnomeShellCase : public ::testing::TestWithParam<GnomeCase> {
protected:
    void SetUp() override {
        const GnomeCase& c = GetParam();
        INTEGRATION_REQUIRE("gnome-shell", "dbus-daemon", "gdbus", "gsettings", "Xvfb");
        if (c.x11 && c.monitors.size() > 1) INTEGRATION_REQUIRE("Xorg", "xrandr");
        ASSERT_TRUE(session.startSystemBus());
        ASSERT_TRUE(session.startBus());
        ASSERT_TRUE(shell.setColour("#336699"));
        for (const char* key : {"picture-uri", "picture-uri-dark"})
            ASSERT_TRUE(session.run({"gsettings", "set", "org.gnome.desktop.background", key, "''"}).succeeded()) << key;
        session.setMonitors(c.monitors);
        session.expectColour(kUserColour);
        ASSERT_TRUE(shell.start(c.monitors, c.scale)) << "GNOME Shell did not start";
        // Nothing of its own over the background.
        ASSERT_EQ(shell.eval("Main.overview.hide(); Main.panel.hide(); Main.messageTray.bannerBlocked = true; "
                             "Main.panel.visible"),
                  "false");
    }

    std::string read(const std::string& key) {
        return unquoted(session.run({"gsettings", "get", "org.gnome.desktop.background", key}).output);
    }

    DesktopSession session{GetParam().name};
    GnomeShell shell{session, GetParam().x11};
};

TEST_P(GnomeShellCase, EveryMonitorShowsTheWallpaperAsAWindowsScreenOfItsSize) {
    const GnomeCase& c = GetParam();
    int width = 0, height = 0;
    for (const Rect& m : c.monitors) {
        width = std::max(width, m.x + m.width);
        height = std::max(height, m.y + m.height);
    }
    // The even bitmap, then the odd one, which GNOME itself would centre half a pixel off.
    session.expectEveryPlacement(30s,
                                 [&](Placement placement, const gdi::Picture& bitmap, const std::string& what) {
        // What GNOME was handed: one picture spanning the monitors, composed at the size
        // of the whole desktop, light and dark alike; the only one Velmora keeps.
        EXPECT_EQ(read("picture-options"), "spanned") << what;
        const std::string uri = read("picture-uri");
        EXPECT_EQ(read("picture-uri-dark"), uri);
        const std::string path = QUrl(QString::fromStdString(uri)).toLocalFile().toStdString();
        ASSERT_TRUE(path.starts_with(session.home() + "/.cache/velmora/")) << uri;
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(width, height)) << what;
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(session.home() + "/.cache/velmora"))
            if (entry.path().extension() == ".png") kept.push_back(entry.path().string());
        EXPECT_EQ(kept, std::vector<std::string>{path}) << what;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Gnome, GnomeShellCase,
    ::testing::Values(GnomeCase{"gnome", false, {{0, 0, 640, 400}}},
                      // Of different sizes, the second lower than the first.
                      GnomeCase{"gnome-two-monitors", false, {{0, 0, 640, 400}, {640, 20, 512, 384}}},
                      // A bitmap pixel is a device pixel at any scale.
                      GnomeCase{"gnome-scale-2", false, {{0, 0, 1600, 1200}}, 2},
                      GnomeCase{"gnome-x11", true, {{0, 0, 640, 480}}},
                      // mutter offers an output no mode smaller than 800×480 but its preferred
                      // one (the first of the dummy driver's), so the second is the larger.
                      GnomeCase{"gnome-x11-two-monitors", true, {{0, 0, 640, 400}, {640, 20, 800, 600}}}),
    caseName);

// Velmora starts as an icon: out of sight, over nothing of the wallpaper, until the user picks
// it in the shell's window switcher.
class GnomeShellIcon : public GnomeShellCase {};

TEST_P(GnomeShellIcon, VelmoraStartsAsAnIconOutOfSightAndComesBackFromTheWindowSwitcher) {
    expectVelmoraStartsAsAnIconAndComesBack(session, mutterWindows(shellEval(session, "org.gnome.Shell")), kUserColour);
}

INSTANTIATE_TEST_SUITE_P(Gnome, GnomeShellIcon,
                         ::testing::Values(GnomeCase{"gnome-icon", false, {{0, 0, 640, 400}}},
                                           GnomeCase{"gnome-x11-icon", true, {{0, 0, 640, 480}}}),
                         caseName);

}  // namespace
}  // namespace test
