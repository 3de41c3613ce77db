// The soak: Velmora run in this process by the program harness, on the manual clock, for a
// million one-second ticks with automatic change and Period=1 over a few bitmaps, opening
// the About box and the display options in turn every thousand ticks. It prints the
// resident memory at the start, after the warm-up and every hundred thousand ticks to the
// end; memory that keeps growing after the warm-up is a leak.
//
//     build/bench/soak [ticks]      (default 1000000)
//
// Not a test: it checks only that each tick does what it should (so that the figures are of
// a program that works) and leaves the judgement of the figures to the reader.
#include "platform/afx/afx_res.h"
#include "platform/win/text/sjis_literal.h"
#include "res/resource.h"
#include "tests/app/velmora_fixture.h"
#include "tests/support/bitmap_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr long kDialogEvery = 1000;
constexpr long kWarmUp = 10000;
constexpr long kReportEvery = 100000;

// VmRSS of this process, in kB.
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

class Soak : public test::VelmoraTest {
public:
    // The harness is a test fixture; here it is driven by hand, outside any test.
    void TestBody() override {}

    // Runs the program for that many ticks; false when a tick went wrong.
    bool run(long ticks) {
        SetUp();
        writeBitmaps();
        writeProfile("[Action]\r\nAuto=1\r\nPeriod=1\r\nLastFile=C:\\LISTS\\SOAK.VM\r\n");
        startVelmora();
        bool ok = mainWindow() != nullptr;
        if (ok) restoreFromIcon();
        report("start", 0);
        long changes = 0;  // since the last dialog
        for (long tick = 1; ok && tick <= ticks; ++tick) {
            advance(1);
            changes += static_cast<long>(desktop->calls.size());
            // Each change's picture is dropped at once, so that the recording holds no memory.
            desktop->calls.clear();
            if (tick % kDialogEvery == 0) {
                // A period of 1 waits two ticks between changes; the options restart the countdown.
                if (changes < kDialogEvery / 2 - 1) {
                    std::fprintf(stderr, "%ld changes in the %ld ticks up to %ld\n", changes, kDialogEvery, tick);
                    ok = false;
                }
                changes = 0;
                ok = ok && openDialog(tick / kDialogEvery % 2 == 0);
            }
            if (tick == kWarmUp) report("after warm-up", tick);
            if (tick % kReportEvery == 0 || tick == ticks) report(tick == ticks ? "end" : "", tick);
        }
        if (mainWindow() != nullptr) finish();
        TearDown();
        return ok && !HasFailure();
    }

private:
    // Three bitmaps of a desktop's sort: 24 bits, 8 bits in runs, and 4 bits.
    void writeBitmaps() const {
        const int width = 320;
        const int height = 240;
        std::vector<std::string> paths;
        auto add = [&](const std::string& name, const std::string& bytes) {
            writeFile(homePath("WALL/" + name), bytes);
            paths.push_back("C:\\WALL\\" + name);
        };
        add("TRUE.BMP", test::bitmapFile24(width, height, test::tellingPixels(width, height)));
        add("RUNS.BMP", test::runLengthBitmap(width, height));
        test::BitmapLayout sixteen;
        sixteen.width = width;
        sixteen.height = height;
        sixteen.bitCount = 4;
        for (std::uint32_t i = 0; i < 16; ++i) sixteen.palette.push_back(i * 0x111111);
        for (int y = 0; y < height; ++y) sixteen.bits += std::string(width / 2, static_cast<char>(y & 0xFF));
        add("SIXTEEN.BMP", test::bitmapFile(sixteen));
        writeList("SOAK.VM", paths);
    }

    // Opens the About box or the display options from the menu, and closes it with OK.
    bool openDialog(bool options) {
        std::string caption = options ? "表示の仕方"_sj : "About Velmora";
        bool opened = false;
        expectDialog(caption, [&](test::DialogView& dialog) {
            opened = true;
            dialog.click(IDOK);
        });
        bool picked = test::pickMenuItem(mainWindow(), options ? ID_WALLPAPER_DISPLAY : ID_APP_ABOUT);
        reportUnusedExpectations();
        if (!picked || !opened) std::fprintf(stderr, "the dialog \"%s\" did not open\n", options ? "options" : "About");
        return picked && opened;
    }

    static void report(const char* when, long tick) {
        std::printf("%9ld ticks  %8ld kB resident  %s\n", tick, residentKb(), when);
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform says at every dialog that it cannot raise it or grab the keyboard.
    setenv("QT_LOGGING_RULES", "default.warning=false", 0);
    long ticks = argc > 1 ? std::atol(argv[1]) : 1000000;
    Soak soak;
    return soak.run(ticks) ? 0 : 1;
}
