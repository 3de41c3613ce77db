// Timers kept in one list in the order they were set; the message queue asks them for
// WM_TIMER when it has nothing posted.
#include "platform/win/user/timer.h"

#include "platform/win/host/clock.h"
#include "platform/win/user/timer_queue.h"
#include "platform/win/user/window_object.h"

#include <algorithm>
#include <vector>

namespace user {
namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    std::uint64_t interval;
    std::uint64_t due;
    TIMERPROC proc;
};

std::vector<Timer> g_timers;
bool g_refused = false;
UINT g_nextThreadTimerId = 1;

bool belongsTo(HWND hwnd, HWND filter) {
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if (h == filter) return true;
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return false;
}

}  // namespace

void setTimersRefusedForTesting(bool refused) { g_refused = refused; }

bool takeDueTimer(HWND hwnd, MSG* msg, bool remove) {
    std::uint64_t now = host::currentClock().nowMs();
    Timer* first = nullptr;
    for (Timer& t : g_timers) {
        if (t.due > now || (hwnd && !belongsTo(t.hwnd, hwnd))) continue;
        if (!first || t.due < first->due) first = &t;
    }
    if (!first) return false;
    *msg = MSG{first->hwnd, WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc),
               static_cast<DWORD>(now), POINT{0, 0}};
    if (remove) first->due = now + first->interval;
    return true;
}

std::optional<std::uint64_t> nextTimerDue() {
    std::optional<std::uint64_t> next;
    for (const Timer& t : g_timers) {
        if (!next || t.due < *next) next = t.due;
    }
    return next;
}

void killTimersOf(HWND hwnd) {
    std::erase_if(g_timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace user

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
    using namespace user;
    if (g_refused || (hwnd && !IsWindow(hwnd))) return 0;
    if (!hwnd) id = g_nextThreadTimerId++;
    // Windows will not run a timer faster than its clock; a zero interval must not make a
    // loop deliver ticks forever without the clock moving.
    std::uint64_t interval = std::max<UINT>(elapseMs, 1);
    std::uint64_t due = host::currentClock().nowMs() + interval;
    auto it = std::find_if(g_timers.begin(), g_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != g_timers.end()) {
        *it = Timer{hwnd, id, interval, due, proc};
    } else {
        g_timers.push_back(Timer{hwnd, id, interval, due, proc});
    }
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto removed = std::erase_if(user::g_timers, [&](const user::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return removed ? TRUE : FALSE;
}
