#include "platform/win/desktop/pcmanfm_desktop.h"

#include "desktop_fixture.h"
#include "recording_runner.h"

namespace host::test {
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
}  // namespace host::test
