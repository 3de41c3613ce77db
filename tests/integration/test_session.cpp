// The suite's own promise: a case leaves nothing running. Programs that leave the case's
// process groups (a service the bus starts, a daemon in a session of its own) end with it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

// Running, or stopped: anything but ended (a zombie that no one has reaped yet has ended).
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return false;
    const char state = line.size() > line.rfind(')') + 2 ? line[line.rfind(')') + 2] : 'X';
    return state != 'Z' && state != 'X';
}

TEST(Session, EndsWhatItsProgramsLeftBehind) {
    INTEGRATION_REQUIRE("dbus-daemon", "gsettings", "dconf", "setsid");
    std::vector<pid_t> started;
    {
        DesktopSession session("session");
        ASSERT_TRUE(session.startBus());
        // dconf's service, started by the bus; and a program in a session of its own.
        ASSERT_TRUE(session.run({"gsettings", "set", "org.gnome.desktop.background", "picture-options", "'none'"}).succeeded());
        ASSERT_TRUE(session.run({"sh", "-c", "setsid -f sleep 600 >/dev/null 2>&1 </dev/null"}).succeeded());
        ASSERT_TRUE(waitUntil([&] { return session.sessionProcesses().size() >= 3; }));  // the bus, dconf, sleep
        started = session.sessionProcesses();
    }
    for (pid_t pid : started) EXPECT_FALSE(alive(pid)) << "process " << pid << " outlived its session";
}

}  // namespace
}  // namespace test
