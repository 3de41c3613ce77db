// How fast code page 932 text converts and compares: a path as the program shows it, and
// the comparison a sorted list box makes for every insertion.
#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kPath = "C:\\壁紙\\春の景色\\さくら並木_1994.bmp"_sj;

void BM_Cp932ToUtf8(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(text::cp932ToUtf8(kPath));
}
BENCHMARK(BM_Cp932ToUtf8);

void BM_Utf8ToCp932(benchmark::State& state) {
    std::string utf8 = *text::cp932ToUtf8(kPath);
    for (auto _ : state) benchmark::DoNotOptimize(text::utf8ToCp932(utf8));
}
BENCHMARK(BM_Utf8ToCp932);

void BM_Lstrcmpi(benchmark::State& state) {
    std::string a = "さくら並木_1994.BMP"_sj;
    std::string b = "さくら並木_1994.bmp"_sj;
    for (auto _ : state) benchmark::DoNotOptimize(lstrcmpi(a.c_str(), b.c_str()));
}
BENCHMARK(BM_Lstrcmpi);

}  // namespace
