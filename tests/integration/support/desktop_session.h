// One integration case's private desktop session: a throw-away home with its XDG folders,
// its own X server and session bus, the desktop's programs started in that environment,
// Velmora's wallpaper call made as a separate process there, and screenshots of the screen.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "tests/integration/support/four_colours.h"
#include "tests/integration/support/processes.h"

struct _XDisplay;  // Xlib's Display, kept out of this header with its macros

namespace desktop::test {
class PrivateXServer;
}

namespace integration {

class DesktopSession {
public:
    // name: the case, for its screenshots ("xfce" gives xfce-centred.png, xfce-tiled.png).
    explicit DesktopSession(std::string name, int width = 640, int height = 480);
    // Stops every program, the last started first, then the bus and the X server. The
    // folder is removed, or kept (and named) when the test has failed.
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The throw-away home; XDG_CONFIG_HOME is home()/.config, XDG_CACHE_HOME home()/.cache.
    std::string home() const { return m_root + "/home"; }
    std::string configHome() const { return home() + "/.config"; }
    // Writes a file below the home (creating its folders).
    void writeFile(const std::string& relative, const std::string& text) const;
    // A file below the home, or "" when there is none.
    std::string readFile(const std::string& relative) const;

    // What every program of the case gets: PATH, LANG, HOME and the XDG folders, and once
    // started DISPLAY and DBUS_SESSION_BUS_ADDRESS. A case adds its desktop's variables
    // (XDG_CURRENT_DESKTOP, ...) before it starts anything.
    Environment& environment() { return m_environment; }

    // Xvfb at width × height × 24 on a free display; false when it did not start in time.
    bool startXServer();
    // dbus-daemon with the session configuration, so the desktop's services (xfconfd,
    // dconf) are started on demand within the case's environment.
    bool startBus();
    // A program of the desktop, running until the session ends or it is stopped.
    Process& start(const std::vector<std::string>& argv);
    // A tool run to its end, in the case's environment.
    RunResult run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Velmora's wallpaper call in a process of its own in this session: "0" or "1" to
    // TileWallPaper in WIN.INI, then SystemParametersInfo(SPI_SETDESKWALLPAPER) with the
    // four-colour bitmap (C:\FOUR.BMP, in the home); true when it returned TRUE.
    bool setWallpaper(desktop::Placement placement);

    // A connection of the test's own to the X server.
    _XDisplay* display();
    // Whether a window of that WM_CLASS class ("Xfdesktop", "pcmanfm-qt") is mapped on the
    // screen: a desktop program is up once its window is.
    bool windowShown(const std::string& className);
    // Whether a window manager has said it runs (the EWMH check window on the root).
    bool windowManagerRuns();
    // Whether a client owns the name on the session bus.
    bool busNameOwned(const std::string& name);
    // The whole screen as it is shown now: the X server's root window, unless the case has
    // said how to take it (a compositor that is no X server, with its own screenshot tool).
    gdi::Picture screenshot();
    void takeScreenshotsWith(std::function<gdi::Picture()> take) { m_takeScreenshot = std::move(take); }
    // Paints the root window black and drops the root setters' pixmap properties, so what an
    // ended desktop left on the root cannot pass for what the next one draws.
    void clearRoot();
    // Waits until the screen shows the four-colour bitmap so placed; empty then, else what
    // was still wrong at the time-out. The last screenshot is kept for keepScreenshot().
    std::string waitForPlacement(desktop::Placement placement, const std::vector<Rect>& covered = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // Saves the last screenshot as <name>-<centred|tiled>.png in $VELMORA_DESKTOP_SHOTS,
    // when that is set (tools/desktop_screenshots.sh sets it).
    void keepScreenshot(desktop::Placement placement);

private:
    std::string logFile(const std::string& program) const;

    std::string m_name;
    int m_width, m_height;
    std::string m_root;
    Environment m_environment;
    std::unique_ptr<desktop::test::PrivateXServer> m_xServer;
    std::unique_ptr<Process> m_bus;
    std::vector<std::unique_ptr<Process>> m_programs;
    _XDisplay* m_display = nullptr;
    gdi::Picture m_lastScreen;
    std::function<gdi::Picture()> m_takeScreenshot;
};

// The placement's name in file names and messages: "centred" or "tiled".
const char* placementName(desktop::Placement placement);

}  // namespace integration
