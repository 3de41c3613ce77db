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

// The locks this process holds, by path, with the process that took each: a child made
// by fork inherits the table but not the role of the copy that took the lock.
struct Held {
    int fd;  // stays open until the process ends
    pid_t owner;
};

std::map<std::string, Held, std::less<>>& heldLocks() {
    static std::map<std::string, Held, std::less<>> held;
    return held;
}

// Opens the lock file at path, the user's own regular file. A link in its place, a file of
// another user, a pipe or anything else odd is removed and the file made afresh, so that
// the lock is never taken on a file that someone else controls, and never silently missed.
// -1 when the name cannot be had (a folder that is not empty stands there).
int openLockFileAt(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) return fd;
            close(fd);
        } else if (errno != ELOOP && errno != EISDIR && errno != EACCES && errno != ENXIO && errno != EWOULDBLOCK) {
            return -1;
        }
        if (unlink(path.c_str()) != 0 && rmdir(path.c_str()) != 0) return -1;
    }
    return -1;
}

// Opens the lock file <stem>.lock, or when that name cannot be had, the first of
// <stem>.lock.1, <stem>.lock.2, ... that can: every copy goes the same way, so all of them
// still meet at one file.
int openLockFile(const std::string& stem, std::string& path) {
    for (int n = 0; n < 10; ++n) {
        path = stem + ".lock" + (n == 0 ? "" : "." + std::to_string(n));
        if (int fd = openLockFileAt(path); fd >= 0) return fd;
        if (access(path.c_str(), F_OK) != 0) return -1;  // nothing in the way: the folder refuses it
    }
    return -1;
}

enum class Lock { mine, others, none };

Lock takeLock(const std::string& folder, std::string_view base) {
    std::string stem = joinHostPath(folder, std::string(base));
    auto held = heldLocks().find(stem);
    if (held != heldLocks().end() && held->second.owner == getpid()) return Lock::mine;
    std::string path;
    int fd = openLockFile(stem, path);
    if (fd < 0) return Lock::none;
    int r;
    do {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        bool taken = errno == EWOULDBLOCK;
        close(fd);
        return taken ? Lock::others : Lock::none;
    }
    heldLocks().insert_or_assign(stem, Held{fd, getpid()});
    return Lock::mine;
}

}  // namespace

bool otherInstanceRunning(std::string_view exeName) {
    std::string_view base = exeName.substr(exeName.find_last_of('/') + 1);
    std::string runtime = runtimeDirectory();
    std::string state = stateDirectory();
    bool others = takeLock(runtime, base) == Lock::others;
    if (!state.empty() && state != runtime && takeLock(state, base) == Lock::others) others = true;
    return others;
}

}  // namespace kernel
