// The README's pictures of each desktop as its user sees it: the desktop's own panel and
// icons, Velmora's wallpaper set by Velmora itself (a list of one wallpaper and `velmora
// --next`), Velmora's button in the panel's task list or its window where the desktop has
// none. Not part of the suite: tools/desktop_pictures.sh runs one desktop at a time
// (--gtest_filter=UsersDesktop.<Name>) after installing the desktops' panels. Each keeps its
// picture only once the screen shows the wallpaper placed as Windows places it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/integration/pictures/users_desktop.h"
#include "tests/integration/support/desktop_user.h"
#include "tests/integration/support/gnome_shell.h"
#include "tests/integration/support/cinnamon.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Velmora started and told to change, its window brought into sight where no panel lists
// it, and the screen kept once it shows the wallpaper; the covered parts (panels, icons,
// Velmora's window) are not checked.
void showWallpaper(UsersDesktop& users, const std::vector<Rect>& covered = {},
                   const std::function<void()>& showWindow = {}) {
    ASSERT_TRUE(users.startVelmora()) << "Velmora did not start";
    ASSERT_TRUE(users.next()) << "velmora --next was not heard";
    if (showWindow) {
        ASSERT_NO_FATAL_FAILURE(showWindow());
    }
    ASSERT_EQ(users.waitForWallpaper(covered), "");
    ASSERT_TRUE(users.keep()) << "VELMORA_DESKTOP_PICTURES names no folder";
}

// The panels and the icons (with their labels) at the edges of an 800 × 600 screen.
const std::vector<Rect> kEdges = {{0, 0, 800, 48}, {0, 552, 800, 48}, {0, 0, 176, 600}};

std::string shipped(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(UsersDesktop, IceWM) {
    UsersDesktop users("icewm", Wallpaper::Lake);
    DesktopSession& session = users.session();
    // Its clock without the seconds, so the screen holds still.
    session.writeFile(".icewm/preferences", "TimeFormat=\"%H:%M\"\n");
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"icewm"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users));
}

TEST(UsersDesktop, Fluxbox) {
    UsersDesktop users("fluxbox", Wallpaper::Bricks);
    DesktopSession& session = users.session();
    // Its style would set a background of its own, whenever fbsetbg gets to it.
    session.writeFile(".fluxbox/overlay", "background: none\n");
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"fluxbox"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users, kEdges));
}

