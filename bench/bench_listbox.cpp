// How fast list boxes fill: a sorted box with 10,000 file names in scrambled order and
// mixed case (each LB_ADDSTRING a binary search), and an unsorted box filled to its
// capacity of 32,767 entries.
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A hidden top-level window holding one list box of the given styles.
class ListBoxBench {
public:
    explicit ListBoxBench(DWORD style) {
        WNDCLASS wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "BenchParent";
        RegisterClass(&wc);
        m_parent = CreateWindow("BenchParent", "", WS_OVERLAPPED, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
        m_box = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 0, 0, 200, 300, m_parent,
                             reinterpret_cast<HMENU>(100), nullptr, nullptr);
    }
    ~ListBoxBench() { DestroyWindow(m_parent); }
    HWND box() const { return m_box; }

private:
    HWND m_parent = nullptr;
    HWND m_box = nullptr;
};

// Names as a directory of bitmaps has them, scrambled by a fixed sequence and in mixed case.
std::vector<std::string> scrambledNames(int count) {
    std::vector<std::string> names;
    std::uint32_t state = 1;
    for (int i = 0; i < count; ++i) {
        state = state * 214013 + 2531011;
        char name[32];
        std::snprintf(name, sizeof name, (state >> 16) & 1 ? "PIC%05u.BMP" : "pic%05u.bmp",
                      static_cast<unsigned>((state >> 8) % 100000));
        names.emplace_back(name);
    }
    return names;
}

// Only the LB_ADDSTRING messages are timed; emptying the box between runs is not.
void fill(benchmark::State& state, HWND box, const std::vector<std::string>& names) {
    state.PauseTiming();
    SendMessage(box, LB_RESETCONTENT, 0, 0);
    state.ResumeTiming();
    for (const std::string& name : names) {
        SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void BM_SortedFill10000(benchmark::State& state) {
    ListBoxBench bench(LBS_SORT | LBS_NOTIFY);
    std::vector<std::string> names = scrambledNames(10000);
    for (auto _ : state) fill(state, bench.box(), names);
    state.counters["entries"] = static_cast<double>(SendMessage(bench.box(), LB_GETCOUNT, 0, 0));
}
BENCHMARK(BM_SortedFill10000)->Unit(benchmark::kMillisecond);

void BM_UnsortedFill32767(benchmark::State& state) {
    ListBoxBench bench(LBS_NOTIFY);
    std::vector<std::string> names(32767, "SUNSET.BMP");
    for (auto _ : state) fill(state, bench.box(), names);
    state.counters["entries"] = static_cast<double>(SendMessage(bench.box(), LB_GETCOUNT, 0, 0));
}
BENCHMARK(BM_UnsortedFill32767)->Unit(benchmark::kMillisecond);

}  // namespace
