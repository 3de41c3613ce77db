/*
 * Hands wallpapers to PcmanfmDesktop with a recording runner in place of the real program, then
 * compares the recorded command lines and the files left in the cache. Given monitors, the picture
 * is composed into one image for all of them; without them it goes as it is, with its placement as
 * the mode. The colour around it comes from pcmanfmQtColour, tested by itself on profile folders
 * made below the test's root. The last tests make the command fail and expect the cache to stay as
 * it was.
 */
#include "platform/win/desktop/pcmanfm_desktop.h"

#include "platform/win/desktop/compose.h"

#include <fstream>
#include <map>

#include "desktop_fixture.h"
#include "recording_runner.h"

namespace desktop::test {
namespace {

class PcmanfmDesktopTest : public DesktopTest {
protected:
    // Shared with the runner, which is moved into the desktop: through this pointer a test still
    // reads the commands and changes the answer.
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
    // No function for the monitors is given, so the picture goes with its own mode for both
    // programs.
    PcmanfmDesktop desktop(c.program, std::make_unique<RecordingRunner>(log), store());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), c.placement));
    // One change on an empty cache leaves one file, so the first name is the picture just handed
    // over.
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

// The path must differ even for equal pixels; element 1 of each command is the option that holds
// it.
TEST_F(PcmanfmDesktopTest, TheSamePictureAgainIsANewPath) {
    PcmanfmDesktop desktop("pcmanfm-qt", std::make_unique<RecordingRunner>(log), store());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(log->commands.size(), 2u);
    EXPECT_NE(log->commands[0][1], log->commands[1][1]);
}

