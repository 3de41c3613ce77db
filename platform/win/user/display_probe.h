// Whether the program has a display to show its windows on: the X display that DISPLAY
// names and the Wayland display that WAYLAND_DISPLAY names are each opened once, for real,
// before the Qt application exists, so that a missing one is told in words instead of Qt
// aborting the run.
#pragma once

#include "platform/win/desktop/session_kind.h"

#include <optional>
#include <string>

namespace user {

struct DisplayProbe {
    bool x11 = false;      // the X display opened
    bool wayland = false;  // the Wayland display's socket answered
    std::string tried;     // for a message: "X display ":1" could not be opened; WAYLAND_DISPLAY is not set"
};

// The displays of this process's environment, probed at the first call.
const DisplayProbe& probeDisplays();

// True when the Qt platform is chosen by QT_QPA_PLATFORM and it is one that needs neither
// an X nor a Wayland display (offscreen, minimal, vnc, ...).
bool platformNeedsNoDisplay();

// True when the user asked for the picture-file desktop (kDesktopSetting).
bool pictureFileDesktopAsked();

// Why the program cannot start here: nullopt when it has a display, or needs none (the
// picture-file desktop was asked for, or the Qt platform needs none); otherwise the line
// for standard error.
std::optional<std::string> missingDisplay();

}  // namespace user
