/*
 * Prepares a home and an environment for GNOME Shell, launches it and talks to it over the session
 * bus. The constructor fills in the session's environment, so it comes before the programs that
 * need those variables. start() writes the extension and the monitor layout, brings up an X server
 * on X11, launches the shell, then polls eval() until start-up is over and screenshot() until a
 * picture arrives. It also makes the session take its screenshots through this object, which must
 * therefore outlive their use.
 */
#include "tests/integration/support/gnome_shell.h"

#include <filesystem>

#include "tests/integration/support/monitors_file.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kExtension = "velmora-test@velmora";

}  // namespace

GnomeShell::GnomeShell(DesktopSession& session, bool x11)
    : m_session(session), m_x11(x11), m_eval(shellEval(session, "org.gnome.Shell")) {
    Environment& environment = session.environment();
    environment["XDG_CURRENT_DESKTOP"] = "GNOME";
    environment["XDG_SESSION_TYPE"] = x11 ? "x11" : "wayland";
    environment["LIBGL_ALWAYS_SOFTWARE"] = "1";
}

bool GnomeShell::setColour(const std::string& colour) {
    // gsettings reads the value as GVariant text, so the single quotes belong to the argument:
    // #336699 is passed as '#336699'.
    return m_session.run({"gsettings", "set", "org.gnome.desktop.background", "primary-color", "'" + colour + "'"})
        .succeeded();
}

bool GnomeShell::start(const std::vector<Rect>& monitors, int scale) {
    const std::string extension = ".local/share/gnome-shell/extensions/" + std::string(kExtension);
    // The folder's name must equal the uuid and shell-version must cover the running release, or
    // the shell may leave the extension off; eval() then stays empty and start() gives up after
    // its minute.
    m_session.writeFile(extension + "/metadata.json",
                        "{\"uuid\": \"" + std::string(kExtension) +
                            "\", \"name\": \"Velmora's tests\", \"description\": \"Lets the tests look\", "
                            "\"shell-version\": [\"43\"]}\n");
    m_session.writeFile(extension + "/extension.js",
                        "function init() {\n"
                        "    return { enable() { global.context.unsafe_mode = true; }, disable() {} };\n"
                        "}\n");
    if (!m_session.run({"gsettings", "set", "org.gnome.shell", "enabled-extensions", "['" + std::string(kExtension) + "']"})
             .succeeded())
        return false;
    // The monitors laid out as the user last chose: mutter would put them side by side at
    // its start, at scale 1.
    std::vector<std::string> shell = {"gnome-shell"};
    // The scale reaches the shell only through monitors.xml, which this branch does not write.
    if (m_x11 && monitors.size() == 1) {
        if (!m_session.startXServer()) return false;
    } else if (m_x11) {
        if (!m_session.startXServer(monitors)) return false;
        m_session.writeFile(".config/monitors.xml", monitorsFile(dummyOutputs(monitors), scale));
    } else {
        std::vector<SavedMonitor> saved;
        // The saved names must be those mutter gives its virtual monitors, in the order of the
        // options: a second monitor of 1024 × 768 is Meta-1 with serial 0x01, and adds
        // --virtual-monitor 1024x768.
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const std::string id = std::to_string(i);
            saved.push_back({"Meta-" + id, "MetaVendor", "MetaVirtualMonitor", "0x0" + id, monitors[i]});
            shell.insert(shell.end(), {"--virtual-monitor", std::to_string(monitors[i].width) + "x" +
                                                                std::to_string(monitors[i].height)});
        }
        m_session.writeFile(".config/monitors.xml", monitorsFile(saved, scale));
    }
    if (m_x11) {
        shell.insert(shell.end(), {"--x11", "--sm-disable"});
    } else {
        shell.insert(shell.end(), {"--headless", "--wayland", "--no-x11", "--wayland-display", "wayland-0"});
    }
    Process& process = m_session.start(shell);
    // Until the shell is on the bus eval() gives "", which is not "false", so the polling goes on.
    // A shell that dies ends the wait at once, and the second running() tells that from success.
    if (!waitUntil([&] { return eval("Main.layoutManager._startingUp") == "false" || !process.running(); }, 60s) ||
        !process.running())
        return false;
    // Set after the launch, so that clients get the name but the shell does not inherit a display
    // it has yet to create.
    if (!m_x11) m_session.environment()["WAYLAND_DISPLAY"] = "wayland-0";
    m_session.takeScreenshotsWith([this] { return screenshot(); });
    // Software GL on a busy machine: the shell answers once it has drawn its first frames.
    return waitUntil([&] { return screenshot().width > 0; }, 40s);
}

std::string GnomeShell::eval(const std::string& script) { return m_eval(script); }

gdi::Picture GnomeShell::screenshot() {
    const std::string shot = m_session.home() + "/screen.png";
    // Without this, a call that wrote nothing could pass off the previous picture as a new one.
    fs::remove(shot);
    const RunResult taken =
        m_session.run({"gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
                       "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot", "false",
                       "false", shot},
                      10s);
    if (!taken.succeeded()) return {};
    return loadScreenshot(shot);
}

}  // namespace test
