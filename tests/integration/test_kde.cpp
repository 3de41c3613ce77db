// KDE Plasma: plasmashell on an X server, or on KWin's Wayland compositor (its virtual
// outputs, with Mesa's software GL), draws the desktop, and keeps each desktop's wallpaper in
// its applets file; Velmora's wallpaper call speaks to its scripting interface. Plasma lays
// tiles out from the middle of the screen and, under display scaling, shows a picture
// centred or tiled at twice its size, smoothed: the cases prove that every device pixel is
// the one Windows shows on a screen of that size, in the colour the user set.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/win/desktop/compose.h"
#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/kwin_windows.h"
#include "tests/integration/support/shell_windows.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

using desktop::Placement;
using namespace std::chrono_literals;

// The colour the user sets for the image wallpaper in Plasma's own settings.
constexpr std::uint32_t kUserColour = 0x3366CC;

// A KDE configuration file's groups ("[Containments][1][Wallpaper]...") and their entries.
using ConfigGroups = std::map<std::string, std::map<std::string, std::string>>;

ConfigGroups readConfig(const std::string& path) {
    ConfigGroups groups;
    std::ifstream file(path);
    std::string group;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("[")) {
            group = line;
        } else if (const auto equals = line.find('='); equals != std::string::npos && !group.empty()) {
            groups[group][line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return groups;
}

// The image plugin's settings of each desktop of the current activity, by the screen it is
// on, as Plasma saved them. Desktops of other activities (one Plasma made while the activity
// manager was still starting) are not shown.
std::map<int, std::map<std::string, std::string>> savedWallpapers(const DesktopSession& session) {
    const std::string activity = readConfig(session.configHome() + "/kactivitymanagerdrc")["[main]"]["currentActivity"];
    const ConfigGroups applets = readConfig(session.configHome() + "/plasma-org.kde.plasma.desktop-appletsrc");
    std::map<int, std::map<std::string, std::string>> wallpapers;
    for (const auto& [group, entries] : applets) {
        if (!group.starts_with("[Containments]") || group.find("][", 14) != std::string::npos) continue;
        const auto plugin = entries.find("plugin"), on = entries.find("activityId"), screen = entries.find("lastScreen");
        if (plugin == entries.end() || plugin->second != "org.kde.plasma.folder" || on == entries.end() ||
            on->second != activity || screen == entries.end())
            continue;
        const auto wallpaper = applets.find(group + "[Wallpaper][org.kde.image][General]");
        wallpapers[std::stoi(screen->second)] = wallpaper == applets.end() ? std::map<std::string, std::string>{} : wallpaper->second;
    }
    return wallpapers;
}

RunResult evaluateScript(DesktopSession& session, const std::string& script) {
    return session.run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
                        "org.kde.PlasmaShell.evaluateScript", "string:" + script});
}

// What the shell prints for the script ("" when it cannot be asked): dbus-send shows it
// as `string "..."`.
std::string shellAnswer(DesktopSession& session, const std::string& script) {
    const RunResult reply = evaluateScript(session, script);
    const auto start = reply.output.find("string \"");
    const auto end = reply.output.rfind('"');
    if (!reply.succeeded() || start == std::string::npos || end < start + 8) return {};
    return reply.output.substr(start + 8, end - start - 8);
}

// Where the shell has the screen of each desktop of the current activity, in its own
// (scaled) pixels: "x,y WxH;" each. Until the activity manager has answered, the current
// activity is the null one.
const char* const kScreensScript =
    "var activity = currentActivity(), text = \"\";\n"
    "var shown = activity == \"00000000-0000-0000-0000-000000000000\" ? [] : desktopsForActivity(activity);\n"
    "for (var i = 0; i < shown.length; ++i) {\n"
    "    var g = screenGeometry(shown[i].screen);\n"
    "    if (shown[i].screen >= 0) text += g.x + \",\" + g.y + \" \" + g.width + \"x\" + g.height + \";\";\n"
    "}\n"
    "print(text);";

