// The monitors of GNOME's compositor (mutter) as its display configuration reports them on
// the session bus, on X11 and Wayland alike: where each lies on the stage the shell draws
// its background on, in that stage's pixels.
#pragma once

#include <QVariantList>
#include <optional>
#include <vector>

#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/session_bus.h"

namespace desktop {

// The monitors in GetCurrentState's answer (its values as plain Qt values), each in device
// pixels; nullopt when the answer cannot be read. Under the logical layout (fractional
// scaling) the stage is in logical pixels, scaled up to the largest monitor's scale, at
// which a monitor of that scale shows a picture's pixels one for one.
std::optional<std::vector<Area>> parseMutterMonitors(const QVariantList& state);
// Asks mutter; nullopt when it does not answer.
std::optional<std::vector<Area>> mutterMonitors(SessionBus& bus);

}  // namespace desktop
