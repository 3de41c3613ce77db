// Monitors' areas as plain boxes, so that a test states what a desktop reports as a table.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/win/desktop/monitor.h"

namespace desktop::test {

using Boxes = std::vector<std::array<int, 4>>;

// x, y, width and height of each area, or nothing when none could be told.
inline Boxes boxes(const std::optional<std::vector<Area>>& areas) {
    Boxes found;
    for (const Area& a : areas.value_or(std::vector<Area>{})) found.push_back({a.x, a.y, a.width, a.height});
    return found;
}

}  // namespace desktop::test
