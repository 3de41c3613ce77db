#include "platform/win/desktop/sway_desktop.h"

#include "desktop_fixture.h"
#include "recording_ipc.h"

namespace host::test {
namespace {

class SwayDesktopTest : public DesktopTest {
protected:
    IpcLog ipc;
    std::vector<std::string>& commands = ipc.commands;
    std::optional<std::string>& answer = ipc.answer;
    SwayDesktop make() { return SwayDesktop(std::make_unique<RecordingIpc>(ipc), store()); }
    std::string shown() const { return cache() + "/" + *cachedFiles().begin(); }
};

TEST_F(SwayDesktopTest, CentresOnTheDesktopColourOfEveryOutput) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    EXPECT_EQ(commands, std::vector<std::string>{"output * bg \"" + shown() + "\" center #C0C0C0"});
}

TEST_F(SwayDesktopTest, TilesEveryOutput) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    EXPECT_EQ(commands, std::vector<std::string>{"output * bg \"" + shown() + "\" tile"});
}

TEST_F(SwayDesktopTest, TheSamePictureAgainIsANewPath) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NE(commands[0], commands[1]);
    EXPECT_EQ(cachedFiles().size(), 1u);
}

struct Refusal {
    const char* name;
    std::optional<std::string> answer;
};

class SwayRefusals : public SwayDesktopTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SwayRefusals, LeaveTheWallpaperAsItWas) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    const auto before = cachedFiles();
    answer = GetParam().answer;
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    EXPECT_EQ(cachedFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SwayRefusals,
    ::testing::Values(Refusal{"NoAnswer", std::nullopt},
                      Refusal{"Refused", R"([{"success": false, "error": "Invalid output"}])"},
                      Refusal{"OneOfTwoRefused", R"([{"success": true}, {"success": false}])"},
                      Refusal{"NotJson", "garbage"}, Refusal{"Empty", "[]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwayCommand, RefusesAPathItCannotQuote) {
    for (const char* path : {"/a\"b.png", "/a\\b.png", "/a\nb.png"})
        EXPECT_FALSE(swayBackgroundCommand(path, Placement::Tiled)) << path;
    EXPECT_EQ(swayBackgroundCommand("/with space;and,more.png", Placement::Tiled),
              "output * bg \"/with space;and,more.png\" tile");
}

}  // namespace
}  // namespace host::test
