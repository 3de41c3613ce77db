// A fresh run of Velmora for each test: the program harness with the random source back at
// its first state, the private profile written before start-up, WIN.INI read back, bitmaps
// that tell which list entry the desktop was given, and the NEXT panel at hand.
#pragma once

#include "app/velmora_app.h"
#include "core/random_source.h"
#include "core/velmora_doc.h"
#include "tests/support/harness.h"

#include <string>
#include <vector>

namespace test {

// A list file's bytes as the format lays them out: the count, each path and then the browse
// directory with its length, the browse drive and the next index.
std::string listFile(const std::vector<std::string>& paths, const std::string& dir, char drive, int index);

class VelmoraTest : public test::ProgramHarness {
protected:
    void SetUp() override;

    // The host path of a file in the Windows directory.
    std::string windowsPath(const std::string& name) const;
    // The private profile's host path: the executable's name with ".INI" in the Windows directory.
    std::string profilePath() const;
    // Writes the private profile with these bytes, before start-up.
    void writeProfile(const std::string& bytes) const;
    // Writes a file with these bytes, making its folders; a file that cannot be written fails the test.
    static void writeFile(const std::string& hostPath, const std::string& bytes);
    // A file's bytes, or "<missing>".
    static std::string readFile(const std::string& hostPath);
    std::string winIniPath() const;
    // The host path of C:\<name>, with "/" between its parts: drive C is the home folder,
    // which is also the current directory.
    std::string homePath(const std::string& name) const;
    // TileWallPaper of [Desktop] in WIN.INI, or "<missing>".
    std::string tileWallPaper() const;

    // Starts Velmora as its entry does, with this command line and launch show state.
    void startVelmora(const std::string& cmdLine = "", int nCmdShow = SW_SHOWNORMAL);

    CVelmoraDoc& document() const;
    HWND view() const;
    HWND nextButton() const;

    // Brings the main window back from its icon as the taskbar does, through the window manager.
    void restoreFromIcon() const;
    // Restores the window when it is an icon, then clicks NEXT.
    void pressNext() const;

    // Bitmap i (one pixel of colour i) written under C:\WALL; returns its drive-letter path.
    std::string bitmap(int i) const;
    // Bitmaps 0 to n - 1.
    std::vector<std::string> bitmaps(int n) const;
    // The drive-letter path bitmap(i) has, without writing the file.
    static std::string bitmapPath(int i);
    // Writes a list file C:\LISTS\<name> with these paths and next index, browsing the root
    // of C; returns its drive-letter path.
    std::string writeList(const std::string& name, const std::vector<std::string>& paths, int index = 0) const;

    // The numbers of the bitmaps the desktop was given, in order.
    std::vector<int> applied() const;
    // Lets `seconds` go by, one at a time; returns the seconds (counted from 1) after which
    // the desktop had a new wallpaper.
    std::vector<int> secondsWithAChange(int seconds);
};

}  // namespace test
