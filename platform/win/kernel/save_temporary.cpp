#include "platform/win/kernel/save_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

namespace kernel {
namespace {

constexpr std::string_view kPrefix = ".velmora-save-";

// The writer's process id in a temporary's name ".velmora-save-<pid>-<n>"; 0 for any other name.
pid_t writerOf(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
    name.remove_prefix(kPrefix.size());
    std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
    pid_t pid = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
    for (char c : name.substr(dash + 1)) {
        if (c < '0' || c > '9') return 0;
    }
    return pid;
}

// A process that exists, even one that is another user's (EPERM), may be the writer.
bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Removes the temporary when its lock is free and the name still leads to the file locked.
void removeIfUnlocked(int dirFd, const char* name) {
    int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat locked {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == locked.st_ino &&
        named.st_dev == locked.st_dev) {
        ::unlinkat(dirFd, name, 0);
    }
    ::close(fd);
}

}  // namespace

int createTemporary(const std::string& folder, mode_t mode, std::string& path, int& fd) {
    std::string stem = folder + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-";
    for (int attempt = 0;; ++attempt) {
        path = stem + std::to_string(attempt);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) break;
        if (errno != EEXIST || attempt == 99) return errno;
    }
    // Nobody else can hold the lock of a file this new; a file system without locks
    // leaves the writer's process id alone to keep it.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    return 0;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        pid_t writer = writerOf(entry->d_name);
        // This process's own temporaries, those being written, hold their locks.
        if (writer != 0 && (writer == self || !processExists(writer))) removeIfUnlocked(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}

}  // namespace kernel
