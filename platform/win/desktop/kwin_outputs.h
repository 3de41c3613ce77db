// The outputs of KDE's compositor (KWin) as its support information reports them on the
// session bus: where each lies in KWin's own pixels, which on Wayland are the scaled pixels
// Plasma places its screens in, and how many device pixels it shows there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/monitor.h"
#include "platform/win/desktop/session_bus.h"

namespace desktop {

// The enabled outputs in that text: each at its place, its size in device pixels (its
// geometry times its scale); nullopt when the text names none that can be read.
std::optional<std::vector<Area>> parseKwinOutputs(const std::string& supportInformation);
// Asks KWin; nullopt when it does not answer.
std::optional<std::vector<Area>> kwinOutputs(SessionBus& bus);

}  // namespace desktop
