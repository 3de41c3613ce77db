// How long drive-letter paths take to resolve and folders to list: an upper-case path
// whose every component must be found without case, and a folder of many bitmaps.
#include "platform/win/kernel/dir_listing.h"
#include "platform/win/kernel/dos.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each level holds `width` names beside the one on the path.
void makeTree(const test::TempHost& host, int width) {
    std::string dir = "home";
    for (const char* level : {"Pictures", "Wallpaper", "Spring"}) {
        for (int i = 0; i < width; ++i) host.makeDir(dir + "/other" + std::to_string(i));
        dir += std::string("/") + level;
        host.makeDir(dir);
    }
    host.writeFile(dir + "/Sakura.bmp", "BM");
}

void BM_DosToHostPathWithoutCase(benchmark::State& state) {
    test::TempHost host;
    makeTree(host, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kernel::dosToHostPath("C:\\PICTURES\\WALLPAPER\\SPRING\\SAKURA.BMP"));
}
BENCHMARK(BM_DosToHostPathWithoutCase)->Arg(10)->Arg(1000);

void BM_DosToHostPathExact(benchmark::State& state) {
    test::TempHost host;
    makeTree(host, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(kernel::dosToHostPath("C:\\Pictures\\Wallpaper\\Spring\\Sakura.bmp"));
}
BENCHMARK(BM_DosToHostPathExact);

void BM_DirListEntries(benchmark::State& state) {
    test::TempHost host;
    for (int i = 0; i < state.range(0); ++i) host.writeFile("home/Pics/picture" + std::to_string(i) + ".bmp", "BM");
    host.enter(host.home());
    _chdir("\\Pics");
    for (auto _ : state) benchmark::DoNotOptimize(DirListEntries("*.bmp", DDL_READONLY));
}
BENCHMARK(BM_DirListEntries)->Arg(100)->Arg(2000);

}  // namespace
