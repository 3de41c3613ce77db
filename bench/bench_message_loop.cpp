// The cost of the message machinery: a sent message, a posted message through the queue and
// the filters, and how often an idle loop on the real clock wakes up per timer tick (it
// should wake for the tick and nothing else).
#include "platform/win/host/clock.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer.h"
#include "platform/win/user/window.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <benchmark/benchmark.h>

namespace {

LRESULT countingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static int count = 0;
    if (message == WM_USER) benchmark::DoNotOptimize(++count);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND makeWindow() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = countingProc;
        wc.lpszClassName = "BenchWindow";
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    return CreateWindow("BenchWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

void BM_SendMessage(benchmark::State& state) {
    HWND hwnd = makeWindow();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(hwnd, WM_USER, 0, 0));
    DestroyWindow(hwnd);
}
BENCHMARK(BM_SendMessage);

// Posts a batch and pumps it, as the loop does after input arrives.
void BM_PostAndPump(benchmark::State& state) {
    host::ManualClock clock;
    host::setClockForTesting(&clock);
    HWND hwnd = makeWindow();
    user::ScopedMessageFilter filter([](MSG& msg) { return msg.message == WM_USER + 1; });
    const auto batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) PostMessage(hwnd, WM_USER, 0, 0);
        user::pumpMessages();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(hwnd);
    host::setClockForTesting(nullptr);
}
BENCHMARK(BM_PostAndPump)->Arg(1)->Arg(100);

// A PeekMessage and GetMessage loop with one 20 ms timer on the real clock: the counters are how many times
// the loop blocked per tick, and how many passes of Qt's loop it made per tick (each a poll).
void BM_IdleLoopWakeUps(benchmark::State& state) {
    HWND hwnd = makeWindow();
    long blocks = 0;
    long passes = 0;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection counters[] = {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&blocks] { ++blocks; }),
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&passes] { ++passes; })};
    long ticks = 0;
    for (auto _ : state) {
        SetTimer(hwnd, 1, 20, nullptr);
        MSG msg;
        // As the program's loop runs: a look without waiting for its idle work, then the wait.
        while ((void)PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE), GetMessage(&msg, nullptr, 0, 0)) {
            DispatchMessage(&msg);
            if (msg.message == WM_TIMER && ++ticks % 10 == 0) break;
        }
        KillTimer(hwnd, 1);
    }
    state.counters["blocks_per_tick"] = static_cast<double>(blocks) / static_cast<double>(ticks);
    state.counters["passes_per_tick"] = static_cast<double>(passes) / static_cast<double>(ticks);
    for (const auto& counter : counters) QObject::disconnect(counter);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_IdleLoopWakeUps)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
