/*
 * Turns a reported mode into a Monitor at the origin, swapping width and height before the size is
 * checked and stored.
 */
#include "platform/win/desktop/monitor.h"

#include <utility>

namespace desktop {

std::optional<Monitor> monitorShowingMode(std::string name, int modeWidth, int modeHeight, bool turnedByAQuarter) {
    if (turnedByAQuarter) std::swap(modeWidth, modeHeight);
    if (name.empty() || modeWidth <= 0 || modeHeight <= 0) return std::nullopt;
    return Monitor{std::move(name), {0, 0, modeWidth, modeHeight}};
}

}  // namespace desktop
