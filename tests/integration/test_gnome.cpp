// GNOME Shell 43 with Mesa's software GL: headless as a Wayland compositor (with one or two
// virtual monitors, or one at display scale 2) and on Xvfb as an X11 window manager. It
// draws its background from org.gnome.desktop.background in dconf; the shell's own
// Screenshot call takes the screen. A small extension in the test's home allows that call
// and the Eval call that hides the top bar, as the shell's development mode would.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QUrl>
#include <filesystem>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/monitors_file.h"
#include "tests/integration/support/shell_windows.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using desktop::Placement;
using namespace std::chrono_literals;

constexpr const char* kExtension = "velmora-test@velmora";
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

class GnomeShell : public ::testing::TestWithParam<GnomeCase> {
protected:
    void SetUp() override {
        const GnomeCase& c = GetParam();
        INTEGRATION_REQUIRE("gnome-shell", "dbus-daemon", "gdbus", "gsettings", "Xvfb");
        Environment& environment = session.environment();
        environment["XDG_CURRENT_DESKTOP"] = "GNOME";
        environment["XDG_SESSION_TYPE"] = c.x11 ? "x11" : "wayland";
        environment["LIBGL_ALWAYS_SOFTWARE"] = "1";
        ASSERT_TRUE(session.startSystemBus());
        ASSERT_TRUE(session.startBus());
        session.writeFile(".local/share/gnome-shell/extensions/" + std::string(kExtension) + "/metadata.json",
                          "{\"uuid\": \"" + std::string(kExtension) +
                              "\", \"name\": \"Velmora's tests\", \"description\": \"Lets the tests look\", "
                              "\"shell-version\": [\"43\"]}\n");
        session.writeFile(".local/share/gnome-shell/extensions/" + std::string(kExtension) + "/extension.js",
                          "function init() {\n"
                          "    return { enable() { global.context.unsafe_mode = true; }, disable() {} };\n"
                          "}\n");
        for (const auto& setting : std::vector<std::vector<std::string>>{
                 {"org.gnome.shell", "enabled-extensions", "['" + std::string(kExtension) + "']"},
                 {"org.gnome.desktop.background", "primary-color", "'#336699'"},
                 {"org.gnome.desktop.background", "picture-uri", "''"},
                 {"org.gnome.desktop.background", "picture-uri-dark", "''"}})
            ASSERT_TRUE(session.run({"gsettings", "set", setting[0], setting[1], setting[2]}).succeeded()) << setting[1];

        std::vector<std::string> shell = {"gnome-shell"};
        const std::vector<Rect>& monitors = c.monitors;
        // The monitors laid out as the user left them: mutter would put them side by side at
        // its start, at scale 1.
        if (c.x11 && monitors.size() == 1) {
            ASSERT_TRUE(session.startXServer());
        } else if (c.x11) {
            // On outputs of their own.
            ASSERT_TRUE(session.startXServer(monitors));
            session.writeFile(".config/monitors.xml", monitorsFile(dummyOutputs(monitors)));
        } else {
            std::vector<SavedMonitor> virtualMonitors;
            for (std::size_t i = 0; i < monitors.size(); ++i) {
                const std::string id = std::to_string(i);
                virtualMonitors.push_back({"Meta-" + id, "MetaVendor", "MetaVirtualMonitor", "0x0" + id, monitors[i]});
                shell.insert(shell.end(), {"--virtual-monitor", std::to_string(monitors[i].width) + "x" +
                                                                    std::to_string(monitors[i].height)});
            }
            session.writeFile(".config/monitors.xml", monitorsFile(virtualMonitors, c.scale));
            shell.insert(shell.end(), {"--headless", "--wayland", "--no-x11", "--wayland-display", "wayland-0"});
        }
        if (c.x11) shell.insert(shell.end(), {"--x11", "--sm-disable"});
        session.setMonitors(monitors);
        session.expectColour(kUserColour);
        Process& gnomeShell = session.start(shell);
        // Up once its start-up animation is over; then nothing of its own over the background.
        ASSERT_TRUE(waitUntil([&] { return eval("Main.layoutManager._startingUp") == "false" || !gnomeShell.running(); },
                              40s) &&
                    gnomeShell.running())
            << "GNOME Shell did not start";
        ASSERT_EQ(eval("Main.overview.hide(); Main.panel.hide(); Main.messageTray.bannerBlocked = true; "
                       "Main.panel.visible"),
                  "false");
        // Its clients (Velmora's wallpaper call among them) find it by its display's name.
        if (!c.x11) environment["WAYLAND_DISPLAY"] = "wayland-0";
        session.takeScreenshotsWith([this] { return screenshot(); });
        // Software GL on a busy machine: the shell answers once it has drawn its first frames.
        ASSERT_TRUE(waitUntil([&] { return screenshot().width > 0; }, 40s)) << "GNOME Shell takes no screenshot";
    }

    gdi::Picture screenshot() {
        const std::string shot = session.home() + "/screen.png";
        fs::remove(shot);
        const RunResult taken =
            session.run({"gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
                         "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot", "false",
                         "false", shot},
                        10s);
        if (!taken.succeeded()) return {};
        return loadScreenshot(shot);
    }

    std::string read(const std::string& key) {
        return unquoted(session.run({"gsettings", "get", "org.gnome.desktop.background", key}).output);
    }

    DesktopSession session{GetParam().name};
    const ShellEval eval = shellEval(session, "org.gnome.Shell");
};

TEST_P(GnomeShell, EveryMonitorShowsTheWallpaperAsAWindowsScreenOfItsSize) {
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
    Gnome, GnomeShell,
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
class GnomeShellIcon : public GnomeShell {};

TEST_P(GnomeShellIcon, VelmoraStartsAsAnIconOutOfSightAndComesBackFromTheWindowSwitcher) {
    expectVelmoraStartsAsAnIconAndComesBack(session, eval, kUserColour);
}

INSTANTIATE_TEST_SUITE_P(Gnome, GnomeShellIcon,
                         ::testing::Values(GnomeCase{"gnome-icon", false, {{0, 0, 640, 400}}},
                                           GnomeCase{"gnome-x11-icon", true, {{0, 0, 640, 480}}}),
                         caseName);

}  // namespace
}  // namespace test
