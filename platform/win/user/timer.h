// Timers: SetTimer and KillTimer on the clock behind timers. A due timer leaves one WM_TIMER
// for its window when a loop looks for messages; it never piles up more than one.
#pragma once

#include "platform/win/win_types.h"

// Starts (or restarts) timer `id` of `hwnd`; 0 when refused. Without a window the result is
// a new timer id. With a procedure, DispatchMessage calls it instead of the window procedure.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

namespace user {

// While true, SetTimer refuses every timer, as Windows does when it has none left.
void setTimersRefusedForTesting(bool refused);

}  // namespace user