TEST(UsersDesktop, Xfce) {
    UsersDesktop users("xfce", Wallpaper::Lake);
    DesktopSession& session = users.session();
    session.environment()["XDG_CURRENT_DESKTOP"] = "XFCE";
    // The panels XFCE gives a new user, without asking on its first start.
    session.writeFile(".config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml",
                      shipped("/etc/xdg/xfce4/panel/default.xml"));
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"xfwm4", "--compositor=off"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    session.start({"xfce4-panel"});
    session.start({"xfdesktop"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Xfdesktop") && session.windowShown("Xfce4-panel"); }, 30s));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users));
}

TEST(UsersDesktop, Lxde) {
    UsersDesktop users("lxde", Wallpaper::Bricks);
    DesktopSession& session = users.session();
    session.environment()["XDG_CURRENT_DESKTOP"] = "LXDE";
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"openbox"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    session.start({"lxpanel"});
    session.start({"pcmanfm", "--desktop"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Pcmanfm") && session.windowShown("lxpanel"); }, 30s));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users, kEdges));
}

TEST(UsersDesktop, Lxqt) {
    UsersDesktop users("lxqt", Wallpaper::Lake);
    DesktopSession& session = users.session();
    session.environment()["XDG_CURRENT_DESKTOP"] = "LXQt";
    // Where LXQt's session finds the settings it ships (the panel's, the theme's).
    session.environment()["XDG_CONFIG_DIRS"] = "/etc/xdg:/usr/share";
    // The desktop's profile as LXQt ships it: Home, Trash, Computer and Network on the desktop.
    session.writeFile(".config/pcmanfm-qt/lxqt/settings.conf", shipped("/usr/share/pcmanfm-qt/lxqt/settings.conf"));
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"openbox"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    session.start({"lxqt-panel"});
    session.start({"pcmanfm-qt", "--desktop", "--profile=lxqt"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("pcmanfm-qt") && session.windowShown("lxqt-panel"); }, 30s));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users));
}

TEST(UsersDesktop, Mate) {
    UsersDesktop users("mate", Wallpaper::Bricks);
    DesktopSession& session = users.session();
    session.environment()["XDG_CURRENT_DESKTOP"] = "MATE";
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"marco", "--no-composite"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    session.start({"mate-panel"});
    session.start({"caja", "-n", "--force-desktop"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Caja") && session.windowShown("Mate-panel"); }, 30s));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users, kEdges));
}

TEST(UsersDesktop, Kde) {
    UsersDesktop users("kde", Wallpaper::Bricks);
    DesktopSession& session = users.session();
    session.environment()["XDG_CURRENT_DESKTOP"] = "KDE";
    session.environment()["KDE_FULL_SESSION"] = "true";
    session.environment()["KDE_SESSION_VERSION"] = "5";
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    // Any window manager lists the windows for Plasma's task manager.
    session.start({"openbox"});
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    session.start({"plasmashell"});
    ASSERT_TRUE(waitUntil([&] { return session.busNameOwned("org.kde.plasmashell") && session.windowShown("plasmashell"); },
                          90s));
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users, kEdges));
}

TEST(UsersDesktop, Cinnamon) {
    UsersDesktop users("cinnamon", Wallpaper::Lake);
    DesktopSession& session = users.session();
    ASSERT_TRUE(session.startXServer());
    // nemo-desktop draws no icons for root unless told to treat it as any user.
    ASSERT_TRUE(startCinnamon(session, {{"org.nemo.preferences", "treat-root-as-normal", "true"}}))
        << "Cinnamon did not start";
    session.start({"nemo-desktop"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Nemo-desktop"); }, 30s)) << "nemo-desktop shows no icons";
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users));
}

// Where Velmora's window is put once it is shown, over a tiled wallpaper.
constexpr Rect kShownWindow = {280, 250, 260, 120};

// GNOME has no task list: Velmora's window is brought back as its Activities overview would,
// and moved to the middle.
void restoreVelmora(GnomeShell& shell) {
    ASSERT_EQ(shell.eval("const w = global.get_window_actors().map(a => a.meta_window)"
                         ".filter(w => w.get_title().startsWith('Velmora')); "
                         "w.forEach(w => { Main.activateWindow(w); w.move_frame(true, " +
                         std::to_string(kShownWindow.x) + ", " + std::to_string(kShownWindow.y) + "); }); w.length"),
              "1");
}

// The shell as a user finds it after logging in: no overview, no notices.
void settle(GnomeShell& shell) {
    ASSERT_NE(shell.eval("Main.overview.hide(); Main.messageTray.bannerBlocked = true"), "");
    ASSERT_TRUE(waitUntil([&] { return shell.eval("Main.overview.visible") == "false"; }));
}

TEST(UsersDesktop, Gnome) {
    UsersDesktop users("gnome", Wallpaper::Bricks);
    DesktopSession& session = users.session();
    GnomeShell shell(session);
    ASSERT_TRUE(session.startSystemBus());
    ASSERT_TRUE(session.startBus());
    ASSERT_TRUE(shell.start({{0, 0, 800, 600}})) << "GNOME Shell did not start";
    ASSERT_NO_FATAL_FAILURE(settle(shell));
    session.environment()["QT_QPA_PLATFORM"] = "wayland";
    // The top bar, and Velmora's window.
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users, {{0, 0, 800, 40}, kShownWindow}, [&] { restoreVelmora(shell); }));
}

TEST(UsersDesktop, GnomeTwoMonitors) {
    UsersDesktop users("gnome-two-monitors", Wallpaper::Lake, 1120, 480);
    DesktopSession& session = users.session();
    GnomeShell shell(session);
    ASSERT_TRUE(session.startSystemBus());
    ASSERT_TRUE(session.startBus());
    // Of different sizes, the second lower than the first.
    const std::vector<Rect> monitors = {{0, 0, 640, 480}, {640, 60, 480, 360}};
    ASSERT_TRUE(shell.start(monitors)) << "GNOME Shell did not start";
    session.setMonitors(monitors);
    ASSERT_NO_FATAL_FAILURE(settle(shell));
    session.environment()["QT_QPA_PLATFORM"] = "wayland";
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users));
}

