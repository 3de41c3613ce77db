// The inside of timers, for the message queue and window destruction.
#pragma once

#include "platform/win/user/messages.h"
#include "platform/win/win_types.h"

#include <cstdint>
#include <optional>

namespace user {

// The due timer of `hwnd` or its children (any when nullptr) that fell due first, as its
// WM_TIMER; with `remove` it starts counting again from now, so due ticks never pile up.
bool takeDueTimer(HWND hwnd, MSG* msg, bool remove);
// When the next timer falls due on the current clock.
std::optional<std::uint64_t> nextTimerDue();
// Ends every timer of a window being destroyed.
void killTimersOf(HWND hwnd);

}  // namespace user
