// How long the largest list takes to open and to save: 32,767 paths of 100 bytes, loaded
// through the document as Open loads it, and saved as Save writes it (to a new file beside
// the list, on the disk, then put in its place).
#include "core/velmora_doc.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int kPaths = 32767;
constexpr int kPathBytes = 100;

// "C:\WALL\" and a numbered name, padded to 100 bytes.
CString pathNumber(int i) {
    std::string path = "C:\\WALL\\" + std::to_string(i);
    path.resize(kPathBytes - 4, 'x');
    return (path + ".BMP").c_str();
}

// The write calls this process has made so far, as the kernel counts them.
double writeCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return 0;
}

void fill(CVelmoraDoc& doc) {
    for (int i = 0; i < kPaths; ++i) doc.m_wallpapers.AddTail(pathNumber(i));
}

void BM_OpenList(benchmark::State& state) {
    test::TempHost host;
    {
        CVelmoraDoc source;
        fill(source);
        source.OnSaveDocument("C:\\BIG.VM");
    }
    CVelmoraDoc doc;
    for (auto _ : state) benchmark::DoNotOptimize(doc.OnOpenDocument("C:\\BIG.VM"));
    state.counters["paths"] = static_cast<double>(doc.m_wallpapers.GetCount());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPaths * (kPathBytes + 1));
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State& state) {
    test::TempHost host;
    CVelmoraDoc doc;
    fill(doc);
    const double before = writeCalls();
    for (auto _ : state) benchmark::DoNotOptimize(doc.OnSaveDocument("C:\\BIG.VM"));
    state.counters["writes"] = (writeCalls() - before) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPaths * (kPathBytes + 1));
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond);

}  // namespace
