/*
 * Gives a test case a desktop session of its own: a temporary folder with home, runtime and logs,
 * an X server, D-Bus daemons and the programs started on them. The steps are tied together by
 * m_environment. Each server or bus adds its address there once it is up, and a program gets the
 * variables as they stand when it starts, so servers and buses come first. One X connection,
 * opened on first use, serves the checks of windows and pixels. Placement checks set a bitmap and
 * compare screenshots until they match or time runs out. The destructor ends everything and then
 * searches /proc for leftovers.
 */
#include "tests/integration/support/desktop_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/integration/support/wait.h"
#include "tests/platform/win/desktop/private_x_server.h"

// Xlib last: its macros (Bool, Status, None) clash with what comes before.
#include "tests/platform/win/desktop/x_probe.h"

namespace test {
namespace {

namespace fs = std::filesystem;

std::string makeRoot() {
    // mkdtemp writes the chosen characters over the six X's in this very string, so it must be a
    // modifiable copy that is returned afterwards.
    std::string pattern = (fs::temp_directory_path() / "velmora-desktop-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string variable(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

// Turns a string as gsettings prints it into its bare value: 'zoom' in single quotes with a
// newline becomes zoom. Trailing newlines and spaces go first, or the closing quote would not be
// the last character. Only one outer pair is removed, and a lone quote stays because two
// characters are needed.
std::string unquoted(std::string value) {
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') return value.substr(1, value.size() - 2);
    return value;
}

const char* placementName(desktop::Placement placement) {
    return placement == desktop::Placement::Centred ? "centred" : "tiled";
}

DesktopSession::DesktopSession(std::string name, int width, int height)
    : m_name(std::move(name)), m_width(width), m_height(height), m_root(makeRoot()) {
    for (const char* folder : {"/home/.config", "/home/.cache", "/home/.local/share", "/home/.local/state", "/logs"})
        fs::create_directories(m_root + folder);
    // The runtime folder must be the user's alone, or D-Bus and dconf refuse it.
    fs::create_directories(m_root + "/runtime");
    ::chmod((m_root + "/runtime").c_str(), 0700);
    // Built afresh, with only PATH and USER taken from the test's own environment, so no DISPLAY
    // or bus address of the machine's real desktop is in it. XDG_RUNTIME_DIR also serves as the
    // mark by which sessionProcesses() recognises the session's programs, so the two must keep the
    // same path.
    m_environment = {
        {"PATH", variable("PATH", "/usr/bin:/bin")},
        {"LANG", "C.UTF-8"},
        {"HOME", home()},
        {"USER", variable("USER", "root")},
        {"XDG_CONFIG_HOME", configHome()},
        {"XDG_CACHE_HOME", home() + "/.cache"},
        {"XDG_DATA_HOME", home() + "/.local/share"},
        {"XDG_STATE_HOME", home() + "/.local/state"},
        {"XDG_RUNTIME_DIR", m_root + "/runtime"},
        // GTK's accessibility bus would be one more service to start and wait for.
        {"NO_AT_BRIDGE", "1"},
    };
}

DesktopSession::~DesktopSession() {
    // The order matters: the connection closes while its server still runs, the programs end from
    // the last started to the first, and the buses and the X server they depend on go after them.
    if (m_display) XCloseDisplay(m_display);
    while (!m_programs.empty()) m_programs.pop_back();
    m_bus.reset();
    m_systemBus.reset();
    m_xServer.reset();
    // A program the bus started for the desktop, or one the desktop started in a session of
    // its own, is in none of the case's process groups.
    EXPECT_TRUE(endSessionProcesses()) << "processes of " << m_name << " outlived the session";
    // This also sees a failure reported by the check just above, so a session with surviving
    // processes keeps its folder too.
    if (::testing::Test::HasFailure()) {
        std::cerr << "The session of " << m_name << " is kept in " << m_root << " (logs/ has each program's output)\n";
        return;
    }
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the whole test process.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

// The path is taken from the home folder, and missing parent folders are made. An existing file is
// replaced, and binary mode keeps bytes such as \r\n as given.
void DesktopSession::writeFile(const std::string& relative, const std::string& text) const {
    const fs::path path = fs::path(home()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string DesktopSession::readFile(const std::string& relative) const {
    std::ifstream file(fs::path(home()) / relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Named by the program's last path part: /usr/bin/python3 logs to logs/python3.log, so several
// runs of one program share a file name.
std::string DesktopSession::logFile(const std::string& program) const {
    return m_root + "/logs/" + fs::path(program).filename().string() + ".log";
}

bool DesktopSession::startXServer() {
    m_xServer = std::make_unique<desktop::test::PrivateXServer>(std::to_string(m_width) + "x" + std::to_string(m_height) +
                                                              "x24");
    // An empty name means the server did not start. DISPLAY is set before display() is called,
    // because that is where display() finds the server.
    if (m_xServer->name().empty()) return false;
    m_environment["DISPLAY"] = m_xServer->name();
    return display() != nullptr;
}

namespace {

// The name of the mode showing the output at its size: the server has modes of its own
// named by the size alone.
std::string dummyMode(const Rect& output) {
    // An output of 640 × 480 gives 640x480_60. The configuration and the xrandr calls both take
    // the name from here, so they cannot differ.
    return std::to_string(output.width) + "x" + std::to_string(output.height) + "_60";
}

// The dummy driver's configuration: its outputs take their modes from the screen's, so
// every monitor's size is a mode of it, and the screen can grow to the whole desktop. No
// input devices: the case types through XTEST.
std::string dummyDriverConfig(const std::vector<Rect>& outputs, int width, int height) {
    std::string modelines, modes;
    for (const Rect& output : outputs) {
        const std::string name = dummyMode(output);
        // Outputs of the same size share one mode. The quotes are part of the search so that
        // 640x480_60 is not found inside 1640x480_60.
        if (modes.find('"' + name + '"') != std::string::npos) continue;
        // Blanking enough for the server to take the mode, at 60 Hz exactly (the clock a
        // whole number of kHz), as a desktop's saved configuration names it.
        const int totalHeight = output.height + 6;
        // For 640 × 480 the total height is 486 and the width starts at 672. 672 × 486 × 60 is
        // 19595520, not a whole number of kHz, so the width grows to 675, where the product is
        // 19683000 and the clock 19.683 MHz.
        int totalWidth = output.width + 32;
        while (long(totalWidth) * totalHeight * 60 % 1000 != 0) ++totalWidth;
        const long kHz = long(totalWidth) * totalHeight * 60 / 1000;
        char clock[32];
        // The three padded digits matter: 40050 kHz must read 40.050, as 40.50 would mean 40500
        // kHz.
        std::snprintf(clock, sizeof clock, "%ld.%03ld", kHz / 1000, kHz % 1000);
        std::string timings;
        // The order is the one a Modeline wants: shown size, sync start, sync end and total, first
        // across and then down. For 640 × 480 that is 640 648 656 675 480 482 484 486.
        for (int value : {output.width, output.width + 8, output.width + 16, totalWidth, output.height,
                          output.height + 2, output.height + 4, totalHeight})
            timings += " " + std::to_string(value);
        modelines += "  Modeline \"" + name + "\" " + clock + timings + "\n";
        modes += " \"" + name + "\"";
    }
    // The very wide sync ranges keep the server from turning down the computed modes. VideoRam is
    // in kilobytes at four bytes a pixel, with 1024 added and the sum doubled: 1120 × 480 needs
    // 2100, which gives 6248. Virtual sets how far the screen may grow, so it has to hold all the
    // outputs together.
    return "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n  Option \"AutoEnableDevices\" \"false\"\n"
           "  Option \"DontVTSwitch\" \"true\"\n  Option \"AllowMouseOpenFail\" \"true\"\n  Option \"BlankTime\" \"0\"\n"
           "EndSection\n"
           "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n  VideoRam " +
           std::to_string((width * height * 4 / 1024 + 1024) * 2) +
           "\nEndSection\n"
           "Section \"Monitor\"\n  Identifier \"monitor\"\n  HorizSync 1.0 - 10000.0\n  VertRefresh 1.0 - 10000.0\n" +
           modelines +
           "EndSection\n"
           "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n  Monitor \"monitor\"\n  DefaultDepth 24\n"
           "  SubSection \"Display\"\n    Depth 24\n    Modes" + modes + "\n    Virtual " + std::to_string(width) + " " +
           std::to_string(height) + "\n  EndSubSection\nEndSection\n";
}

}  // namespace

bool DesktopSession::startXServer(const std::vector<Rect>& outputs) {
    // The screen is the smallest one from 0,0 that holds all the outputs: 640 × 480 at 0,0 and 480
    // × 360 at 640,60 give 1120 × 480.
    m_width = m_height = 0;
    for (const Rect& output : outputs) {
        m_width = std::max(m_width, output.x + output.width);
        m_height = std::max(m_height, output.y + output.height);
    }
    // The server reads this file as it starts, so it has to be written first.
    writeFile("xorg.conf", dummyDriverConfig(outputs, m_width, m_height));
    m_xServer = std::make_unique<desktop::test::PrivateXServer>(
        desktop::test::PrivateXServer::Xorg{home() + "/xorg.conf", logFile("Xorg")});
    if (m_xServer->name().empty()) return false;
    m_environment["DISPLAY"] = m_xServer->name();
    if (!display()) return false;
    // Only the first output is connected at the start; each other one once it has a mode.
    std::vector<std::string> layout = {"xrandr", "--fb", std::to_string(m_width) + "x" + std::to_string(m_height)};
    // The loop only collects the arguments for the outputs' places; one xrandr call after it
    // applies them all together with the screen size.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Rect& output = outputs[i];
        const std::string name = "DUMMY" + std::to_string(i);
        const std::string mode = dummyMode(output);
        if (i > 0 && !run({"xrandr", "--addmode", name, mode}).succeeded()) return false;
        layout.insert(layout.end(), {"--output", name, "--mode", mode, "--pos",
                                     std::to_string(output.x) + "x" + std::to_string(output.y)});
        if (i == 0) layout.push_back("--primary");
    }
    if (!run(layout).succeeded()) return false;
    // The driver calls an output connected once it has a mode, but the server says so only
    // after it next asks the driver: a full query does, so that clients asking for the
    // current state (GTK) find every output connected.
    const std::string state = run({"xrandr", "--query"}).output;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (state.find("DUMMY" + std::to_string(i) + " connected") == std::string::npos) return false;
    // Recorded only once every output is confirmed, since waitForPlacement() checks the wallpaper
    // on each monitor listed here.
    m_monitors = outputs;
    return true;
}

// Divides one X screen into RandR monitors without further outputs. The geometry has the form
// width/mm x height/mm + x + y, with 0 for the physical size: 480 × 360 at 640,60 becomes
// 480/0x360/0+640+60. The first monitor takes the output called screen and the others have none. A
// failed step returns false and leaves m_monitors as it was.
bool DesktopSession::splitIntoMonitors(const std::vector<Rect>& monitors) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Rect& m = monitors[i];
        const std::string geometry = std::to_string(m.width) + "/0x" + std::to_string(m.height) + "/0+" +
                                     std::to_string(m.x) + "+" + std::to_string(m.y);
        if (!run({"xrandr", "--setmonitor", "MONITOR-" + std::to_string(i + 1), geometry, i == 0 ? "screen" : "none"})
                 .succeeded())
            return false;
    }
    m_monitors = monitors;
    return true;
}

namespace {

// Starts dbus-daemon with the arguments, listening on the socket; nullptr when it does not.
std::unique_ptr<Process> startDaemon(std::vector<std::string> argv, const std::string& socket,
                                     const Environment& environment, const std::string& log) {
    auto daemon = std::make_unique<Process>(argv, environment, log);
    // Waiting for either event means a daemon that ends at once does not cost the full ten
    // seconds. The test after it tells the two apart, because the wait also succeeds when the
    // daemon has ended.
    const bool listening = waitUntil([&] { return fs::exists(socket) || !daemon->running(); }, std::chrono::seconds(10));
    if (!listening || !daemon->running()) return nullptr;
    return daemon;
}

}  // namespace

// Programs the bus launches by itself inherit the environment the daemon was started with.
// DISPLAY, a system bus address or desktop variables they need must therefore be set before this
// call.
bool DesktopSession::startBus() {
    const std::string socket = m_root + "/runtime/bus";
    m_bus = startDaemon({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket}, socket,
                        m_environment, logFile("dbus-daemon"));
    if (!m_bus) return false;
    m_environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket;
    return true;
}

bool DesktopSession::startSystemBus() {
    const std::string socket = m_root + "/runtime/system-bus";
    // The policy lets any user connect, own names and call methods; without such rules the daemon
    // would refuse the desktop's services their names. The socket path is the one startDaemon()
    // waits for below.
    writeFile("system-bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>system</type><listen>unix:path=" + socket + "</listen><auth>EXTERNAL</auth>\n"
              "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/><allow send_type=\"method_call\"/>"
              "<allow send_requested_reply=\"true\"/><allow receive_type=\"method_call\"/><allow eavesdrop=\"true\"/></policy></busconfig>\n");
    m_systemBus = startDaemon({"dbus-daemon", "--config-file=" + home() + "/system-bus.conf", "--nofork", "--nopidfile"},
                              socket, m_environment, logFile("dbus-daemon-system"));
    if (!m_systemBus) return false;
    m_environment["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + socket;
    return true;
}

// The program sees the variables set so far, not later changes. The reference stays good while
// more programs are started, since the vector holds pointers and only these move when it grows; it
// ends with the session. argv must not be empty, as its first word names the log.
Process& DesktopSession::start(const std::vector<std::string>& argv) {
    m_programs.push_back(std::make_unique<Process>(argv, m_environment, logFile(argv.front())));
    return *m_programs.back();
}

RunResult DesktopSession::run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    // The qualifier is needed: a plain run would find this member and not the free function.
    return test::run(argv, m_environment, logFile(argv.front()), timeout);
}

bool DesktopSession::setWallpaper(desktop::Placement placement, const gdi::Picture& bitmap) {
    // Kept because waitForPlacement() compares the screen with the bitmap set last.
    m_bitmap = bitmap;
    writeFile("FOUR.BMP", bitmapFile(bitmap));
    return run({VELMORA_SET_WALLPAPER_PROGRAM, "C:\\FOUR.BMP", placement == desktop::Placement::Tiled ? "1" : "0"})
        .succeeded();
}

_XDisplay* DesktopSession::display() {
    // Asking count() first keeps the lookup from adding an empty DISPLAY to the map the programs
    // receive. A failed attempt leaves m_display null, so the next call tries again, and callers
    // must expect null in a session without an X server.
    if (!m_display && m_environment.count("DISPLAY")) m_display = XOpenDisplay(m_environment["DISPLAY"].c_str());
    return m_display;
}

namespace {

// While it lives, X errors on the display are ignored, not fatal: the windows of other
// clients come and go while a case looks at them, and Xlib's own handler ends the whole
// test process at an error about one that has just gone. A call that failed so returns
// failure (zero) to its caller.
class IgnoredXErrors {
public:
    // Xlib has one error handler for the whole process, so the earlier one is remembered and put
    // back at the end.
    explicit IgnoredXErrors(Display* display)
        : m_display(display), m_previous(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~IgnoredXErrors() {
        // X errors arrive later than the calls that cause them. Waiting for the server here brings
        // in the last ones while they are still ignored; otherwise they would reach the restored
        // handler.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

private:
    Display* m_display;
    XErrorHandler m_previous;
};

}  // namespace

// Looks for a window whose class is exactly className, upper and lower case included, and which is
// viewable, meaning that it and all its ancestors are mapped. A window that is created but not yet
// mapped does not count.
bool DesktopSession::windowShown(const std::string& className) {
    if (!display()) return false;
    const IgnoredXErrors vanishedWindows(m_display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) return false;
    bool shown = false;
    // A window manager puts the window into a frame of its own: look one level down too.
    const auto matches = [&](Window window) {
        // Zeroed so that after a failed call the pointers are null and nothing is freed. The
        // strings of a successful call belong to the caller and are freed whether or not the class
        // matches.
        XClassHint hint{};
        XWindowAttributes attributes{};
        bool found = XGetClassHint(m_display, window, &hint) && hint.res_class && className == hint.res_class &&
                     XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return found;
    };
    for (unsigned i = 0; i < count && !shown; ++i) {
        shown = matches(children[i]);
        // Starts as null for each child, so a window that vanished before the query leaves nothing
        // to free.
        Window* inner = nullptr;
        unsigned innerCount = 0;
        if (!shown && XQueryTree(m_display, children[i], &root, &parent, &inner, &innerCount))
            for (unsigned j = 0; j < innerCount && !shown; ++j) shown = matches(inner[j]);
        if (inner) XFree(inner);
    }
    if (children) XFree(children);
    return shown;
}

bool DesktopSession::windowManagerRuns() {
    if (!display()) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A window manager following EWMH puts the id of its check window on the root under this name.
    // The call also returns Success when the property is missing, with no items, so only a count
    // of 1 shows that a manager has announced itself.
    const bool found = XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                                          XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return found;
}

bool DesktopSession::busNameOwned(const std::string& name) {
    const RunResult reply = run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                                std::chrono::seconds(5));
    // Success only says that the bus answered; the answer itself is in the printed text, where a
    // name without an owner gives "boolean false".
    return reply.succeeded() && reply.output.find("boolean true") != std::string::npos;
}

gdi::Picture DesktopSession::screenshot() {
    // A desktop without an X server hands in its own way of taking the picture, which must be
    // asked before display() gives up. An empty picture means the screen could not be read.
    if (m_takeScreenshot) return m_takeScreenshot();
    if (!display()) return {};
    // The root as large as the server has made it (two monitors may make it larger).
    XWindowAttributes root{};
    if (!XGetWindowAttributes(m_display, DefaultRootWindow(m_display), &root)) return {};
    return desktop::test::readPixels(m_display, DefaultRootWindow(m_display), root.width, root.height);
}

void DesktopSession::clearRoot() {
    if (!display()) return;
    const Window root = DefaultRootWindow(m_display);
    // Wallpaper programs leave the id of their pixmap in these two properties, and other programs
    // draw from it. Removing them together with the background keeps an earlier wallpaper from
    // being taken for a new one.
    for (const char* property : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        XDeleteProperty(m_display, root, XInternAtom(m_display, property, False));
    XSetWindowBackground(m_display, root, BlackPixel(m_display, DefaultScreen(m_display)));
    // Setting the background alone changes nothing visible; the clear paints it, and the sync
    // makes sure the server has done so before the caller goes on.
    XClearWindow(m_display, root);
    XSync(m_display, False);
}

void DesktopSession::expectEveryPlacement(std::chrono::milliseconds timeout, const RecordedCheck& recorded) {
    // The second bitmap has odd sides, so centring has a half pixel to settle: in a width of 800
    // it leaves (800 - 63) / 2 = 368.5.
    for (const gdi::Picture& bitmap : {fourColours(), fourColours(63, 47)})
        for (desktop::Placement placement : {desktop::Placement::Centred, desktop::Placement::Tiled}) {
            const std::string what = std::string(placementName(placement)) + " " + std::to_string(bitmap.width) + "x" +
                                     std::to_string(bitmap.height);
            // Without the call there is nothing to wait for, so this ends the whole round, while a
            // wrong picture below is noted and the other combinations still run.
            ASSERT_TRUE(setWallpaper(placement, bitmap)) << what;
            EXPECT_EQ(waitForPlacement(placement, {}, timeout), "") << what;
            // The file name holds only the placement, so keeping both sizes would overwrite the
            // first picture with the second.
            if (bitmap.width == 64) keepScreenshot(placement);
            if (recorded) recorded(placement, bitmap, what);
        }
}

std::string DesktopSession::waitForPlacement(desktop::Placement placement, const std::vector<Rect>& covered,
                                             std::chrono::milliseconds timeout) {
    const std::vector<Rect> monitors = m_monitors.empty() ? std::vector<Rect>{Rect{}} : m_monitors;
    std::string mismatch;
    // The result of the wait is not needed, because mismatch holds what the last attempt found and
    // is empty on a match. Each attempt stops at the first monitor that is wrong.
    waitUntil(
        [&] {
            m_lastScreen = screenshot();
            mismatch.clear();
            for (std::size_t i = 0; i < monitors.size() && mismatch.empty(); ++i) {
                mismatch = placement == desktop::Placement::Centred
                               ? centredMismatch(m_lastScreen, m_bitmap, monitors[i], m_colour)
                               : tiledMismatch(m_lastScreen, m_bitmap, monitors[i], covered);
                if (!mismatch.empty() && monitors.size() > 1) mismatch = "monitor " + std::to_string(i + 1) + ": " + mismatch;
            }
            return mismatch.empty();
        },
        timeout);
    if (!mismatch.empty()) {
        const std::string shot = m_root + "/logs/" + m_name + "-" + placementName(placement) + ".png";
        savePng(m_lastScreen, shot);
        mismatch += " (screenshot: " + shot + ")";
    }
    return mismatch;
}

// Finds the session's processes by their environment, which children inherit even when they leave
// the process group. The test process is not among them, since the marker is only in the variables
// given to the programs.
std::vector<pid_t> DesktopSession::sessionProcesses() const {
    const std::string marker = "XDG_RUNTIME_DIR=" + m_root + "/runtime";
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only the folders in /proc named by digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process that has just ended, or whose environment may not be read, yields no words
        // here and is passed over.
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        // The variables are separated by zero bytes, and a whole one must equal the marker, so a
        // longer path that begins the same way does not match.
        for (std::string word; std::getline(environ, word, '\0');)
            if (word == marker) {
                found.push_back(pid_t(std::stol(name)));
                break;
            }
    }
    return found;
}

bool DesktopSession::endSessionProcesses() const {
    for (int signal : {SIGTERM, SIGKILL}) {
        // Searched anew for each signal, so SIGKILL goes only to what is still there after SIGTERM
        // and its three seconds, including processes started meanwhile.
        const auto left = sessionProcesses();
        if (left.empty()) return true;
        for (pid_t pid : left) ::kill(pid, signal);
        // An ended process that is not this one's child is reaped by init; a zombie has no
        // environment left, so it no longer counts.
        if (waitUntil([&] { return sessionProcesses().empty(); }, std::chrono::seconds(3))) return true;
    }
    return false;
}

// Does nothing unless VELMORA_DESKTOP_SHOTS names a folder. It saves the screen of the last
// waitForPlacement(), so that must have run first; a session named icewm gives icewm-tiled.png.
void DesktopSession::keepScreenshot(desktop::Placement placement) {
    const char* folder = std::getenv("VELMORA_DESKTOP_SHOTS");
    if (!folder || !*folder) return;
    fs::create_directories(folder);
    const std::string path = std::string(folder) + "/" + m_name + "-" + placementName(placement) + ".png";
    EXPECT_TRUE(savePng(m_lastScreen, path)) << path;
}

}  // namespace test
