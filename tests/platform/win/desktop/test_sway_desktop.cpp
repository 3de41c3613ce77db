/*
 * Checks how SwayDesktop turns a picture and a placement into cached image files and a sway
 * background command. A recording IPC stands in for the compositor: it supplies the output list
 * and the command's answer, and keeps the commands sent. The tests compare those commands with the
 * files in the cache, and check which files remain after a success, a refusal or a partial
 * refusal. The output parser and the command builder are also tested directly.
 */
#include "platform/win/desktop/sway_desktop.h"

#include "desktop_fixture.h"
#include "recording_ipc.h"

namespace desktop::test {
namespace {

// Two active outputs, the second turned by a quarter, and one switched off.
constexpr char kOutputs[] = R"([
    {"name": "HDMI-A-1", "active": true, "transform": "normal", "current_mode": {"width": 7, "height": 4}},
    {"name": "eDP-1", "active": true, "transform": "90", "current_mode": {"width": 6, "height": 5}},
    {"name": "DP-2", "active": false, "transform": "normal", "current_mode": {"width": 0, "height": 0}}])";

class SwayDesktopTest : public DesktopTest {
protected:
    // The two references below bind to members of this log, so it has to be declared before them.
    IpcLog ipc;
    std::vector<std::string>& commands = ipc.commands;
    std::optional<std::string>& answer = ipc.answer;
    void SetUp() override { ipc.outputs = kOutputs; }
    // The desktop owns the RecordingIpc, but the log stays in the fixture, so a test can change
    // the outputs or the answer after make() and still read the commands.
    SwayDesktop make() { return SwayDesktop(std::make_unique<RecordingIpc>(ipc), store()); }
    std::string path(const std::string& name) const { return cache() + "/" + name; }
};

TEST_F(SwayDesktopTest, CentresTheDesktopComposedAtEachOutputsSizeOnTheDesktopColour) {
    auto desktop = make();
    const gdi::Picture picture = pattern(3, 2);
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Centred));
    const auto files = cachedFiles();
    ASSERT_EQ(files.size(), 2u);
    // The first file in iteration order has to belong to the first output, as the expected command
    // pairs them that way.
    const std::string first = path(*files.begin()), second = path(*std::next(files.begin()));
    EXPECT_EQ(commands, std::vector<std::string>{"output \"HDMI-A-1\" bg \"" + first + "\" center #C0C0C0; " +
                                                 "output \"eDP-1\" bg \"" + second + "\" center #C0C0C0"});
    const QImage hdmi = load(first), edp = load(second);
    ASSERT_EQ(hdmi.size(), QSize(7, 4));
    // The mode is 6 by 5, but the quarter turn swaps the sides, so the file is composed at 5 by 6.
    ASSERT_EQ(edp.size(), QSize(5, 6));
    // (7 - 3) / 2 = 2 and (4 - 2) / 2 = 1: whole pixels, as Windows centres.
    EXPECT_EQ(hdmi.pixel(2, 1), picture.pixels[0]);
    // Pixel 5 is the last of the 3 by 2 picture, at (2, 1); shifted by the origin (2, 1) it lands
    // on (4, 2).
    EXPECT_EQ(hdmi.pixel(4, 2), picture.pixels[5]);
    EXPECT_EQ(hdmi.pixel(1, 1), 0xFFC0C0C0u);
    // On the turned output the origin is (5 - 3) / 2 = 1 and (6 - 2) / 2 = 2.
    EXPECT_EQ(edp.pixel(1, 2), picture.pixels[0]);
}

TEST_F(SwayDesktopTest, TilesThePictureOnEveryOutput) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    // Tiling leaves the repetition to sway, so one file of the picture's own size serves every
    // output through "*".
    ASSERT_EQ(cachedFiles().size(), 1u);
    EXPECT_EQ(commands, std::vector<std::string>{"output \"*\" bg \"" + path(*cachedFiles().begin()) + "\" tile"});
    EXPECT_EQ(load(path(*cachedFiles().begin())).size(), QSize(2, 2));
}