// sway's bus, its programs and Velmora run as the desktop's user; the test's own look in.
class SwayUser {
public:
    explicit SwayUser(DesktopSession& session) : m_session(session) {}

    bool start() {
        Environment& environment = m_session.environment();
        environment["XDG_CURRENT_DESKTOP"] = "sway";
        environment["WLR_BACKENDS"] = "headless";
        environment["WLR_RENDERER"] = "pixman";
        environment["WLR_LIBINPUT_NO_DEVICES"] = "1";
        environment["QT_QPA_PLATFORM"] = "wayland";
        m_runtime = environment["XDG_RUNTIME_DIR"];
        const std::string socket = m_runtime + "/bus";
        m_session.writeFile("bus.conf",
                            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig><type>session</type><listen>unix:path=" + socket +
                                "</listen><auth>EXTERNAL</auth>\n<policy context=\"default\"><allow user=\"*\"/>"
                                "<allow own=\"*\"/><allow send_destination=\"*\"/><allow eavesdrop=\"true\"/>"
                                "</policy></busconfig>\n");
        // Its bar at the top, with the time as sway's own configuration shows it.
        m_session.writeFile("sway.conf", "xwayland disable\noutput * resolution " + std::to_string(m_session.width()) +
                                             "x" + std::to_string(m_session.height()) +
                                             "\nbar {\n  position top\n  status_command while date +'%Y-%m-%d %H:%M'; "
                                             "do sleep 60; done\n}\n");
        // The desktop's user may not reach the build folder: it runs a copy in the session's.
        m_velmora = m_runtime + "/velmora";
        fs::copy_file(VELMORA_PROGRAM, m_velmora);
        if (!handOverToDesktopUser(fs::path(m_session.home()).parent_path().string())) return false;
        m_session.start(asDesktopUser({"dbus-daemon", "--config-file=" + m_session.home() + "/bus.conf", "--nofork",
                                       "--nopidfile"}));
        if (!waitUntil([&] { return fs::exists(socket); })) return false;
        environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket;
        Process& sway = m_session.start(asDesktopUser({"sway", "--config", m_session.home() + "/sway.conf"}));
        std::string ipc, display;
        if (!waitUntil([&] {
                std::error_code error;
                for (const auto& entry : fs::directory_iterator(m_runtime, error)) {
                    const std::string name = entry.path().filename().string();
                    if (name.starts_with("sway-ipc.") && name.ends_with(".sock")) ipc = entry.path().string();
                    if (name.starts_with("wayland-") && !name.ends_with(".lock")) display = name;
                }
                return (!ipc.empty() && !display.empty()) || !sway.running();
            }, 20s) || !sway.running())
            return false;
        environment["SWAYSOCK"] = ipc;
        environment["WAYLAND_DISPLAY"] = display;
        m_session.takeScreenshotsWith([this] { return screenshot(); });
        return true;
    }

    std::vector<std::string> velmora() const { return asDesktopUser({m_velmora}); }

    // The screen as grim takes it (grim is a client like any other).
    gdi::Picture screenshot() {
        const std::string shot = m_runtime + "/screen.png";
        fs::remove(shot);
        if (!m_session.run(asDesktopUser({"grim", shot})).succeeded()) return {};
        return loadScreenshot(shot);
    }

private:
    DesktopSession& m_session;
    std::string m_runtime, m_velmora;
};

TEST(UsersDesktop, Sway) {
    UsersDesktop users("sway", Wallpaper::Bricks);
    DesktopSession& session = users.session();
    SwayUser sway(session);
    ASSERT_TRUE(sway.start()) << "sway did not start";
    users.runVelmoraAs(sway.velmora());
    // The bar, and Velmora's window, which sway shows floating in the middle. Velmora starts as
    // an icon, in sway's scratchpad; the user shows it from there.
    ASSERT_NO_FATAL_FAILURE(showWallpaper(users, {{0, 0, 800, 40}, {160, 120, 480, 360}}, [&] {
        ASSERT_TRUE(waitUntil([&] { return session.run({"swaymsg", "scratchpad show"}).succeeded(); }));
    }));
}

}  // namespace
}  // namespace test
