// The document on its own: its starting values, the new-list step, and the one-second step
// and the immediate change each drawing exactly one number.
#include "core/velmora_doc.h"

#include "core/random_source.h"
#include "platform/win/kernel/profile.h"
#include "tests/core/wallpaper_fixture.h"

namespace {

class VelmoraDocTest : public test::WallpaperFixture {
protected:
    VelmoraDocTest() { ResetRandomSource(); }

    // How many numbers `step` draws: the generator is replayed to the state it left.
    template <typename Step>
    static int numbersDrawnBy(Step step) {
        ResetRandomSource();
        step();
        int after = DrawRandom();
        ResetRandomSource();
        for (int n = 0; n < 100; ++n) {
            if (DrawRandom() == after) return n;
        }
        return -1;
    }
};

TEST_F(VelmoraDocTest, StartsWithTheDefaultSettingsAndTheCountdownAtThePeriod) {
    CVelmoraDoc doc;
    EXPECT_EQ(doc.m_bCenter, 0);
    EXPECT_EQ(doc.m_bRandom, 0);
    EXPECT_EQ(doc.m_bAuto, 1);
    EXPECT_EQ(doc.m_nPeriod, 180);
    EXPECT_EQ(doc.m_nCountdown, 180);
    EXPECT_EQ(doc.m_wallpapers.GetCount(), 0);
    EXPECT_EQ(doc.m_wallpapers.m_nIndex, 0);
}

TEST_F(VelmoraDocTest, ANewListEmptiesOnlyThePathsAndRestartsTheCountdown) {
    CVelmoraDoc doc;
    doc.m_wallpapers.AddTail(bitmap(0).c_str());
    doc.m_wallpapers.AddTail(bitmap(1).c_str());
    doc.m_wallpapers.m_strDir = "\\WALLPAPER";
    doc.m_wallpapers.m_chDrive = 'd';
    doc.m_wallpapers.m_nIndex = 7;
    doc.m_bCenter = 1;
    doc.m_bRandom = 1;
    doc.m_bAuto = 0;
    doc.m_nPeriod = 30;
    doc.m_nCountdown = 4;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_wallpapers.GetCount(), 0);
    EXPECT_STREQ(doc.m_wallpapers.m_strDir, "\\WALLPAPER");
    EXPECT_EQ(doc.m_wallpapers.m_chDrive, 'd');
    EXPECT_EQ(doc.m_wallpapers.m_nIndex, 7);
    EXPECT_EQ(doc.m_bCenter, 1);
    EXPECT_EQ(doc.m_bRandom, 1);
    EXPECT_EQ(doc.m_bAuto, 0);
    EXPECT_EQ(doc.m_nPeriod, 30);
    EXPECT_EQ(doc.m_nCountdown, 30);
}

struct TickCase {
    std::int16_t autoChange, countdown;
    int drawn;                  // numbers one OnTick draws
    std::int16_t countdownAfter;
    bool changes;
};

TEST_F(VelmoraDocTest, OneTickDrawsOnceAndOnceMoreForTheChangeItMakes) {
    const TickCase cases[] = {
        {1, 5, 1, 4, false},
        {1, 1, 1, 0, false},
        {1, 0, 2, 180, true},
        {1, -1, 2, 180, true},
        {1, -32768, 2, 180, true},  // wraps to 32767 before the change resets it
        {0, 5, 1, 5, false},
        {0, 0, 1, 0, false},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "auto " << c.autoChange << ", countdown " << c.countdown);
        CVelmoraDoc doc;
        doc.m_wallpapers.AddTail(bitmap(0).c_str());
        doc.m_bAuto = c.autoChange;
        std::size_t before = desktop.calls.size();
        EXPECT_EQ(numbersDrawnBy([&] {
                      doc.m_nCountdown = c.countdown;
                      doc.OnTick();
                  }),
                  c.drawn);
        EXPECT_EQ(doc.m_nCountdown, c.countdownAfter);
        EXPECT_EQ(desktop.calls.size() - before, c.changes ? 1u : 0u);
    }
}

TEST_F(VelmoraDocTest, AChangeDrawsOnceInListOrderAndOnAnEmptyList) {
    for (int paths : {0, 3}) {
        for (std::int16_t random : {0, 1}) {
            SCOPED_TRACE(testing::Message() << paths << " paths, random " << random);
            CVelmoraDoc doc;
            for (int i = 0; i < paths; ++i) doc.m_wallpapers.AddTail(bitmap(i).c_str());
            doc.m_bRandom = random;
            EXPECT_EQ(numbersDrawnBy([&] { doc.ChangeNow(); }), 1);
        }
    }
}

TEST_F(VelmoraDocTest, ARandomChangeTakesTheNumberModuloTheCount) {
    CVelmoraDoc doc;
    for (int i = 0; i < 7; ++i) doc.m_wallpapers.AddTail(bitmap(i).c_str());
    doc.m_bRandom = 1;
    for (int i = 0; i < 4; ++i) doc.ChangeNow();
    // 41, 18467, 6334 and 26500 modulo 7.
    EXPECT_EQ(applied(), (std::vector<int>{6, 1, 6, 5}));
    EXPECT_EQ(doc.m_wallpapers.m_nIndex, 6);
}

TEST_F(VelmoraDocTest, AChangeWritesTilingBeforeItSetsTheWallpaper) {
    CVelmoraDoc doc;
    doc.m_wallpapers.AddTail(bitmap(0).c_str());
    doc.m_bCenter = 1;
    doc.ChangeNow();
    doc.m_bCenter = 0;
    doc.ChangeNow();
    ASSERT_EQ(desktop.calls.size(), 2u);
    EXPECT_EQ(desktop.calls[0].placement, desktop::Placement::Centred);
    EXPECT_EQ(desktop.calls[1].placement, desktop::Placement::Tiled);
    char value[8];
    GetProfileString("Desktop", "TileWallPaper", "", value, sizeof value);
    EXPECT_STREQ(value, "1");
}

}  // namespace
