#include "tests/integration/support/cinnamon.h"

#include "tests/integration/support/wait.h"

namespace test {
namespace {

using namespace std::chrono_literals;

// The calls the desktop's programs make at their start, answered as a running session
// answers them.
constexpr const char* kSessionManager = R"(from gi.repository import Gio, GLib
NODE = Gio.DBusNodeInfo.new_for_xml("""<node><interface name='org.gnome.SessionManager'>
<method name='IsSessionRunning'><arg type='b' direction='out'/></method>
<method name='RegisterClient'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
</interface></node>""")
def call(connection, sender, path, interface, method, parameters, invocation):
    if method == 'IsSessionRunning':
        invocation.return_value(GLib.Variant('(b)', (True,)))
    else:
        invocation.return_value(GLib.Variant('(o)', ('/org/gnome/SessionManager/Client1',)))
def acquired(connection, name):
    connection.register_object('/org/gnome/SessionManager', NODE.interfaces[0], call, None, None)
Gio.bus_own_name(Gio.BusType.SESSION, 'org.gnome.SessionManager', 0, acquired, None, None)
GLib.MainLoop().run()
)";

// Starts the stand-in and waits until it owns its name on the session bus.
bool startSessionManager(DesktopSession& session) {
    session.writeFile("session-manager.py", kSessionManager);
    session.start({"/usr/bin/python3", session.home() + "/session-manager.py"});
    return waitUntil([&] { return session.busNameOwned("org.gnome.SessionManager"); });
}

}  // namespace

bool startCinnamon(DesktopSession& session, const std::vector<GSetting>& settings) {
    Environment& environment = session.environment();
    environment["XDG_CURRENT_DESKTOP"] = "X-Cinnamon";
    environment["XDG_SESSION_TYPE"] = "x11";
    environment["LIBGL_ALWAYS_SOFTWARE"] = "1";
    if (!session.startSystemBus() || !session.startBus()) return false;
    for (const auto& [schema, key, value] : settings)
        if (!session.run({"gsettings", "set", schema, key, value}).succeeded()) return false;
    if (!startSessionManager(session)) return false;
    session.start({"cinnamon", "--replace"});
    // Software GL on a busy machine: the bound leaves room for a slow one.
    if (!waitUntil([&] { return session.windowManagerRuns(); }, 60s)) return false;
    session.start({"csd-background"});
    return true;
}

}  // namespace test
