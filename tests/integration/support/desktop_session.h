// One integration case's private desktop session: a throw-away home with its XDG folders,
// its own X server and session bus, the desktop's programs started in that environment,
// Velmora's wallpaper call made as a separate process there, and screenshots of the screen.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "tests/integration/support/four_colours.h"
#include "tests/integration/support/processes.h"

struct _XDisplay;  // Xlib's Display, kept out of this header with its macros

namespace desktop::test {
class PrivateXServer;
}

namespace test {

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
    // Xorg with the dummy video driver instead, one output (DUMMY0, DUMMY1, ...) showing each
    // of these monitors, the screen as large as they span: for desktops that ignore a RandR
    // monitor without an output. They are checked as the desktop's monitors from now on; false
    // when the server did not start in time or refused the layout. Its log is logs/Xorg.log.
    bool startXServer(const std::vector<Rect>& outputs);
    // dbus-daemon with the session configuration, so the desktop's services (xfconfd,
    // dconf) are started on demand within the case's environment.
    bool startBus();
    // A stand-in for the system bus (DBUS_SYSTEM_BUS_ADDRESS) that lets every client own and
    // call anything: GNOME Shell and Cinnamon will not start without one, and the machine's
    // own may be missing or must not see the case.
    bool startSystemBus();
    // A program of the desktop, running until the session ends or it is stopped.
    Process& start(const std::vector<std::string>& argv);
    // A tool run to its end, in the case's environment.
    RunResult run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Velmora's wallpaper call in a process of its own in this session: "0" or "1" to
    // TileWallPaper in WIN.INI, then SystemParametersInfo(SPI_SETDESKWALLPAPER) with the
    // bitmap (C:\FOUR.BMP, in the home); true when it returned TRUE. waitForPlacement()
    // then looks for that bitmap.
    bool setWallpaper(desktop::Placement placement, const gdi::Picture& bitmap = fourColours());

    // Divides the X server's screen into these monitors (RandR's, as xrandr --setmonitor
    // makes them; the first on Xvfb's one output) and checks them so from now on; false when
    // xrandr failed.
    bool splitIntoMonitors(const std::vector<Rect>& monitors);
    // Where the desktop's monitors lie on the screenshot: each is checked as a screen of its
    // own. None: the whole screen is one.
    void setMonitors(std::vector<Rect> monitors) { m_monitors = std::move(monitors); }
    const std::vector<Rect>& monitors() const { return m_monitors; }
    // The colour (0xRRGGBB) the desktop shows around a centred picture; unless told, only
    // that it differs from the picture's edge is checked.
    void expectColour(std::uint32_t colour) { m_colour = colour; }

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
    // Waits until every monitor shows the bitmap last set so placed; empty then, else what
    // was still wrong at the time-out. The last screenshot is kept for keepScreenshot().
    std::string waitForPlacement(desktop::Placement placement, const std::vector<Rect>& covered = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // Sets each bitmap of the suite, the even 64×48 and the odd 63×47, centred and then
    // tiled, and checks each on every monitor within the time-out, keeping the even one's
    // screenshots; then `recorded` checks what the desktop recorded of it, its failures
    // named by `what` ("centred 63x47").
    using RecordedCheck = std::function<void(desktop::Placement, const gdi::Picture&, const std::string& what)>;
    void expectEveryPlacement(std::chrono::milliseconds timeout = std::chrono::seconds(15),
                              const RecordedCheck& recorded = {});
    // Saves the last screenshot as <name>-<centred|tiled>.png in $VELMORA_DESKTOP_SHOTS,
    // when that is set (tools/desktop_screenshots.sh sets it).
    void keepScreenshot(desktop::Placement placement);

    // The processes still running with this session's runtime folder in their environment:
    // everything the case started, and everything those started in turn, however far they
    // moved from the process groups the case made.
    std::vector<pid_t> sessionProcesses() const;

    // Where a program start() ran writes its output: logs/<its file name>.log.
    std::string logFile(const std::string& program) const;

private:
    // Ends what sessionProcesses() finds; false when some of it outlived SIGKILL.
    bool endSessionProcesses() const;

    std::string m_name;
    int m_width, m_height;
    std::string m_root;
    Environment m_environment;
    std::unique_ptr<desktop::test::PrivateXServer> m_xServer;
    std::unique_ptr<Process> m_bus;
    std::unique_ptr<Process> m_systemBus;
    std::vector<std::unique_ptr<Process>> m_programs;
    _XDisplay* m_display = nullptr;
    gdi::Picture m_lastScreen;
    gdi::Picture m_bitmap = fourColours();
    std::vector<Rect> m_monitors;
    std::optional<std::uint32_t> m_colour;
    std::function<gdi::Picture()> m_takeScreenshot;
};

// A string as gsettings, dconf and gdbus print it ('text', a GVariant string), without its
// quotes and the line's end.
std::string unquoted(std::string printed);

// The placement's name in file names and messages: "centred" or "tiled".
const char* placementName(desktop::Placement placement);

}  // namespace test
