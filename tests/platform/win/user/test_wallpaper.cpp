/*
 * Follows the wallpaper call from a bitmap path and a profile setting to the desktop that receives
 * the picture. The common fixture gives a temporary host with drive D: and a small bitmap, and
 * takes the test desktop away at the end. Some tests install a recording desktop and check which
 * picture and placement reach it, or that nothing does when the path is bad. The others install
 * the desktop that writes desktop.png and compare that image with a placement worked out here.
 * Either desktop must be in place before the call.
 */
#include "platform/win/user/wallpaper.h"

#include "platform/win/desktop/desktop.h"
#include "platform/win/kernel/profile.h"
#include "tests/support/bitmap_files.h"
#include "tests/support/file_conditions.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/temp_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using desktop::Placement;

constexpr std::uint32_t kBackground = 0xFFC0C0C0;

using test::tellingPixels;

BOOL setWallpaper(LPCSTR path) { return SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path), 0); }

class WallpaperTest : public ::testing::Test {
protected:
    WallpaperTest() {
        test::mapDrive(temp, 'D', temp.root() + "/work");
        temp.writeFile("work/sea.bmp", test::bitmapFile24(3, 2, tellingPixels(3, 2)));
    }
    // The desktop is taken away before temp is destroyed, since members go after the destructor
    // body.
    ~WallpaperTest() override { desktop::setDesktopForTesting(nullptr); }

    test::TempHost temp;
};

class RecordedWallpaperTest : public WallpaperTest {
protected:
    test::RecordingDesktop& desktop = test::RecordingDesktop::install();
};

TEST_F(RecordedWallpaperTest, TheBitmapGoesToTheDesktopPlacedByWinIni) {
    struct Case {
        const char* tile;  // TileWallPaper in [Desktop]; null: no such key
        Placement expected;
    };
    // A number other than 0 tiles, so "-1" does; "abc" reads as 0 and does not, and 65536 is
    // 0x10000, whose low word is 0. The null row has to come first, because values written by
    // later rows stay in the profile.
    const Case cases[] = {
        {nullptr, Placement::Centred}, {"0", Placement::Centred},     {"1", Placement::Tiled},
        {"2", Placement::Tiled},       {"-1", Placement::Tiled},      {"abc", Placement::Centred},
        {"65536", Placement::Centred},  // only the low word counts, as in a 16-bit int
    };
    for (const auto& c : cases) {
        if (c.tile) WriteProfileString("Desktop", "TileWallPaper", c.tile);
        desktop.calls.clear();
        EXPECT_EQ(setWallpaper("D:\\sea.bmp"), TRUE) << (c.tile ? c.tile : "none");
        ASSERT_EQ(desktop.calls.size(), 1u) << (c.tile ? c.tile : "none");
        EXPECT_EQ(desktop.calls[0].placement, c.expected) << (c.tile ? c.tile : "none");
        EXPECT_EQ(desktop.calls[0].picture.width, 3);
        EXPECT_EQ(desktop.calls[0].picture.height, 2);
        EXPECT_EQ(desktop.calls[0].picture.pixels, tellingPixels(3, 2));
    }
}

TEST_F(RecordedWallpaperTest, TheValueIsReadAtEachCall) {
    WriteProfileString("Desktop", "TileWallPaper", "1");
    setWallpaper("D:\\sea.bmp");
    WriteProfileString("Desktop", "TileWallPaper", "0");
    setWallpaper("D:\\sea.bmp");
    ASSERT_EQ(desktop.calls.size(), 2u);
    EXPECT_EQ(desktop.calls[0].placement, Placement::Tiled);
    EXPECT_EQ(desktop.calls[1].placement, Placement::Centred);
}

TEST_F(RecordedWallpaperTest, ThePathIsResolvedWithoutCaseAsDosDid) {
    // The file is stored as Spring/Sea.bmp and asked for in capitals, so a plain lookup on a
    // case-sensitive file system would miss it.
    temp.writeFile("work/Spring/Sea.bmp", test::bitmapFile24(3, 2, tellingPixels(3, 2)));
    EXPECT_EQ(setWallpaper("d:\\SPRING\\SEA.BMP"), TRUE);
    EXPECT_EQ(desktop.calls.size(), 1u);
}

TEST_F(RecordedWallpaperTest, APathThatIsNoBitmapFailsWithoutNotice) {
    std::string good = temp.readFile("work/sea.bmp");
    // One byte short of the real file: the headers are whole, but the pixel data ends too early.
    temp.writeFile("work/cut.bmp", good.substr(0, good.size() - 1));
    temp.writeFile("work/text.bmp", "not a bitmap, only text");
    temp.makeDir("work/folder.bmp");
    struct Case {
        const char* path;
    };
    const Case cases[] = {{"D:\\missing.bmp"}, {"D:\\cut.bmp"},  {"D:\\text.bmp"}, {"D:\\folder.bmp"},
                          {"D:\\nofolder\\sea.bmp"}, {"Q:\\sea.bmp"}, {""}};
    for (const auto& c : cases) EXPECT_EQ(setWallpaper(c.path), FALSE) << c.path;
    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, nullptr, 0), FALSE);
    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER + 1, 0, const_cast<char*>("D:\\sea.bmp"), 0), FALSE);
    // Neither the bad paths, nor the null path, nor the other action may reach the desktop.
    EXPECT_TRUE(desktop.calls.empty());
}

// Path and bitmap are good here, so FALSE comes from the desktop's own answer, and the call is not
// repeated.
TEST_F(RecordedWallpaperTest, ADesktopThatRefusesTheWallpaperFails) {
    desktop.result = false;
    EXPECT_EQ(setWallpaper("D:\\sea.bmp"), FALSE);
    EXPECT_EQ(desktop.calls.size(), 1u);
}