TEST_F(SwayDesktopTest, TheSamePictureAgainIsANewPath) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NE(commands[0], commands[1]);
    // The second file replaces the first, so repeated changes do not pile up in the cache.
    EXPECT_EQ(cachedFiles().size(), 1u);
}

// What the second change meets: outputs is the reply to the output query and answer the reply to
// the command, with nullopt for no reply.
struct Refusal {
    const char* name;
    Placement placement;
    std::optional<std::string> outputs;
    std::optional<std::string> answer;
};

class SwayRefusals : public SwayDesktopTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SwayRefusals, LeaveTheWallpaperAsItWas) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    // This file belongs to the wallpaper still shown, so a refused change must neither delete it
    // nor leave a new one beside it.
    const auto before = cachedFiles();
    ipc.outputs = GetParam().outputs;
    answer = GetParam().answer;
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), GetParam().placement));
    EXPECT_EQ(cachedFiles(), before);
}

// The last two rows answer the command with success, so their failure has to come from the output
// list.
INSTANTIATE_TEST_SUITE_P(
    Answers, SwayRefusals,
    ::testing::Values(Refusal{"NoAnswer", Placement::Tiled, kOutputs, std::nullopt},
                      Refusal{"Refused", Placement::Tiled, kOutputs, R"([{"success": false, "error": "Invalid output"}])"},
                      Refusal{"NotJson", Placement::Tiled, kOutputs, "garbage"},
                      Refusal{"Empty", Placement::Tiled, kOutputs, "[]"},
                      Refusal{"CentredNoAnswer", Placement::Centred, kOutputs, std::nullopt},
                      Refusal{"NoOutputsListed", Placement::Centred, std::nullopt, R"([{"success": true}])"},
                      Refusal{"NoActiveOutput", Placement::Centred, R"([{"name": "DP-2", "active": false}])",
                              R"([{"success": true}])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwayDesktopTest, OutputsSetBeforeARefusalKeepTheirPictures) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    answer = R"([{"success": true}, {"success": false, "error": "Invalid output"}])";
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    // One tiled file plus two centred ones: the first output may already show its new file while
    // the second still shows the old one, so none can be deleted.
    EXPECT_EQ(cachedFiles().size(), 3u);
}

TEST(SwayOutputs, AreReadWithTheirSizeAsShown) {
    const auto outputs = parseSwayOutputs(kOutputs);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].name, "HDMI-A-1");
    EXPECT_EQ(std::make_pair(outputs[0].area.width, outputs[0].area.height), std::make_pair(7, 4));
    EXPECT_EQ(outputs[1].name, "eDP-1");
    EXPECT_EQ(std::make_pair(outputs[1].area.width, outputs[1].area.height), std::make_pair(5, 6));
    EXPECT_TRUE(parseSwayOutputs("garbage").empty());
    // An active output without a current_mode has no size to compose for and is left out.
    EXPECT_TRUE(parseSwayOutputs(R"([{"name": "X", "active": true}])").empty());
}

TEST(SwayCommand, RefusesANameOrPathItCannotQuote) {
    // Each text is tried as a path and as an output name. A quote, backslash or line break is
    // refused, while spaces, semicolons and commas pass because they stand inside the quotes.
    for (const char* text : {"/a\"b.png", "/a\\b.png", "/a\nb.png"}) {
        EXPECT_FALSE(swayBackgroundCommand("*", text, Placement::Tiled)) << text;
        EXPECT_FALSE(swayBackgroundCommand(text, "/x.png", Placement::Centred)) << text;
    }
    EXPECT_EQ(swayBackgroundCommand("*", "/with space;and,more.png", Placement::Tiled),
              "output \"*\" bg \"/with space;and,more.png\" tile");
}

}  // namespace
}  // namespace desktop::test