class Kde : public ::testing::Test {
protected:
    // Starts plasmashell in the session and waits until it shows the desktops of its current
    // activity on `screens` screens; then the user removes the panel of the first start and
    // sets a colour of their own for the image wallpaper.
    // On Wayland (no X server) the shell is up once it answers on the compositor's bus.
    void startPlasma(DesktopSession& session, std::size_t screens = 1) {
        session.environment()["XDG_CURRENT_DESKTOP"] = "KDE";
        session.environment()["KDE_FULL_SESSION"] = "true";
        session.environment()["KDE_SESSION_VERSION"] = "5";
        // Animation speed "Instant": Plasma cross-fades a new wallpaper over the old one for a
        // second, and a screenshot in between could pass for neither.
        session.writeFile(".config/kdeglobals", session.readFile(".config/kdeglobals") + "[KDE]\nAnimationDurationFactor=0\n");
        // On Wayland the bus runs already, with the compositor on it.
        if (!session.environment().count("DBUS_SESSION_BUS_ADDRESS")) {
            ASSERT_TRUE(session.startBus());
        }
        session.start({"plasmashell"});
        // The shell answers and shows a window before the activity manager has told it the
        // current activity; until then its desktop is one of no activity, which it replaces
        // (wallpaper and all) by the current activity's once that is known.
        std::string shown;
        // It starts in a few seconds here; the bound leaves room for a slow machine.
        ASSERT_TRUE(waitUntil([&] {
            if (!session.environment().count("WAYLAND_DISPLAY") && !session.windowShown("plasmashell")) return false;
            shown = shellAnswer(session, kScreensScript);
            return std::count(shown.begin(), shown.end(), ';') == std::ptrdiff_t(screens);
        }, 90s)) << "plasmashell shows no desktop of its current activity on each screen: " << shown;
        m_screens = shown;
        // The panel of the first start would stand over the wallpaper.
        ASSERT_TRUE(evaluateScript(session, "panels().forEach(function (panel) { panel.remove(); });").succeeded());
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", unsigned(kUserColour));
        ASSERT_TRUE(evaluateScript(session, std::string("desktops().forEach(function (desktop) {\n"
                                                         "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                                                         "    desktop.writeConfig(\"Color\", \"") + colour + "\");\n});")
                        .succeeded());
        session.expectColour(kUserColour);
    }

    // Sets every placement and checks each monitor's pixels, and what Plasma saved: each
    // desktop shows the desktop composed at its monitor's size in device pixels, stretched
    // (which Plasma shows pixel for pixel). So every pixel of each monitor is exactly the one
    // Windows draws on a screen of its size, far from the picture too.
    void expectEveryPlacement(DesktopSession& session, const std::vector<Rect>& monitors) {
        session.expectEveryPlacement(15s, [&](Placement placement, const gdi::Picture& bitmap, const std::string& what) {
            std::string wrong;
            EXPECT_TRUE(waitUntil([&] { return (wrong = wrongSaved(session, monitors)).empty(); })) << what << ": " << wrong;
            EXPECT_EQ(wrongPixel(session.screenshot(), bitmap, placement, monitors), "") << what;
        });
    }

    // The first pixel of a monitor that is not the one Windows draws there, or "".
    static std::string wrongPixel(const gdi::Picture& screen, const gdi::Picture& bitmap, Placement placement,
                                  const std::vector<Rect>& monitors) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const Rect& m = monitors[i];
            const gdi::Picture windows = desktop::composeDesktop(bitmap, placement, m.width, m.height, {}, 0xFF000000 | kUserColour);
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x) {
                    const std::uint32_t seen = screen.pixels.at(std::size_t(m.y + y) * screen.width + std::size_t(m.x + x));
                    const std::uint32_t drawn = windows.pixels[std::size_t(y) * m.width + std::size_t(x)];
                    if ((seen & 0xFFFFFF) != (drawn & 0xFFFFFF)) {
                        char text[96];
                        std::snprintf(text, sizeof text, "monitor %zu: pixel (%d,%d) is %06x, Windows draws %06x", i + 1, x, y,
                                      unsigned(seen & 0xFFFFFF), unsigned(drawn & 0xFFFFFF));
                        return text;
                    }
                }
        }
        return {};
    }

    // What is wrong with the wallpapers Plasma saved for the monitors' desktops, or "".
    static std::string wrongSaved(const DesktopSession& session, const std::vector<Rect>& monitors) {
        auto saved = savedWallpapers(session);
        if (saved.size() != monitors.size()) return std::to_string(saved.size()) + " desktops saved";
        for (auto& [screen, entries] : saved) {
            const std::string path = QUrl(QString::fromStdString(entries["Image"])).toLocalFile().toStdString();
            const QSize size = QImage(QString::fromStdString(path)).size();
            if (screen < 0 || std::size_t(screen) >= monitors.size()) return "a desktop on screen " + std::to_string(screen);
            const Rect& monitor = monitors[std::size_t(screen)];
            if (entries["FillMode"] != "0" || !path.starts_with(session.home() + "/.cache/velmora/") ||
                size != QSize(monitor.width, monitor.height))
                return "screen " + std::to_string(screen) + ": FillMode=" + entries["FillMode"] + " Image=" +
                       entries["Image"] + ", a picture of " + std::to_string(size.width()) + "x" +
                       std::to_string(size.height());
        }
        return {};
    }

    // Starts the session's bus and KWin's Wayland compositor on `outputs` virtual outputs
    // side by side, each `width` × `height` of its scaled pixels at the scale, and waits until
    // KWin takes screenshots of them; its clients then find it by WAYLAND_DISPLAY, as do the
    // services the bus starts for them. The screenshots are in device pixels. With `xwayland`
    // KWin also runs Xwayland, as a Plasma session on Wayland does, and its clients get its
    // DISPLAY too.
    void startKwin(DesktopSession& session, int outputs, int width, int height, int scale, bool xwayland = false) {
        Environment& environment = session.environment();
        environment["WAYLAND_DISPLAY"] = "wayland-velmora";
        environment["QT_QPA_PLATFORM"] = "wayland";
        environment["XDG_SESSION_TYPE"] = "wayland";
        ASSERT_TRUE(session.startBus());
        // KWin is installed with a file capability (to raise its own limits) that a container
        // may not grant: a copy without it runs anywhere.
        const std::string kwin = session.home() + "/.local/bin/kwin_wayland";
        std::filesystem::create_directories(session.home() + "/.local/bin");
        std::filesystem::copy_file(pathOf("kwin_wayland"), kwin);
        const Environment clients = environment;
        environment.erase("WAYLAND_DISPLAY");
        environment.erase("QT_QPA_PLATFORM");
        // KWin's own screenshots are for the clients it trusts; the case's tool is not one.
        environment["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1";
        letKwinPrint(environment);
        std::vector<std::string> argv = {kwin, "--virtual", "--socket", "wayland-velmora", "--output-count",
                                         std::to_string(outputs), "--width", std::to_string(width), "--height",
                                         std::to_string(height), "--scale", std::to_string(scale), "--no-lockscreen",
                                         "--no-global-shortcuts"};
        if (xwayland) argv.push_back("--xwayland");
        Process& compositor = session.start(argv);
        environment = clients;
        session.takeScreenshotsWith([&session] {
            const std::string shot = session.home() + "/screen.png";
            std::filesystem::remove(shot);
            if (!session.run({VELMORA_KWIN_SCREENSHOT_PROGRAM, shot}, 10s).succeeded()) return gdi::Picture{};
            return loadScreenshot(shot);
        });
        const int expectedWidth = outputs * width * scale, expectedHeight = height * scale;
        ASSERT_TRUE(waitUntil([&] {
            if (!compositor.running()) return true;
            const gdi::Picture screen = session.screenshot();
            return screen.width == expectedWidth && screen.height == expectedHeight;
        }, 40s) && compositor.running()) << "KWin takes no screenshot of " << expectedWidth << "x" << expectedHeight;
        if (!xwayland) return;
        // Xwayland takes the first free display; its lock file names KWin, which holds it.
        std::string display;
        ASSERT_TRUE(waitUntil([&] { return !(display = xwaylandDisplay(compositor.pid())).empty(); }, 20s))
            << "KWin runs no Xwayland";
        environment["DISPLAY"] = display;
    }

    // The X display whose lock file names the process, or "".
    static std::string xwaylandDisplay(pid_t holder) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(".X") || !name.ends_with("-lock")) continue;
            std::ifstream lock(entry.path());
            pid_t pid = 0;
            if (lock >> pid && pid == holder) return ":" + name.substr(2, name.size() - 7);
        }
        return {};
    }

    std::string m_screens;  // the shell's screens, as kScreensScript prints them
};

