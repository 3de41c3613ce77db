#include "platform/win/kernel/instance_lock.h"

#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/system_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

namespace kernel {
namespace {

// The locks this process holds, by name, with the process that took each: a child made
// by fork inherits the table but not the role of the copy that took the lock.
struct Held {
    int fd;  // stays open until the process ends
    pid_t owner;
};

std::map<std::string, Held, std::less<>>& heldLocks() {
    static std::map<std::string, Held, std::less<>> held;
    return held;
}

// Opens the lock file, the user's own regular file. A link in its place, or a file of
// another user, is replaced rather than followed, so that the lock is never taken on a
// file that someone else controls, and never silently missed.
int openLockFile(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) return fd;
            close(fd);
        } else if (errno != ELOOP) {
            return -1;
        }
        unlink(path.c_str());
    }
    return -1;
}

}  // namespace

bool otherInstanceRunning(std::string_view exeName) {
    std::string_view base = exeName.substr(exeName.find_last_of('/') + 1);
    auto held = heldLocks().find(base);
    if (held != heldLocks().end() && held->second.owner == getpid()) return false;
    std::string path = joinHostPath(runtimeDirectory(), std::string(base) + ".lock");
    int fd = openLockFile(path);
    if (fd < 0) return false;
    int r;
    do {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        bool taken = errno == EWOULDBLOCK;
        close(fd);
        return taken;
    }
    heldLocks().insert_or_assign(std::string(base), Held{fd, getpid()});
    return false;
}

}  // namespace kernel

