#include "platform/win/kernel/system_folders.h"

#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kernel {
namespace {

// An environment value that is set and absolute; relative values are ignored, as the
// XDG base directory rules say.
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && value[0] == '/') ? value : nullptr;
}

// Creates the folder and its missing parents; a folder that cannot be created is left
// to fail where it is used, as a missing Windows directory would.
void makeDirectories(const std::string& path, mode_t mode) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        mkdir(part.c_str(), mode);
        if (slash == std::string::npos) break;
    }
}

std::string underXdg(const char* variable, const char* fallback) {
    const char* base = absoluteEnv(variable);
    std::string dir = (base ? std::string(base) : homeDirectory() + fallback) + "/velmora";
    makeDirectories(dir, 0777);
    return dir;
}

// A folder that is the user's alone: theirs, mode 0700, and not a link. Made (so) when missing.
bool privateFolder(const std::string& dir) {
    if (mkdir(dir.c_str(), 0700) == 0) chmod(dir.c_str(), 0700);
    struct stat st {};
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0700;
}

// The first folder that is the user's alone among stem, stem.1, stem.2, ...: anyone may
// have made a name first, and another user's folder (or link) only moves the user on to
// the next name, where every copy of the user's program finds the same one. Empty when
// every name is taken.
std::string firstPrivateFolder(const std::string& stem) {
    for (int n = 0; n < 100; ++n) {
        std::string dir = n == 0 ? stem : stem + "." + std::to_string(n);
        if (privateFolder(dir)) return dir;
    }
    return {};
}

// A folder of the user's own that is not a link, made when missing, and closed to others
// when it was open to them.
bool ownFolder(const std::string& dir) {
    mkdir(dir.c_str(), 0700);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool own = fstat(fd, &st) == 0 && st.st_uid == getuid() &&
               ((st.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    return own;
}

}  // namespace

std::string homeDirectory() {
    if (const char* home = absoluteEnv("HOME")) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string windowsDirectory() { return underXdg("XDG_CONFIG_HOME", "/.config"); }

std::string cacheDirectory() { return underXdg("XDG_CACHE_HOME", "/.cache"); }

// It holds the old contents of lists being saved, which are the user's alone, and what its
// records say is written into the user's files: a folder that others could write or swap
// for a link is never used.
std::string stateDirectory() {
    const char* base = absoluteEnv("XDG_STATE_HOME");
    std::string parent = base ? std::string(base) : homeDirectory() + "/.local/state";
    makeDirectories(parent, 0700);
    std::string dir = parent + "/velmora";
    if (ownFolder(dir)) return dir;
    return firstPrivateFolder(parent + "/velmora-" + std::to_string(getuid()));
}

std::string runtimeDirectory() {
    if (const char* dir = absoluteEnv("XDG_RUNTIME_DIR")) {
        makeDirectories(dir, 0700);
        return dir;
    }
    // In the shared temporary folder anyone may make a name first.
    const char* tmp = absoluteEnv("TMPDIR");
    if (std::string dir = firstPrivateFolder(std::string(tmp ? tmp : "/tmp") + "/velmora-" + std::to_string(getuid()));
        !dir.empty()) {
        return dir;
    }
    // Every name taken by others: the state folder, in the user's home, serves instead.
    return stateDirectory();
}

}  // namespace kernel
