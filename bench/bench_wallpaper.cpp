// How long a wallpaper change takes: decoding the bitmap in each of its forms, and the
// whole call with the picture-file desktop, which composes the screen and writes a PNG.
#include "platform/win/desktop/desktop.h"
#include "platform/win/gdi/bitmap.h"
#include "platform/win/kernel/profile.h"
#include "platform/win/user/wallpaper.h"
#include "tests/support/bitmap_files.h"
#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_Decode24Bit(benchmark::State& state) {
    test::TempHost temp;
    std::string path = temp.writeFile("big.bmp", test::bitmapFile24(kWidth, kHeight, test::tellingPixels(kWidth, kHeight)));
    for (auto _ : state) benchmark::DoNotOptimize(gdi::decodeBitmap(path));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Decode24Bit)->Unit(benchmark::kMillisecond);

void BM_DecodeRle8(benchmark::State& state) {
    test::TempHost temp;
    std::string path = temp.writeFile("runs.bmp", test::runLengthBitmap(kWidth, kHeight));
    for (auto _ : state) benchmark::DoNotOptimize(gdi::decodeBitmap(path));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DecodeRle8)->Unit(benchmark::kMillisecond);

void BM_PictureFileWallpaper(benchmark::State& state) {
    test::TempHost temp;
    test::mapDrive(temp, 'D', temp.root() + "/work");
    temp.writeFile("work/tile.bmp", test::bitmapFile24(64, 64, test::tellingPixels(64, 64)));
    WriteProfileString("Desktop", "TileWallPaper", state.range(0) ? "1" : "0");
    desktop::setDesktopForTesting(desktop::makePictureFileDesktop());
    for (auto _ : state) benchmark::DoNotOptimize(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<char*>("D:\\TILE.BMP"), 0));
    desktop::setDesktopForTesting(nullptr);
}
BENCHMARK(BM_PictureFileWallpaper)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
