// How long the profile calls take on a profile of the usual size: start-up reads five
// keys, the display options write four, and every wallpaper change writes WIN.INI.
#include "platform/win/kernel/profile.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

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
