// What a wallpaper change costs before the desktop sees it: drawing the desktop picture at a
// screen's size, and writing a picture as the PNG handed to the desktop.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/picture_store.h"

namespace {

gdi::Picture bitmap(int width, int height) {
    gdi::Picture picture{width, height, {}};
    picture.pixels.reserve(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(0xFF000000u | std::uint32_t(x * 3 + y * 5) * 2654435761u >> 8);
    return picture;
}

void BM_ComposeDesktop(benchmark::State& state) {
    const gdi::Picture picture = bitmap(640, 480);
    const auto placement = state.range(0) ? desktop::Placement::Tiled : desktop::Placement::Centred;
    for (auto _ : state) benchmark::DoNotOptimize(desktop::composeDesktop(picture, placement, 1920, 1080));
    state.SetLabel(state.range(0) ? "tiled 640x480 on 1920x1080" : "centred 640x480 on 1920x1080");
}
BENCHMARK(BM_ComposeDesktop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StorePicture(benchmark::State& state) {
    QTemporaryDir folder;
    const desktop::PictureStore store([path = folder.path().toStdString()] { return path; });
    const gdi::Picture picture = bitmap(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto change = store.begin();
        benchmark::DoNotOptimize(change.add(picture));
        change.commit();
    }
}
BENCHMARK(BM_StorePicture)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
