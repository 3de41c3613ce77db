// A private D-Bus daemon for a test, ended when the object goes; its address comes back on a
// pipe once it listens (empty when it did not start within 20 s).
#pragma once

#include <string>
#include <sys/types.h>

namespace test {

class PrivateBus {
public:
    // A session bus as Debian configures one: only the user who runs it may connect.
    PrivateBus();
    // A bus from this configuration file's text, as dbus-daemon reads it.
    explicit PrivateBus(const std::string& config);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return m_address; }

    // The configuration of a bus that admits every user, listening on an abstract socket
    // (which every user can reach) named after `name`.
    static std::string everyUserConfig(const std::string& name);

private:
    void start(const std::string& configOption);

    pid_t m_pid = -1;
    std::string m_address;
    std::string m_configFile;
};

}  // namespace test
