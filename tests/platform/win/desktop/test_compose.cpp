#include "platform/win/desktop/compose.h"

#include "desktop_fixture.h"

namespace desktop::test {
namespace {

std::uint32_t at(const gdi::Picture& picture, int x, int y) { return picture.pixels[std::size_t(y) * picture.width + x]; }

// Every pixel of the desktop against the picture placed at (left, top) within the clip.
void expectCentred(const gdi::Picture& desktop, const gdi::Picture& picture, int left, int top, Area clip) {
    for (int y = 0; y < desktop.height; ++y)
        for (int x = 0; x < desktop.width; ++x) {
            const bool inClip = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
            const bool inPicture = x >= left && x < left + picture.width && y >= top && y < top + picture.height;
            if (!inClip) continue;
            const std::uint32_t expected = inPicture ? at(picture, x - left, y - top) : kDesktopColour;
            ASSERT_EQ(at(desktop, x, y), expected) << x << "," << y;
        }
}

struct CentredCase {
    int screenWidth, screenHeight, pictureWidth, pictureHeight, left, top;
};

class ComposeCentred : public ::testing::TestWithParam<CentredCase> {};

TEST_P(ComposeCentred, PlacesThePictureAsWindowsDoes) {
    const auto c = GetParam();
    const gdi::Picture picture = pattern(c.pictureWidth, c.pictureHeight);
    const gdi::Picture desktop = composeDesktop(picture, Placement::Centred, c.screenWidth, c.screenHeight);
    ASSERT_EQ(desktop.width, c.screenWidth);
    ASSERT_EQ(desktop.height, c.screenHeight);
    expectCentred(desktop, picture, c.left, c.top, Area{0, 0, c.screenWidth, c.screenHeight});
}

// (screen - bitmap) / 2, truncated towards zero as C divides.
INSTANTIATE_TEST_SUITE_P(Cases, ComposeCentred,
                         ::testing::Values(CentredCase{40, 30, 10, 10, 15, 10},   // even margins
                                           CentredCase{41, 30, 10, 11, 15, 9},    // odd: the extra pixel right and below
                                           CentredCase{40, 30, 40, 30, 0, 0},     // exactly the screen
                                           CentredCase{20, 10, 25, 13, -2, -1},   // larger: cut on every side
                                           CentredCase{20, 10, 24, 10, -2, 0}));

TEST(Compose, CentresOnEachMonitor) {
    const gdi::Picture picture = pattern(6, 4);
    const std::vector<Area> monitors{{0, 0, 20, 10}, {20, 2, 10, 8}};
    const gdi::Picture desktop = composeDesktop(picture, Placement::Centred, 30, 12, monitors);
    expectCentred(desktop, picture, 7, 3, monitors[0]);
    expectCentred(desktop, picture, 22, 4, monitors[1]);
    // Outside every monitor only the desktop colour.
    EXPECT_EQ(at(desktop, 25, 0), kDesktopColour);
    EXPECT_EQ(at(desktop, 5, 11), kDesktopColour);
}

TEST(Compose, APictureLargerThanItsMonitorStaysOnIt) {
    const gdi::Picture picture = pattern(14, 4);
    const std::vector<Area> monitors{{0, 0, 10, 4}, {10, 0, 10, 4}};
    const gdi::Picture desktop = composeDesktop(picture, Placement::Centred, 20, 4, monitors);
    expectCentred(desktop, picture, -2, 0, monitors[0]);
    expectCentred(desktop, picture, 8, 0, monitors[1]);
}

TEST(Compose, TilesFromTheTopLeftAcrossMonitors) {
    const gdi::Picture picture = pattern(7, 5);
    const gdi::Picture desktop = composeDesktop(picture, Placement::Tiled, 30, 12, {{0, 0, 15, 12}, {15, 0, 15, 12}});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(at(desktop, x, y), at(picture, x % 7, y % 5)) << x << "," << y;
}

TEST(Compose, AnEmptyPictureLeavesTheDesktopColour) {
    const gdi::Picture desktop = composeDesktop(gdi::Picture{}, Placement::Tiled, 4, 3);
    EXPECT_EQ(desktop.pixels, std::vector<std::uint32_t>(12, kDesktopColour));
    EXPECT_TRUE(composeDesktop(pattern(2, 2), Placement::Centred, 0, 5).pixels.empty());
}

}  // namespace
}  // namespace desktop::test
