// The real clock is the monotonic clock of the process; tests put a manual one in its place.
#include "platform/win/host/clock.h"

#include <chrono>

namespace host {
namespace {

class RealClock final : public Clock {
public:
    std::uint64_t nowMs() const override {
        auto elapsed = std::chrono::steady_clock::now() - m_start;
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    bool isReal() const override { return true; }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

Clock* g_testClock = nullptr;

}  // namespace

Clock& currentClock() {
    static RealClock real;
    return g_testClock ? *g_testClock : real;
}

void setClockForTesting(Clock* clock) { g_testClock = clock; }

}  // namespace host
