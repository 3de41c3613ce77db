/*
 * Tries the displays named in the environment and turns the outcome into a start-up message.
 * missingDisplay first checks the two settings that make a display unnecessary, and only then
 * calls probeDisplays, which runs probe once and keeps its result for the life of the process.
 * Both displays are tried even if the first opens, and one that opens is enough.
 */
#include "platform/win/user/display_probe.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace user {
namespace {

// An unset variable and an empty one both give nullopt, so callers always receive at least one
// character. The value is copied because a later change to the environment may invalidate getenv's
// pointer.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool openX11(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

// WAYLAND_DISPLAY is a socket name in the runtime folder, or an absolute path.
bool openWayland(const std::string& name) {
    std::string path = name;
    // front() relies on a non-empty name, which variable() ensures.
    if (path.front() != '/') {
        const auto runtime = variable("XDG_RUNTIME_DIR");
        if (!runtime) return false;
        path = *runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below includes: a 108-byte
    // sun_path takes at most 107 characters.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A successful connect shows only that something listens on the socket; no Wayland messages
    // are exchanged.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

DisplayProbe probe() {
    DisplayProbe result;
    std::ostringstream tried;
    if (const auto x11 = variable("DISPLAY")) {
        result.x11 = openX11(*x11);
        tried << "X display \"" << *x11 << "\"" << (result.x11 ? " opened" : " could not be opened");
    } else {
        tried << "DISPLAY is not set";
    }
    tried << "; ";
    if (const auto wayland = variable("WAYLAND_DISPLAY")) {
        result.wayland = openWayland(*wayland);
        tried << "Wayland display \"" << *wayland << "\"" << (result.wayland ? " opened" : " could not be opened");
    } else {
        tried << "WAYLAND_DISPLAY is not set";
    }
    result.tried = tried.str();
    return result;
}

}  // namespace

const DisplayProbe& probeDisplays() {
    // Later changes to DISPLAY or WAYLAND_DISPLAY go unnoticed, since the static is initialised
    // once.
    static const DisplayProbe displays = probe();
    return displays;
}

bool platformNeedsNoDisplay() {
    const auto platform = variable("QT_QPA_PLATFORM");
    if (!platform) return false;
    // A list ("wayland;xcb") is tried in order; any display platform in it needs its display.
    std::istringstream names(*platform);
    // Names are matched by prefix, so "wayland-egl" counts as wayland, and "offscreen;xcb" still
    // needs a display.
    for (std::string name; std::getline(names, name, ';');) {
        if (name.rfind("xcb", 0) == 0 || name.rfind("wayland", 0) == 0) return false;
    }
    return true;
}

bool pictureFileDesktopAsked() { return variable(desktop::kDesktopSetting) == desktop::kPictureFileDesktop; }

std::optional<std::string> missingDisplay() {
    // Returning here keeps the probe from connecting to any display when none is needed.
    if (platformNeedsNoDisplay() || pictureFileDesktopAsked()) return std::nullopt;
    const DisplayProbe& displays = probeDisplays();
    if (displays.x11 || displays.wayland) return std::nullopt;
    return "cannot open display (" + displays.tried + "). To run without a display, with the desktop " +
           "picture in ~/.cache/velmora/desktop.png, set " + desktop::kDesktopSetting + "=" + desktop::kPictureFileDesktop + ".";
}

}  // namespace user
