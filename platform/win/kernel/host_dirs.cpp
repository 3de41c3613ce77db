#include "platform/win/kernel/host_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace host {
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

std::string runtimeDirectory() {
    if (const char* dir = absoluteEnv("XDG_RUNTIME_DIR")) {
        makeDirectories(dir, 0700);
        return dir;
    }
    std::string dir = "/tmp/velmora-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    return dir;
}

}  // namespace host