// One screen: the even and the odd bitmap, centred in the user's colour, then tiled from
// the top-left corner.
TEST_F(Kde, PlasmashellShowsTheWallpaperCentredThenTiledFromTheTopLeftCorner) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "dbus-send", "plasmashell");
    DesktopSession session("kde");
    ASSERT_TRUE(session.startXServer());
    ASSERT_NO_FATAL_FAILURE(startPlasma(session));
    expectEveryPlacement(session, {{0, 0, session.width(), session.height()}});
}

// At display scale 2, as a KDE user sets it: the session exports the scale of each screen to
// Qt, and Plasma scales with Qt. On both screens one bitmap pixel is still one device pixel,
// as on Windows.
TEST_F(Kde, AtScale2EveryBitmapPixelIsOneDevicePixel) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "dbus-daemon", "dbus-send", "plasmashell");
    DesktopSession session("kde-scale2");
    session.writeFile(".config/kdeglobals", "[KScreen]\nScaleFactor=2\nScreenScaleFactors=DUMMY0=2;DUMMY1=2;\n");
    session.environment()["QT_SCREEN_SCALE_FACTORS"] = "DUMMY0=2;DUMMY1=2;";
    session.environment()["PLASMA_USE_QT_SCALING"] = "1";
    const std::vector<Rect> monitors = {{0, 0, 640, 400}, {640, 20, 512, 384}};
    ASSERT_TRUE(session.startXServer(monitors));
    ASSERT_NO_FATAL_FAILURE(startPlasma(session, 2));
    // The shell works in pixels of twice the size; Qt keeps each screen's corner where the
    // display has it.
    ASSERT_EQ(m_screens, "0,0 320x200;640,20 256x192;");
    expectEveryPlacement(session, monitors);
}