// The picture-file desktop, checked on the pixels of desktop.png.
class PictureFileTest : public WallpaperTest {
protected:
    PictureFileTest() { desktop::setDesktopForTesting(desktop::makePictureFileDesktop()); }
    std::string pictureFile() const { return temp.cache() + "/velmora/desktop.png"; }

    QImage desktopPicture() const {
        // RGB32 gives one 32-bit word per pixel with the top byte set, so expectDrawn can read a
        // scan line as numbers such as 0xFFC0C0C0.
        return QImage(QString::fromStdString(pictureFile())).convertToFormat(QImage::Format_RGB32);
    }

    // Every pixel of the desktop against where Windows 3.1 draws a width × height picture.
    static void expectDrawn(const QImage& image, int width, int height, Placement placement) {
        std::vector<std::uint32_t> picture = tellingPixels(width, height);
        // On a 1024 × 768 image a 5 × 3 picture gives left 509 and top 382. For a picture larger
        // than the image these can go negative, and its first columns or rows then fall outside.
        int left = (image.width() - width) / 2;
        int top = (image.height() - height) / 2;
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                std::uint32_t expected = kBackground;
                if (placement == Placement::Tiled) {
                    expected = picture[(y % height) * width + x % width];
                } else if (x >= left && x < left + width && y >= top && y < top + height) {
                    expected = picture[(y - top) * width + (x - left)];
                }
                // wrong goes up for each differing pixel, but three at most are reported, so a
                // wrong placement does not flood the output.
                if (row[x] != expected && ++wrong <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << row[x] << ", not " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(PictureFileTest, TheDesktopHasTheScreensSize) {
    ASSERT_EQ(setWallpaper("D:\\sea.bmp"), TRUE);
    QImage image = desktopPicture();
    ASSERT_FALSE(image.isNull());
    // Null when the application is missing or has no GUI; the || then keeps the screen from being
    // asked for. With a screen, the logical size times the device pixel ratio gives physical
    // pixels.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QGuiApplication::primaryScreen() == nullptr) {
        EXPECT_EQ(image.size(), QSize(1024, 768));  // no screen to ask
    } else {
        EXPECT_EQ(image.size(), QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio());
    }
}

TEST_F(PictureFileTest, CentredAtItsOwnSizeOnTheBackground) {
    temp.writeFile("work/odd.bmp", test::bitmapFile24(5, 3, tellingPixels(5, 3)));
    WriteProfileString("Desktop", "TileWallPaper", "0");
    ASSERT_EQ(setWallpaper("D:\\odd.bmp"), TRUE);
    expectDrawn(desktopPicture(), 5, 3, Placement::Centred);
}

TEST_F(PictureFileTest, TiledFromTheTopLeftCorner) {
    // Neither side divides a 1024 × 768 screen evenly: 1024 = 146 × 7 + 2 and 768 = 153 × 5 + 3,
    // so tiles cut at the right and bottom edges are checked too.
    temp.writeFile("work/odd.bmp", test::bitmapFile24(7, 5, tellingPixels(7, 5)));
    WriteProfileString("Desktop", "TileWallPaper", "1");
    ASSERT_EQ(setWallpaper("D:\\odd.bmp"), TRUE);
    expectDrawn(desktopPicture(), 7, 5, Placement::Tiled);
}

TEST_F(PictureFileTest, APictureLargerThanTheScreenIsCentredAndClipped) {
    // This first call serves to learn the screen's size from the picture it writes.
    ASSERT_EQ(setWallpaper("D:\\sea.bmp"), TRUE);
    QSize screen = desktopPicture().size();
    // Three columns and one row too many: (screen - picture) / 2 rounds towards zero.
    int width = screen.width() + 3;
    int height = screen.height() + 1;
    temp.writeFile("work/big.bmp", test::bitmapFile24(width, height, tellingPixels(width, height)));
    ASSERT_EQ(setWallpaper("D:\\big.bmp"), TRUE);
    QImage image = desktopPicture();
    // left is -3 / 2 = -1, which puts column 1 at the screen's edge; top is -1 / 2 = 0.
    EXPECT_EQ(image.pixel(0, 0), tellingPixels(width, height)[1]);  // column 1 of the picture, row 0
    expectDrawn(image, width, height, Placement::Centred);
}

TEST_F(PictureFileTest, EachChangeReplacesThePictureAndAFailureKeepsIt) {
    WriteProfileString("Desktop", "TileWallPaper", "0");
    ASSERT_EQ(setWallpaper("D:\\sea.bmp"), TRUE);
    std::string centred = temp.readFile("cache/velmora/desktop.png");
    WriteProfileString("Desktop", "TileWallPaper", "1");
    ASSERT_EQ(setWallpaper("D:\\sea.bmp"), TRUE);
    std::string tiled = temp.readFile("cache/velmora/desktop.png");
    EXPECT_NE(tiled, centred);
    expectDrawn(desktopPicture(), 3, 2, Placement::Tiled);

    temp.writeFile("work/text.bmp", "not a bitmap");
    EXPECT_EQ(setWallpaper("D:\\text.bmp"), FALSE);
    // Compared as file bytes: a failed change must leave the file itself as it was, not write an
    // equal image again.
    EXPECT_EQ(temp.readFile("cache/velmora/desktop.png"), tiled);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.cache() + "/velmora")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"desktop.png"});  // nothing half-written left beside it
}

}  // namespace
