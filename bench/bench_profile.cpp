// How long the profile calls take on a profile of the usual size: start-up reads five
// keys, the display options write four, and every wallpaper change writes WIN.INI; and how
// much memory a read or a write of one key takes on a very large WIN.INI.
#include "platform/win/kernel/profile.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

const char* kProfile =
    "[Action]\r\nLastFile=(NONE)\r\nAuto=1\r\nRandom=0\r\nCenter=0\r\nPeriod=180\r\n\r\n"
    "[Recent File List]\r\nFile1=C:\\A.VM\r\nFile2=C:\\B.VM\r\nFile3=C:\\C.VM\r\nFile4=C:\\D.VM\r\n\r\n"
    "[Settings]\r\nPreviewPages=0\r\n";

void BM_GetPrivateProfileInt(benchmark::State& state) {
    test::TempHost host;
    host.writeFile("config/velmora/VELMORA.INI", kProfile);
    for (auto _ : state) benchmark::DoNotOptimize(GetPrivateProfileInt("Action", "Period", 180, "VELMORA.INI"));
}
BENCHMARK(BM_GetPrivateProfileInt);

void BM_WritePrivateProfileString(benchmark::State& state) {
    test::TempHost host;
    host.writeFile("config/velmora/VELMORA.INI", kProfile);
    int n = 0;
    for (auto _ : state) {
        // Alternating values, so that every call really replaces the file.
        benchmark::DoNotOptimize(WritePrivateProfileString("Action", "Period", (n++ & 1) ? "60" : "90", "VELMORA.INI"));
    }
}
BENCHMARK(BM_WritePrivateProfileString);

}  // namespace

// The heap a profile call takes beyond what was in use before it, as a multiple of the
// file's size: the most held at any moment counts. Every allocation of this program is
// counted, so the figure covers the reading, the parsing and the writing alike.
namespace heap {
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};
}  // namespace heap

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    std::size_t now = heap::inUse += malloc_usable_size(p);
    for (std::size_t old = heap::peak; now > old && !heap::peak.compare_exchange_weak(old, now);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    heap::inUse -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// A WIN.INI of about `bytes` bytes: many sections of many keys, with the keys Velmora asks
// for in the last section, so that a lookup reads the whole text.
std::string largeProfile(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 4096);
    for (int section = 0; text.size() < bytes; ++section) {
        text += "[Section" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 64; ++key) text += "Key" + std::to_string(key) + "=some value of a setting\r\n";
    }
    text += "[Desktop]\r\nTileWallPaper=1\r\n";
    return text;
}

template <typename Call>
void measurePeak(benchmark::State& state, Call call) {
    test::TempHost host;
    std::string profile = largeProfile(static_cast<std::size_t>(state.range(0)) << 20);
    host.writeFile("config/velmora/WIN.INI", profile);
    double worst = 0;
    for (auto _ : state) {
        heap::peak = heap::inUse.load();
        std::size_t before = heap::inUse;
        call();
        worst = std::max(worst, double(heap::peak - before) / double(profile.size()));
    }
    state.counters["peak/file"] = worst;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.size()));
}

void BM_LargeProfileReadOneKey(benchmark::State& state) {
    measurePeak(state, [] { benchmark::DoNotOptimize(GetProfileInt("Desktop", "TileWallPaper", 0)); });
}
BENCHMARK(BM_LargeProfileReadOneKey)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LargeProfileWriteOneKey(benchmark::State& state) {
    int n = 0;
    measurePeak(state, [&] { benchmark::DoNotOptimize(WriteProfileString("Desktop", "Wallpaper", (n++ & 1) ? "A.BMP" : "B.BMP")); });
}
BENCHMARK(BM_LargeProfileWriteOneKey)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
