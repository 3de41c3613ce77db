// The wallpaper rotation as it runs: the countdown of the one-second timer and NEXT, the
// periods at and below zero, automatic change off, list order with its index rules, random
// order with the program's one generator, and TileWallPaper written before every change.
#include "tests/app/velmora_fixture.h"

#include "platform/win/kernel/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Numbers = std::vector<int>;
using test::VelmoraTest;

class RotationTest : public VelmoraTest {
protected:
    // Starts with these lines in [Action] of the profile and a list file of these paths with
    // this next index on the command line.
    void startWithPaths(const std::string& action, const std::vector<std::string>& paths, int index = 0) {
        if (!action.empty()) writeProfile("[Action]\r\n" + action);
        ResetRandomSource();
        startVelmora(writeList("TEST.VM", paths, index));
        ASSERT_NE(mainWindow(), nullptr);
        ASSERT_EQ(test::windowText(mainWindow()), "Velmora - TEST.VM");
    }
    // The same with the bitmaps 0 to n - 1.
    void startWith(const std::string& action, int n, int index = 0) { startWithPaths(action, bitmaps(n), index); }
};

TEST_F(RotationTest, WithTheDefaultPeriodTheIconChangesTheWallpaperOnThe181stSecondAndEvery181After) {
    startWith("", 3);
    EXPECT_EQ(secondsWithAChange(543), (Numbers{181, 362, 543}));
    EXPECT_EQ(applied(), (Numbers{0, 1, 2}));
    EXPECT_TRUE(IsIconic(mainWindow()));
    EXPECT_EQ(finish(), 0);
}

struct PeriodCase {
    const char* period;
    Numbers changes;  // the seconds, out of the first six, that change the wallpaper
};

TEST_F(RotationTest, APeriodOfZeroOrLessChangesEverySecondAndAPeriodPWaitsPPlusOne) {
    const PeriodCase cases[] = {
        {"0", {1, 2, 3, 4, 5, 6}},
        {"-3", {1, 2, 3, 4, 5, 6}},
        {"40000", {1, 2, 3, 4, 5, 6}},  // -25536 in 16 bits
        {"1", {2, 4, 6}},
        {"2", {3, 6}},
        {"5", {6}},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.period);
        startWith(std::string("Period=") + c.period + "\r\n", 2);
        EXPECT_EQ(secondsWithAChange(6), c.changes);
        EXPECT_EQ(finish(), 0);
    }
}

