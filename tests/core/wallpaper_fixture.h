// A fresh host with drive C on its home folder, a recording desktop, and bitmaps that
// tell which path was applied: bitmap i is one pixel of colour i.
#pragma once

#include "tests/support/bitmap_files.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

class WallpaperFixture : public ::testing::Test {
protected:
    WallpaperFixture() : desktop(host::RecordingDesktop::install()) {}
    ~WallpaperFixture() override { host::setDesktopForTesting(nullptr); }

    // Writes bitmap i under home/WALL and returns its drive-letter path.
    std::string bitmap(int i) {
        std::string name = "WALL/B" + std::to_string(i) + ".BMP";
        tempHost.writeFile("home/" + name, bitmapFile24(1, 1, {colourOf(i)}));
        return "C:\\WALL\\B" + std::to_string(i) + ".BMP";
    }

    // The indexes of the bitmaps the desktop was given, in order.
    std::vector<int> applied() const {
        std::vector<int> out;
        for (const auto& call : desktop.calls) out.push_back(static_cast<int>(call.picture.pixels.at(0) & 0xFF));
        return out;
    }

    static std::uint32_t colourOf(int i) { return 0x102000u + static_cast<std::uint32_t>(i); }

    TempHost tempHost;
    host::RecordingDesktop& desktop;
};

}  // namespace test
