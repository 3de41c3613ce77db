/*
 * Starts a dbus-daemon as a child process and learns its address through a pipe. Both constructors
 * end in start, which forks, runs the daemon and reads until a whole line has come or the time is
 * up. The destructor ends the daemon and then removes the configuration file, if one was written.
 */
#include "tests/support/private_bus.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace test {

using namespace std::chrono_literals;

PrivateBus::PrivateBus() { start("--session"); }

PrivateBus::PrivateBus(const std::string& config) {
    m_configFile = (std::filesystem::temp_directory_path() / ("velmora-bus-" + std::to_string(::getpid()) + "-" +
                                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".conf"))
                       .string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(m_configFile) << config;
    start("--config-file=" + m_configFile);
}

PrivateBus::~PrivateBus() {
    // A pid of -1 must not reach kill, which would take it to mean every process it may signal.
    // The wait that follows the signal keeps the child from staying behind as a zombie.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (!m_configFile.empty()) std::remove(m_configFile.c_str());
}

std::string PrivateBus::everyUserConfig(const std::string& name) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:abstract=" + name + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

void PrivateBus::start(const std::string& configOption) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    m_pid = ::fork();
    // The child keeps the write end open across exec and passes its number on. If exec fails,
    // _exit leaves without running the exit handlers copied from the test process.
    if (m_pid == 0) {
        ::close(ready[0]);
        const std::string printAddress = "--print-address=" + std::to_string(ready[1]);
        ::execlp("dbus-daemon", "dbus-daemon", configOption.c_str(), "--nofork", "--nopidfile", printAddress.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (m_address.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd poller{ready[0], POLLIN, 0};
        // The deadline covers the whole loop, so an address arriving in pieces does not get 20
        // seconds for each.
        if (left.count() <= 0 || ::poll(&poller, 1, int(left.count())) <= 0) break;
        char chunk[256];
        const ssize_t n = ::read(ready[0], chunk, sizeof chunk);
        // End of file means that the daemon went away without finishing its line, as the parent
        // has closed its own write end.
        if (n <= 0) break;
        m_address.append(chunk, std::size_t(n));
    }
    ::close(ready[0]);
    const auto end = m_address.find('\n');
    // Text without its newline may be cut short, so it is dropped and address() is empty.
    m_address = end == std::string::npos ? std::string() : m_address.substr(0, end);
}

}  // namespace test