// Two screens of different sizes, the second lower than the first, on outputs of their own
// (Qt shows a screen for each output, not for a RandR monitor without one): each shows what
// a Windows screen of its size shows.
TEST_F(Kde, EveryScreenShowsTheWallpaperAsAWindowsScreenOfItsSize) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "dbus-daemon", "dbus-send", "plasmashell");
    DesktopSession session("kde-two-screens");
    const std::vector<Rect> monitors = {{0, 0, 640, 400}, {640, 20, 512, 384}};
    ASSERT_TRUE(session.startXServer(monitors));
    ASSERT_NO_FATAL_FAILURE(startPlasma(session, monitors.size()));
    expectEveryPlacement(session, monitors);
}

// On Wayland, one output at scale 1: KWin's own compositor, as in a Plasma Wayland session.
TEST_F(Kde, OnWaylandPlasmashellShowsTheWallpaperCentredThenTiledFromTheTopLeftCorner) {
    INTEGRATION_REQUIRE("kwin_wayland", "dbus-daemon", "dbus-send", "plasmashell");
    DesktopSession session("kde-wayland");
    ASSERT_NO_FATAL_FAILURE(startKwin(session, 1, 640, 400, 1));
    session.setMonitors({{0, 0, 640, 400}});
    ASSERT_NO_FATAL_FAILURE(startPlasma(session));
    ASSERT_EQ(m_screens, "0,0 640x400;");
    expectEveryPlacement(session, session.monitors());
}

// On Wayland at display scale 2, on two outputs, with Xwayland beside: the shell works in
// pixels of twice the size, and Xwayland's RandR speaks of the same scaled pixels, not the
// device's. On both outputs one bitmap pixel is still one device pixel, each output a
// Windows screen of its own.
TEST_F(Kde, OnWaylandAtScale2EveryBitmapPixelIsOneDevicePixelOnEveryScreen) {
    INTEGRATION_REQUIRE("kwin_wayland", "Xwayland", "dbus-daemon", "dbus-send", "plasmashell");
    DesktopSession session("kde-wayland-scale2");
    ASSERT_NO_FATAL_FAILURE(startKwin(session, 2, 320, 200, 2, true));
    session.setMonitors({{0, 0, 640, 400}, {640, 0, 640, 400}});
    ASSERT_NO_FATAL_FAILURE(startPlasma(session, 2));
    ASSERT_EQ(m_screens, "0,0 320x200;320,0 320x200;");
    expectEveryPlacement(session, session.monitors());
}

// KWin alone draws black where no window is.
constexpr std::uint32_t kKwinBlack = 0x000000;

// Velmora starts as an icon: KWin keeps its window minimised and draws nothing of it, until
// the user brings it back from KWin's task switcher or Plasma's task manager.
TEST_F(Kde, OnWaylandVelmoraStartsAsAnIconOutOfSightAndComesBackFromTheTaskSwitcher) {
    INTEGRATION_REQUIRE("kwin_wayland", "dbus-daemon", "dbus-send");
    DesktopSession session("kde-wayland-icon");
    session.environment()["XDG_CURRENT_DESKTOP"] = "KDE";
    ASSERT_NO_FATAL_FAILURE(startKwin(session, 1, 640, 400, 1));
    expectVelmoraStartsAsAnIconAndComesBack(session, kwinWindows(session, "kwin_wayland"), kKwinBlack);
}

// On X11 as well: kwin_x11 on the X server, as a Plasma session on X11 runs it.
TEST_F(Kde, OnX11VelmoraStartsAsAnIconOutOfSightAndComesBackFromTheTaskSwitcher) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "dbus-send", "kwin_x11");
    DesktopSession session("kde-x11-icon");
    session.environment()["XDG_CURRENT_DESKTOP"] = "KDE";
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    const Environment clients = session.environment();
    letKwinPrint(session.environment());
    session.start({"kwin_x11"});
    session.environment() = clients;
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }, 30s)) << "kwin_x11 does not run";
    expectVelmoraStartsAsAnIconAndComesBack(session, kwinWindows(session, "kwin_x11"), kKwinBlack);
}

}  // namespace
}  // namespace test
