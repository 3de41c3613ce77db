// Accelerator tables and their translation: a key message that matches an entry becomes
// WM_COMMAND for the window, as the message loop applies it before dispatching.
#pragma once

#include "platform/win/resources.h"

#include <optional>

// The table ends at the entry marked ACCEL_END, or after `count` entries.
HACCEL CreateAcceleratorTable(const AccelResource* entries, int count);

namespace host {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// The command of the first entry of `table` that the key message matches.
std::optional<WORD> findAccelerator(HACCEL table, UINT message, WPARAM key, KeyModifiers modifiers);

}  // namespace host
