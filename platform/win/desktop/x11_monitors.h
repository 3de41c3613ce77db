// The monitors of an X display as RandR reports them: where each lies on the root window,
// and the name the display gives it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/monitor.h"

struct _XDisplay;  // Xlib's Display, kept out of this header with its macros

namespace desktop {

// The active monitors on the root window; empty when the server has no RandR monitors.
std::vector<Monitor> x11Monitors(_XDisplay* display, unsigned long root);
// The names of the monitors of $DISPLAY's default screen; empty without a display.
std::vector<std::string> x11MonitorNames();
// Where the monitors of $DISPLAY's default screen lie on it (the whole screen, when the
// server has no RandR monitors); nullopt without a display.
std::optional<std::vector<Area>> x11MonitorAreas();

}  // namespace desktop
