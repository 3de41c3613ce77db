#include "platform/win/kernel/system_folders.h"

#include <pwd.h>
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

std::string underXdg(const char* variable, const char* fallback, mode_t mode = 0777) {
    const char* base = absoluteEnv(variable);
    std::string dir = (base ? std::string(base) : homeDirectory() + fallback) + "/velmora";
    makeDirectories(dir, mode);
    return dir;
}

}  // namespace

std::string homeDirectory() {
    if (const char* home = absoluteEnv("HOME")) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string windowsDirectory() { return underXdg("XDG_CONFIG_HOME", "/.config"); }

std::string cacheDirectory() { return underXdg("XDG_CACHE_HOME", "/.cache"); }

// It holds the old contents of lists being saved, which are the user's alone.
std::string stateDirectory() { return underXdg("XDG_STATE_HOME", "/.local/state", 0700); }

// A folder that is the user's alone: theirs, mode 0700, and not a link. Made (so) when missing.
bool privateFolder(const std::string& dir) {
    if (mkdir(dir.c_str(), 0700) == 0) chmod(dir.c_str(), 0700);
    struct stat st {};
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0700;
}

std::string runtimeDirectory() {
    if (const char* dir = absoluteEnv("XDG_RUNTIME_DIR")) {
        makeDirectories(dir, 0700);
        return dir;
    }
    // In the shared temporary folder anyone may make a name first. The first of
    // velmora-<uid>, velmora-<uid>.1, ... that is the user's own is taken, so that another
    // user's folder (or link) only moves the user on to the next name, where every copy of
    // the user's program finds the same one.
    const char* tmp = absoluteEnv("TMPDIR");
    std::string base = std::string(tmp ? tmp : "/tmp") + "/velmora-" + std::to_string(getuid());
    for (int n = 0; n < 100; ++n) {
        std::string dir = n == 0 ? base : base + "." + std::to_string(n);
        if (privateFolder(dir)) return dir;
    }
    // Every name taken by others: the state folder, in the user's home, serves instead.
    return stateDirectory();
}

}  // namespace kernel