// pcmanfm-qt gets the desktop composed for its monitors at the size they span in its own
// colour, shown pixel for pixel by "stretch", so the mode it writes back into its settings
// cannot misplace it after a restart.
class ComposedCases : public PcmanfmDesktopTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(ComposedCases, HandTheDesktopComposedForTheMonitorsInItsColour) {
    // Smaller than either monitor, so tiling has to repeat it and centring has to leave some of
    // the colour visible.
    const gdi::Picture picture = pattern(31, 21);
    // Together they span 190x90: 120 + 70 across, and the larger of 90 and 10 + 50 down. The
    // strips above and below the second monitor belong to neither.
    const std::vector<Area> monitors{{0, 0, 120, 90}, {120, 10, 70, 50}};
    PcmanfmDesktop desktop(
        "pcmanfm-qt", std::make_unique<RecordingRunner>(log), store(),
        [&] { return std::optional<std::vector<Area>>(monitors); }, [] { return 0xFF336699u; });
    ASSERT_TRUE(desktop.setWallpaper(picture, GetParam()));
    const std::string path = cache() + "/" + *cachedFiles().begin();
    const std::vector<std::vector<std::string>> expected{
        {"pcmanfm-qt", "--set-wallpaper=" + path, "--wallpaper-mode=stretch"}};
    EXPECT_EQ(log->commands, expected);
    const QImage handed = load(path);
    // The expected pixels come from composeDesktop itself, so this checks what is passed to it and
    // how the result is stored, not the composing.
    const gdi::Picture composed = composeDesktop(picture, GetParam(), 190, 90, monitors, 0xFF336699u);
    ASSERT_EQ(handed.width(), 190);
    ASSERT_EQ(handed.height(), 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 190; ++x) ASSERT_EQ(handed.pixel(x, y), composed.pixels[std::size_t(y) * 190 + x]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Placements, ComposedCases, ::testing::Values(Placement::Centred, Placement::Tiled));

TEST_F(PcmanfmDesktopTest, WithoutAMonitorToComposeForThePictureGoesWithItsMode) {
    PcmanfmDesktop desktop("pcmanfm-qt", std::make_unique<RecordingRunner>(log), store(),
                           [] { return std::optional<std::vector<Area>>(); });
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(log->commands.size(), 1u);
    EXPECT_EQ(log->commands[0][2], "--wallpaper-mode=tile");
    // The option's name is cut off to get the path. A width of 2 shows that the picture was stored
    // uncomposed.
    EXPECT_EQ(load(log->commands[0][1].substr(std::string("--set-wallpaper=").size())).width(), 2);
}

// Where pcmanfm-qt reads its desktop colour: folders below the test's root, each with the
// profile's settings.conf or, where its text is null, the folder alone.
struct ColourCase {
    const char* name;
    std::map<std::string, const char*> profiles;  // "user", "home", "system1", "system2"
    bool configHome;                              // XDG_CONFIG_HOME set (to root/user)
    std::vector<std::string> systemFolders;       // XDG_CONFIG_DIRS, folders below the root; none: unset
    std::uint32_t expected;
};

// GoogleTest finds this by the argument's type and prints the name of a failing case instead of
// its bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class PcmanfmQtColours : public PcmanfmDesktopTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(PcmanfmQtColours, ReadTheProfilesBgColorWherePcmanfmQtDoes) {
    const ColourCase& c = GetParam();
    for (const auto& [folder, text] : c.profiles) {
        const std::string profile = root() + "/" + folder + "/pcmanfm-qt/lxqt";
        std::filesystem::create_directories(profile);
        // A null text leaves the folder without a settings.conf, which is not the same case as
        // having no folder.
        if (text) std::ofstream(profile + "/settings.conf") << text;
    }
    // HOME is set in each case, so leaving out XDG_CONFIG_HOME leads to home-dir/.config.
    std::map<std::string, std::string> variables{{"HOME", root() + "/home-dir"}};
    if (c.configHome) variables["XDG_CONFIG_HOME"] = root() + "/user";
    for (const auto& folder : c.systemFolders) {
        std::string& folders = variables["XDG_CONFIG_DIRS"];
        // Folders are joined by colons in order of preference, as in root/system1:root/system2.
        folders += (folders.empty() ? "" : ":") + root() + "/" + folder;
    }
    const Environment environment = [&](const std::string& name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        // An unset variable is told apart from an empty one by returning no value.
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(pcmanfmQtColour(environment, "lxqt"), c.expected);
}

const char* const kBlue = "[Desktop]\nWallpaperMode=stretch\nBgColor=#336699\n";
const char* const kRed = "[Desktop]\nBgColor=#cc0000\n";

// The user's folder ends the search even without settings: that case is black although system1 has
// red. A listed system folder without the profile is passed over, so system2 gives 0xFFCC0000. The
// alpha is full in each expected colour.
INSTANTIATE_TEST_SUITE_P(
    Profiles, PcmanfmQtColours,
    ::testing::Values(
        ColourCase{"TheUsersProfile", {{"user", kBlue}, {"system1", kRed}}, true, {"system1"}, 0xFF336699},
        ColourCase{"BelowHomeWithoutXdgConfigHome", {{"home-dir/.config", kBlue}}, false, {}, 0xFF336699},
        ColourCase{"TheFirstSystemFolderWithTheProfile", {{"system2", kRed}}, true, {"system1", "system2"}, 0xFFCC0000},
        ColourCase{"AUserFolderWithoutSettingsIsBlack", {{"user", nullptr}, {"system1", kRed}}, true, {"system1"},
                   0xFF000000},
        ColourCase{"NoBgColorIsBlack", {{"user", "[Desktop]\nWallpaperMode=center\n"}}, true, {}, 0xFF000000},
        ColourCase{"NoProfileAnywhereIsBlack", {}, true, {"system1"}, 0xFF000000}),
    [](const auto& info) { return std::string(info.param.name); });

class PcmanfmFailures : public PcmanfmDesktopTest, public ::testing::WithParamInterface<CommandResult> {};

TEST_P(PcmanfmFailures, LeaveTheWallpaperAsItWas) {
    PcmanfmDesktop desktop("pcmanfm", std::make_unique<RecordingRunner>(log), store());
    // Runs with the log's first answer, which has to succeed, so there is a shown picture to lose.
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    const auto before = cachedFiles();
    log->answer = [](const std::vector<std::string>&) { return GetParam(); };
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    // Equal sets mean both that the new picture was taken away and that the earlier one is still
    // there.
    EXPECT_EQ(cachedFiles(), before);
}

// The three ways a command can fail: it ends with code 1, runs out of time, or does not start.
INSTANTIATE_TEST_SUITE_P(Tools, PcmanfmFailures, ::testing::Values(finished(1), timedOut(), notStarted()));

}  // namespace
}  // namespace desktop::test
