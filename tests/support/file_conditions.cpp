#include "tests/support/file_conditions.h"

#include "platform/win/kernel/dos.h"

#include <cctype>
#include <filesystem>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

namespace fs = std::filesystem;

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

Capabilities currentCapabilities() {
    Capabilities caps;
    syscall(SYS_capget, &caps.header, caps.data);
    return caps;
}

void setCapabilities(Capabilities caps) { syscall(SYS_capset, &caps.header, caps.data); }

}  // namespace

void mapDrive(const TempHost& host, char letter, const std::string& hostFolder) {
    fs::create_directories(hostFolder);
    fs::path links = host.makeDir("config/velmora/dosdevices");
    fs::path link = links / (std::string(1, static_cast<char>(std::tolower(letter))) + ":");
    fs::remove(link);
    fs::create_directory_symlink(hostFolder, link);
    kernel::resetDosState();
}

int inChildProcess(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 255;
    return WEXITSTATUS(status);
}

bool killedInChildProcess(const std::function<void()>& body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

PermissionsEnforced::PermissionsEnforced() {
    Capabilities caps = currentCapabilities();
    constexpr unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    m_dropped = caps.data[0].effective & overrides;
    if (m_dropped == 0) return;
    caps.data[0].effective &= ~m_dropped;
    setCapabilities(caps);
}

PermissionsEnforced::~PermissionsEnforced() {
    if (m_dropped == 0) return;
    Capabilities caps = currentCapabilities();
    caps.data[0].effective |= m_dropped;
    setCapabilities(caps);
}

}  // namespace test
