/*
 * Uses symbolic links, forked children and Linux capabilities to bring about conditions that the
 * real file system then enforces. The child helpers turn a wait status into a plain result, and
 * killedWritingInPlace builds on killedInChildProcess.
 */
#include "tests/support/file_conditions.h"

#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/save_record.h"

#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

namespace fs = std::filesystem;

// Version 3 spreads the capability bits over two 32-bit words, hence two data entries; pid 0 means
// the calling thread.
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
    // Removes an earlier link, not the folder it leads to; creating a link over an existing one
    // would fail.
    fs::remove(link);
    fs::create_directory_symlink(hostFolder, link);
    kernel::resetDosState();
}

int inChildProcess(const std::function<int()>& body) {
    pid_t child = fork();
    // _exit skips exit handlers and the flushing of stdio buffers copied from the parent. Only the
    // low 8 bits of the result survive, so 256 reads as 0.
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

bool killedWritingInPlace(const std::string& hostPath, const std::string& newBytes, std::size_t written) {
    return killedInChildProcess([&] {
        std::error_code ignored;
        std::string target = fs::canonical(hostPath, ignored).string();
        int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) _exit(1);
        std::string oldBytes(static_cast<std::size_t>(st.st_size), '\0');
        if (::pread(fd, oldBytes.data(), oldBytes.size(), 0) != static_cast<ssize_t>(oldBytes.size())) _exit(1);
        kernel::SaveRecord record;
        if (record.begin(target, st, oldBytes, newBytes) != 0) _exit(1);
        // The record must already have begun. `written` may not exceed newBytes.size(), and the
        // file isn't cut: 2 new bytes over 10 old ones leave 8 old ones.
        if (::pwrite(fd, newBytes.data(), written, 0) != static_cast<ssize_t>(written)) _exit(1);
        // SIGKILL can't be caught, so no destructor runs and the record stays as begun. The
        // _exit(1) calls above make the result false instead.
        std::raise(SIGKILL);
    });
}

PermissionsEnforced::PermissionsEnforced() {
    Capabilities caps = currentCapabilities();
    constexpr unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    m_dropped = caps.data[0].effective & overrides;
    if (m_dropped == 0) return;
    // Only the effective set changes; the permitted set keeps the bits, which is what lets the
    // destructor raise them again.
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
