#include "fuzz/fuzz_host.h"

#include "platform/win/kernel/dos.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

const test::TempHost& host() {
    static const test::TempHost* made = [] {
        namespace fs = std::filesystem;
        // A run writes thousands of files and every save is flushed to the disk: the host
        // lives in memory where the machine has such a folder, unless TMPDIR says otherwise.
        if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 0);
        static test::TempHost temp;
        // A drive map of its own before the first DOS call, so that no fuzzed path walks
        // the whole machine through the drive Z a first run would map to /.
        std::string devices = temp.makeDir("config/velmora/dosdevices");
        fs::create_symlink(temp.home(), devices + "/c:");
        fs::create_symlink(temp.makeDir("data"), devices + "/d:");
        temp.makeDir("home/WALL/Spring");
        temp.makeDir("home/\xE5\xA3\x81\xE7\xB4\x99");  // 壁紙
        temp.makeDir("home/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88");  // ソフト: its trail byte is 0x5C
        temp.writeFile("home/WALL/sea.bmp", "BM");
        // Names DOS knows by their short names: a folder and files in it (two whose short
        // names meet, and a real name that is another's short name), and one not in UTF-8.
        temp.writeFile("home/Im\xC3\xA1genes/caf\xC3\xA9.bmp", "BM");       // IM~APGR8\CA~PEJR8.BMP
        temp.writeFile("home/Im\xC3\xA1genes/\xC3\x89t\xC3\xA9 13538.bmp", "BM");  // T1~YYDM7.BMP
        temp.writeFile("home/Im\xC3\xA1genes/\xC3\x89t\xC3\xA9 16184.bmp", "BM");  // T1~W6Y11.BMP
        temp.writeFile("home/Im\xC3\xA1genes/T1~W6Y11.BMP", "BM");
        temp.makeDir("home/caf\xE9/Spring");  // CA~P36TC
        // The working directory stays (it is on no drive, so DOS starts at C:\), and with it
        // the meaning of the relative paths the fuzzer was given.
        kernel::resetDosState();
        return &temp;
    }();
    return *made;
}

std::string writeInput(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    return host().writeFile(relative, std::string(reinterpret_cast<const char*>(data), size));
}

void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace fuzz
