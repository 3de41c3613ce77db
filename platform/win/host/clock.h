// The clock behind timers: real monotonic time for the program, a manual clock for tests.
#pragma once

#include <cstdint>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::uint64_t nowMs() const = 0;
    // True when time passes by itself, so a loop with nothing to do may wait for it.
    virtual bool isReal() const = 0;
};

// A clock that only moves when a test moves it.
class ManualClock final : public Clock {
public:
    std::uint64_t nowMs() const override { return m_now; }
    bool isReal() const override { return false; }
    void set(std::uint64_t ms) { m_now = ms; }

private:
    std::uint64_t m_now = 0;
};

Clock& currentClock();
// Tests install a manual clock; nullptr goes back to real time. The clock must outlive its use.
void setClockForTesting(Clock* clock);

}  // namespace host
