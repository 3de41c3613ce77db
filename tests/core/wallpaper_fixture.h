// A fresh host with drive C on its home folder, a recording desktop, and bitmaps that
// tell which path was applied: bitmap i is the numbered bitmap i.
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
    WallpaperFixture() : desktop(test::RecordingDesktop::install()) {}
    ~WallpaperFixture() override { desktop::setDesktopForTesting(nullptr); }

    // Writes bitmap i under home/WALL and returns its drive-letter path.
    std::string bitmap(int i) {
        tempHost.writeFile("home/WALL/B" + std::to_string(i) + ".BMP", numberedBitmap(i));
        return "C:\\WALL\\B" + std::to_string(i) + ".BMP";
    }

    // The indexes of the bitmaps the desktop was given, in order.
    std::vector<int> applied() const { return desktop.appliedNumbers(); }

    TempHost tempHost;
    test::RecordingDesktop& desktop;
};

}  // namespace test