TEST_F(RotationTest, NextChangesAtOnceAndTheCountdownStartsAgainFromIt) {
    startWith("", 3);
    advance(100);
    pressNext();
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(secondsWithAChange(182), (Numbers{181}));
    EXPECT_EQ(applied(), (Numbers{0, 1}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotationTest, WithAutomaticChangeOffTheSecondsKeepTheCountdownButStillDraw) {
    startWith("Auto=0\r\nRandom=1\r\n", 5);
    EXPECT_EQ(secondsWithAChange(3), Numbers{});
    EXPECT_EQ(document().m_nCountdown, 180);
    // The three seconds drew 41, 18467 and 6334: NEXT draws 26500, and 26500 mod 5 is 0.
    pressNext();
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(secondsWithAChange(400), Numbers{});
    EXPECT_EQ(document().m_nCountdown, 180);
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotationTest, RandomOrderTakesTheRunsFirstNumbers) {
    // Only the bitmaps at 41, 18467, 6334 and 26500 exist: any other pick leaves the desktop alone.
    std::vector<std::string> paths;
    for (int i = 0; i < 32767; ++i) paths.push_back(bitmapPath(i));
    for (int i : {41, 18467, 6334, 26500}) bitmap(i);
    startWithPaths("Random=1\r\n", paths);
    for (int press = 0; press < 4; ++press) pressNext();
    EXPECT_EQ(applied(), (Numbers{41, 18467, 6334, 26500}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotationTest, RandomOrderAfterThreeSecondsPicksPathZeroOfFive) {
    startWith("Random=1\r\n", 5);
    advance(3);
    pressNext();
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(document().m_wallpapers.m_nIndex, 1);
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotationTest, RandomOrderOnThe181stSecondUsesThe182ndNumber) {
    // The 181st second draws 8281 and discards it; its change draws 4734, and 4734 mod 5 is 4.
    startWith("Random=1\r\n", 5);
    EXPECT_EQ(secondsWithAChange(181), (Numbers{181}));
    EXPECT_EQ(applied(), (Numbers{4}));
    EXPECT_EQ(document().m_wallpapers.m_nIndex, 5);
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotationTest, RandomOrderWithOnePathAlwaysTakesIt) {
    startWith("Random=1\r\nPeriod=0\r\n", 1);
    pressNext();
    pressNext();
    advance(3);
    EXPECT_EQ(applied(), (Numbers{0, 0, 0, 0, 0}));
    EXPECT_EQ(finish(), 0);
}

struct IndexCase {
    int index;           // the list's next index before the presses (three paths)
    Numbers applied;     // one NEXT press each
    int indexAfter;
};

TEST_F(RotationTest, ListOrderStartsAgainAtZeroPastTheEnd) {
    const IndexCase cases[] = {
        {0, {0, 1, 2, 0}, 1},
        {2, {2, 0}, 1},
        {3, {0}, 1},
        {7, {0}, 1},
        {-5, {0, 1}, 2},  // only a damaged list file brings it; it starts again at 0 too
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.index);
        startWith("", 3, c.index);
        for (std::size_t press = 0; press < c.applied.size(); ++press) pressNext();
        EXPECT_EQ(applied(), c.applied);
        EXPECT_EQ(document().m_wallpapers.m_nIndex, c.indexAfter);
        EXPECT_EQ(finish(), 0);
        desktop->calls.clear();
    }
}

TEST_F(RotationTest, ABitmapThatCannotBeReadIsPassedOver) {
    startWithPaths("", {bitmap(0), bitmapPath(1), bitmap(2)});
    for (int press = 0; press < 3; ++press) pressNext();
    EXPECT_EQ(applied(), (Numbers{0, 2}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotationTest, AnEmptyListOnlyWritesTileWallPaperAndRestartsTheCountdown) {
    startWith("", 0, 4);
    advance(100);
    EXPECT_EQ(document().m_nCountdown, 80);
    pressNext();
    EXPECT_EQ(tileWallPaper(), "1");
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_EQ(document().m_nCountdown, 180);
    EXPECT_EQ(document().m_wallpapers.m_nIndex, 4);
    EXPECT_EQ(finish(), 0);
}

struct PlacementCase {
    const char* center;
    const char* tile;  // what WIN.INI gets
    desktop::Placement placement;
};

TEST_F(RotationTest, EveryChangeWritesTileWallPaperFirst) {
    const PlacementCase cases[] = {
        {"1", "0", desktop::Placement::Centred},
        {"0", "1", desktop::Placement::Tiled},
        {"-1", "0", desktop::Placement::Centred},
        {"x", "1", desktop::Placement::Tiled},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.center);
        startWith(std::string("Center=") + c.center + "\r\n", 2);
        pressNext();
        EXPECT_EQ(tileWallPaper(), c.tile);
        // Someone else changes WIN.INI between two changes: the next change writes it again.
        WriteProfileString("Desktop", "TileWallPaper", c.tile[0] == '0' ? "1" : "0");
        advance(181);
        EXPECT_EQ(tileWallPaper(), c.tile);
        ASSERT_EQ(desktop->calls.size(), 2u);
        EXPECT_EQ(desktop->calls[0].placement, c.placement);
        EXPECT_EQ(desktop->calls[1].placement, c.placement);
        EXPECT_EQ(finish(), 0);
        desktop->calls.clear();
    }
}

}  // namespace
