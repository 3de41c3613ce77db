// Timers on the manual clock: when ticks arrive, that they never pile up, their order,
// and how they end.
#include "platform/win/user/timer.h"

#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

namespace {

using namespace test;

class TimerTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        hwnd = CreateWindow(recordingClass(), "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // A test may have destroyed the window itself.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        HostFixture::TearDown();
    }
    // Counts from when the recorder was made or last cleared, so the tests compare running totals.
    std::size_t ticks() const { return recorder.of(hwnd, {WM_TIMER}).size(); }

    HWND hwnd = nullptr;
    MessageRecorder recorder;
};

TEST_F(TimerTest, ATickArrivesEachIntervalAndNotBefore) {
    ASSERT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
    advanceMs(999);
    EXPECT_EQ(ticks(), 0u);
    advanceMs(1);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd, {WM_TIMER}), {{WM_TIMER, posted, 1, 0}}));
    advanceMs(1000);
    EXPECT_EQ(ticks(), 2u);
}

TEST_F(TimerTest, DueTicksNeverPileUp) {
    SetTimer(hwnd, 1, 1000, nullptr);
    // The clock jumps to 10000 at once and the next tick is due at 11000: none at 10999, one at
    // 11000.
    advanceMs(10000);
    EXPECT_EQ(ticks(), 1u) << "ten intervals passed while no loop looked: one tick";
    advanceMs(999);
    EXPECT_EQ(ticks(), 1u) << "the next one counts from the tick delivered";
    advanceMs(1);
    EXPECT_EQ(ticks(), 2u);
}

TEST_F(TimerTest, TimersFallDueInTheOrderOfTheirDueTimes) {
    struct Row {
        UINT id;
        UINT ms;
    };
    const Row rows[] = {{1, 300}, {2, 100}, {3, 200}};
    for (const Row& row : rows) SetTimer(hwnd, row.id, row.ms, nullptr);
    // A single jump to 300 makes all three due, so delivery follows the due times 100, 200 and
    // 300, not the order of setting or of ids. The 100 ms timer still gives one tick.
    advanceMs(300);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd, {WM_TIMER}), {{WM_TIMER, posted, 2}, {WM_TIMER, posted, 3}, {WM_TIMER, posted, 1}}));
}

TEST_F(TimerTest, SettingATimerAgainRestartsItsInterval) {
    SetTimer(hwnd, 1, 1000, nullptr);
    advanceMs(800);
    // Set again at 800, the timer is due at 1800. At 1600 there is still no tick, though the first
    // setting would have been due at 1000.
    SetTimer(hwnd, 1, 1000, nullptr);
    advanceMs(800);
    EXPECT_EQ(ticks(), 0u);
    advanceMs(200);
    EXPECT_EQ(ticks(), 1u);
}

TEST_F(TimerTest, KillTimerAndDestroyWindowEndTicks) {
    SetTimer(hwnd, 1, 1000, nullptr);
    SetTimer(hwnd, 2, 1000, nullptr);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    advanceMs(1000);
    EXPECT_TRUE(sequenceIs(recorder.of(hwnd, {WM_TIMER}), {{WM_TIMER, posted, 2}}));
    DestroyWindow(hwnd);
    // Drops the destruction messages, so that the recorder stays empty unless a tick reaches the
    // dead window.
    recorder.clear();
    advanceMs(1000);
    EXPECT_TRUE(recorder.of(hwnd).empty());
    EXPECT_FALSE(KillTimer(hwnd, 2)) << "the window's timers ended with it";
    EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 0u);
}

TEST_F(TimerTest, ATestCanMakeSetTimerRefuse) {
    // The refusal is a global switch, so it is turned off before the test goes on. Time then
    // passes to show that the refused call left no timer behind.
    user::setTimersRefusedForTesting(true);
    EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 0u);
    user::setTimersRefusedForTesting(false);
    advanceMs(1000);
    EXPECT_EQ(ticks(), 0u) << "a refused timer never ticks";
    EXPECT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
}

TEST_F(TimerTest, ATimerProcedureIsCalledInsteadOfTheWindow) {
    // Static because a lambda with captures would not convert to a timer procedure; cleared
    // because it outlives a run of the test.
    static std::vector<std::pair<UINT, DWORD>> calls;
    calls.clear();
    SetTimer(hwnd, 5, 250, [](HWND, UINT, UINT id, DWORD time) { calls.emplace_back(id, time); });
    advanceMs(250);
    EXPECT_EQ(ticks(), 0u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(5u, DWORD{250}));
}

TEST_F(TimerTest, TickCountIsTheClockBehindTimers) {
    clock.set(123456);
    EXPECT_EQ(GetTickCount(), 123456u);
}

}  // namespace
