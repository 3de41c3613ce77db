/*
 * Checks how a picture is laid out on a desktop, centred or tiled, and how the colour around it is
 * read from a setting. The tests compose a desktop from a patterned picture and compare its pixels
 * with positions worked out by hand. With monitors given, each one is a canvas of its own in
 * desktop coordinates; without them the whole screen serves as one.
 */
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
            // Pixels outside the clip are left unjudged, so one desktop can be checked monitor by
            // monitor.
            if (!inClip) continue;
            const std::uint32_t expected = inPicture ? at(picture, x - left, y - top) : kDesktopColour;
            // A failure leaves this helper at the first wrong pixel, but the calling test goes on.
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
    // The second monitor starts at (20, 2), so its picture belongs at 20 + (10 - 6) / 2 = 22
    // across and 2 + (8 - 4) / 2 = 4 down.
    const std::vector<Area> monitors{{0, 0, 20, 10}, {20, 2, 10, 8}};
    const gdi::Picture desktop = composeDesktop(picture, Placement::Centred, 30, 12, monitors);
    expectCentred(desktop, picture, 7, 3, monitors[0]);
    expectCentred(desktop, picture, 22, 4, monitors[1]);
    // Outside every monitor only the desktop colour.
    EXPECT_EQ(at(desktop, 25, 0), kDesktopColour);
    // Row 11 lies below the first monitor's last row, 9, and column 5 lies left of the second.
    EXPECT_EQ(at(desktop, 5, 11), kDesktopColour);
}

TEST(Compose, APictureLargerThanItsMonitorStaysOnIt) {
    const gdi::Picture picture = pattern(14, 4);
    // Centred, 14 columns on 10 start at -2 and at 8. Columns 8 and 9 thus fall within both
    // copies, and must show the first monitor's own, not the start of the second's.
    const std::vector<Area> monitors{{0, 0, 10, 4}, {10, 0, 10, 4}};
    const gdi::Picture desktop = composeDesktop(picture, Placement::Centred, 20, 4, monitors);
    expectCentred(desktop, picture, -2, 0, monitors[0]);
    expectCentred(desktop, picture, 8, 0, monitors[1]);
}

TEST(Compose, TilesEachMonitorFromItsOwnTopLeftCorner) {
    const gdi::Picture picture = pattern(7, 5);
    // Monitors of different sizes, the second lower and not on a tile's edge.
    const std::vector<Area> monitors{{0, 0, 16, 12}, {16, 3, 11, 9}};
    // Counted from the desktop's corner, the second monitor would begin with picture column 16 % 7
    // = 2 and row 3; counted from its own corner it begins with (0, 0).
    const gdi::Picture desktop = composeDesktop(picture, Placement::Tiled, 27, 12, monitors);
    for (const Area& monitor : monitors)
        for (int y = 0; y < monitor.height; ++y)
            for (int x = 0; x < monitor.width; ++x)
                ASSERT_EQ(at(desktop, monitor.x + x, monitor.y + y), at(picture, x % 7, y % 5)) << x << "," << y;
    // Where no monitor shows, the desktop colour.
    EXPECT_EQ(at(desktop, 20, 0), kDesktopColour);
}

TEST(Compose, LaysTheGivenColourAroundACentredPicture) {
    constexpr std::uint32_t colour = 0xFF336699;
    const gdi::Picture picture = pattern(3, 3);
    const std::vector<Area> monitors{{0, 0, 9, 7}, {9, 1, 5, 5}};
    const gdi::Picture desktop = composeDesktop(picture, Placement::Centred, 14, 7, monitors, colour);
    EXPECT_EQ(at(desktop, 0, 0), colour);
    EXPECT_EQ(at(desktop, 3, 2), at(picture, 0, 0));
    EXPECT_EQ(at(desktop, 10, 2), at(picture, 0, 0));
    EXPECT_EQ(at(desktop, 13, 0), colour);  // outside every monitor
    const gdi::Picture tiled = composeDesktop(picture, Placement::Tiled, 14, 7, monitors, colour);
    EXPECT_EQ(at(tiled, 13, 0), colour);
    // Column 13 is 13 - 9 = 4 columns into the second monitor, and 4 % 3 = 1; row 1 is that
    // monitor's first.
    EXPECT_EQ(at(tiled, 13, 1), at(picture, 1, 0));
}

TEST(Compose, AnEmptyPictureLeavesTheDesktopColour) {
    const gdi::Picture desktop = composeDesktop(gdi::Picture{}, Placement::Tiled, 4, 3);
    EXPECT_EQ(desktop.pixels, std::vector<std::uint32_t>(12, kDesktopColour));
    // A screen without width has no pixels, whatever the picture.
    EXPECT_TRUE(composeDesktop(pattern(2, 2), Placement::Centred, 0, 5).pixels.empty());
}

TEST(ColourSetting, ReadsTheHexColourOfASettingQuotedOrBare) {
    // Six hex digits in either case are needed, and the result gets a full alpha byte; a colour
    // name, five digits or an empty text give no colour.
    EXPECT_EQ(parseColourSetting("'#336699'\n"), 0xFF336699u);
    EXPECT_EQ(parseColourSetting("#336699"), 0xFF336699u);
    EXPECT_EQ(parseColourSetting("'#FFffFF'"), 0xFFFFFFFFu);
    EXPECT_EQ(parseColourSetting("'black'"), std::nullopt);
    EXPECT_EQ(parseColourSetting("'#12345'"), std::nullopt);
    EXPECT_EQ(parseColourSetting(""), std::nullopt);
}

}  // namespace
}  // namespace desktop::test
