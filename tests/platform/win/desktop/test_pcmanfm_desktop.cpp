#include "platform/win/desktop/pcmanfm_desktop.h"

#include "platform/win/desktop/compose.h"

#include "desktop_fixture.h"
#include "recording_runner.h"

namespace desktop::test {
namespace {

class PcmanfmDesktopTest : public DesktopTest {
protected:
    std::shared_ptr<RunnerLog> log = std::make_shared<RunnerLog>();
};

struct PcmanfmCase {
    const char* program;
    Placement placement;
    const char* mode;
};

class PcmanfmCases : public PcmanfmDesktopTest, public ::testing::WithParamInterface<PcmanfmCase> {};

TEST_P(PcmanfmCases, TellsTheFileManager) {
    const auto& c = GetParam();
    PcmanfmDesktop desktop(c.program, std::make_unique<RecordingRunner>(log), store());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), c.placement));
    const std::string path = cache() + "/" + *cachedFiles().begin();
    const std::vector<std::vector<std::string>> expected{
        {c.program, "--set-wallpaper=" + path, std::string("--wallpaper-mode=") + c.mode}};
    EXPECT_EQ(log->commands, expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, PcmanfmCases,
                         ::testing::Values(PcmanfmCase{"pcmanfm-qt", Placement::Centred, "center"},
                                           PcmanfmCase{"pcmanfm-qt", Placement::Tiled, "tile"},
                                           PcmanfmCase{"pcmanfm", Placement::Centred, "center"},
                                           PcmanfmCase{"pcmanfm", Placement::Tiled, "tile"}));

TEST_F(PcmanfmDesktopTest, TheSamePictureAgainIsANewPath) {
    PcmanfmDesktop desktop("pcmanfm-qt", std::make_unique<RecordingRunner>(log), store());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(log->commands.size(), 2u);
    EXPECT_NE(log->commands[0][1], log->commands[1][1]);
}

// pcmanfm-qt gets the desktop composed at the monitor's size, shown pixel for pixel by
// "stretch", so the mode it writes back into its settings cannot misplace it after a restart.
class ComposedCases : public PcmanfmDesktopTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(ComposedCases, HandTheDesktopComposedAtTheMonitorsSize) {
    const gdi::Picture picture = pattern(30, 20);
    PcmanfmDesktop desktop("pcmanfm-qt", std::make_unique<RecordingRunner>(log), store(),
                           [] { return std::optional<Area>(Area{100, 0, 120, 90}); });
    ASSERT_TRUE(desktop.setWallpaper(picture, GetParam()));
    const std::string path = cache() + "/" + *cachedFiles().begin();
    const std::vector<std::vector<std::string>> expected{
        {"pcmanfm-qt", "--set-wallpaper=" + path, "--wallpaper-mode=stretch"}};
    EXPECT_EQ(log->commands, expected);
    const QImage handed = load(path);
    const gdi::Picture composed = composeDesktop(picture, GetParam(), 120, 90);
    ASSERT_EQ(handed.width(), 120);
    ASSERT_EQ(handed.height(), 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(handed.pixel(x, y), composed.pixels[std::size_t(y) * 120 + x]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Placements, ComposedCases, ::testing::Values(Placement::Centred, Placement::Tiled));

TEST_F(PcmanfmDesktopTest, WithoutAMonitorToComposeForThePictureGoesWithItsMode) {
    PcmanfmDesktop desktop("pcmanfm-qt", std::make_unique<RecordingRunner>(log), store(),
                           [] { return std::optional<Area>(); });
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(log->commands.size(), 1u);
    EXPECT_EQ(log->commands[0][2], "--wallpaper-mode=tile");
    EXPECT_EQ(load(log->commands[0][1].substr(std::string("--set-wallpaper=").size())).width(), 2);
}

class PcmanfmFailures : public PcmanfmDesktopTest, public ::testing::WithParamInterface<CommandResult> {};

TEST_P(PcmanfmFailures, LeaveTheWallpaperAsItWas) {
    PcmanfmDesktop desktop("pcmanfm", std::make_unique<RecordingRunner>(log), store());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    const auto before = cachedFiles();
    log->answer = [](const std::vector<std::string>&) { return GetParam(); };
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    EXPECT_EQ(cachedFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Tools, PcmanfmFailures, ::testing::Values(finished(1), timedOut(), notStarted()));

}  // namespace
}  // namespace desktop::test
