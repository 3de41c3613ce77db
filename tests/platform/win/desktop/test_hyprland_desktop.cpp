/*
 * Runs HyprlandDesktop against a recording command runner and checks both the hyprctl commands it
 * issues and the picture files left in the store. The fixture answers the monitor query with
 * monitorsJson and other commands with wallpaperAnswer, so a test brings on a failure by changing
 * those members between two calls of setWallpaper. A successful change with the two test monitors
 * records three commands, the monitor query and then one request per monitor, and the tests index
 * the log by that order.
 */
#include "platform/win/desktop/hyprland_desktop.h"

#include "platform/win/desktop/compose.h"

#include "desktop_fixture.h"
#include "recording_runner.h"

namespace desktop::test {
namespace {

using Commands = std::vector<std::vector<std::string>>;

// The second monitor's transform swaps its 30x16 to 16x30, while its scale of 1.5 must leave the
// size alone: pictures are made in the monitor's own pixels.
const char* const kTwoMonitors = R"([
  {"id": 0, "name": "DP-1", "width": 40, "height": 20, "scale": 1.0, "transform": 0},
  {"id": 1, "name": "HDMI-A-1", "width": 30, "height": 16, "scale": 1.5, "transform": 1}
])";

// The monitors of kTwoMonitors as Hyprland shows them: the second one turned.
const Monitor kShownMonitors[] = {{"DP-1", {0, 0, 40, 20}}, {"HDMI-A-1", {0, 0, 16, 30}}};

class HyprlandDesktopTest : public DesktopTest {
protected:
    // Shared with the runner, which the desktop takes over; through this pointer the test still
    // sees the commands and can replace the answer.
    std::shared_ptr<RunnerLog> log = std::make_shared<RunnerLog>();
    std::string monitorsJson = kTwoMonitors;
    CommandResult wallpaperAnswer = finished(0, "ok\n");

    void SetUp() override {
        DesktopTest::SetUp();
        // The lambda reads the members when a command runs, so changes to monitorsJson and
        // wallpaperAnswer take effect on a desktop already made.
        log->answer = [this](const std::vector<std::string>& argv) {
            if (argv == std::vector<std::string>{"hyprctl", "-j", "monitors"}) return finished(0, monitorsJson);
            return wallpaperAnswer;
        };
    }
    HyprlandDesktop make() { return HyprlandDesktop(std::make_unique<RecordingRunner>(log), store()); }
    // The picture a request handed over: the path within "monitor,path,mode".
    static std::string pathOf(const std::vector<std::string>& command) {
        // The path lies between the first and the last comma: in "DP-1,/x/p.png,cover" they are at
        // 4 and 13, which gives 8 characters from index 5. A command with fewer than four
        // arguments makes at() throw.
        const std::string& request = command.at(3);
        const auto first = request.find(',');
        return request.substr(first + 1, request.rfind(',') - first - 1);
    }
    // The pictures hyprpaper was handed after the monitors were listed, each checked to be
    // its monitor's, at its size and shown with "cover"; empty when one is not.
    std::vector<QImage> shownPictures() {
        std::vector<QImage> images;
        // Holds for exactly one change since the log began; after a second one the count is 6 and
        // the result is empty.
        if (log->commands.size() != 1 + std::size(kShownMonitors)) return images;
        for (std::size_t i = 0; i < std::size(kShownMonitors); ++i) {
            // Command 0 is the monitor query, so monitor i has command i + 1.
            const auto& command = log->commands[i + 1];
            const std::string path = pathOf(command);
            const Monitor& monitor = kShownMonitors[i];
            const QImage image = load(path);
            if (command[3] != monitor.name + "," + path + ",cover" ||
                image.size() != QSize(monitor.area.width, monitor.area.height))
                return {};
            images.push_back(image);
        }
        return images;
    }
};

TEST(HyprMonitors, ReadsNamesAndSizesTurnedByTheTransform) {
    const auto monitors = parseHyprMonitors(kTwoMonitors);
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].name, "DP-1");
    EXPECT_EQ(monitors[0].area.width, 40);
    EXPECT_EQ(monitors[0].area.height, 20);
    EXPECT_EQ(monitors[1].name, "HDMI-A-1");
    EXPECT_EQ(monitors[1].area.width, 16);
    EXPECT_EQ(monitors[1].area.height, 30);
    EXPECT_TRUE(parseHyprMonitors("not json").empty());
    // An entry without a name and one with no size are both dropped, since neither can be given a
    // picture.
    EXPECT_TRUE(parseHyprMonitors(R"([{"name": "", "width": 1, "height": 1}, {"name": "X", "width": 0}])").empty());
}

TEST_F(HyprlandDesktopTest, TilesEachMonitorFromItsOwnCornerInAPictureOfItsSize) {
    const gdi::Picture picture = pattern(3, 3);
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Tiled));
    const std::vector<QImage> images = shownPictures();
    ASSERT_EQ(images.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QImage& image = images[i];
        // The pattern is 3 pixels wide and stored row by row: pixel (4, 5) must equal index (5 %
        // 3) * 3 + 4 % 3 = 7. Counting from 0 in each image proves that tiling does not carry on
        // from one monitor to the next.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), picture.pixels[std::size_t(y % 3) * 3 + x % 3]) << x << "," << y;
    }
}

TEST_F(HyprlandDesktopTest, CentresByComposingAPictureAtEachMonitorsSize) {
    const gdi::Picture picture = pattern(6, 4);
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Centred));
    const std::vector<QImage> images = shownPictures();
    ASSERT_EQ(images.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QImage& image = images[i];
        // On the 40x20 monitor the 6x4 picture starts at (17, 8), on the turned 16x30 one at (5,
        // 13). Its last pixel, index 23, is 5 to the right and 3 down; the pixels just outside
        // these corners must show the desktop colour.
        const int left = (image.width() - 6) / 2, top = (image.height() - 4) / 2;
        EXPECT_EQ(image.pixel(left, top), picture.pixels[0]);
        EXPECT_EQ(image.pixel(left + 5, top + 3), picture.pixels[23]);
        EXPECT_EQ(image.pixel(left - 1, top), kDesktopColour);
        EXPECT_EQ(image.pixel(left + 6, top + 3), kDesktopColour);
    }
    EXPECT_EQ(cachedFiles().size(), 2u);
}

TEST_F(HyprlandDesktopTest, TheSamePictureAgainIsANewPath) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    // Two changes of three commands each, so 1 and 4 are both the request for DP-1.
    ASSERT_EQ(log->commands.size(), 6u);
    EXPECT_NE(pathOf(log->commands[1]), pathOf(log->commands[4]));
    EXPECT_EQ(cachedFiles().size(), 2u);  // one for each monitor
}

struct HyprFailure {
    const char* name;
    std::string monitors;
    CommandResult wallpaper;
};

class HyprlandFailures : public HyprlandDesktopTest, public ::testing::WithParamInterface<HyprFailure> {};

TEST_P(HyprlandFailures, LeaveTheWallpaperAsItWas) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto before = cachedFiles();
    // The first change succeeded and left its pictures in the store. The second must fail and
    // leave the same set of files: the old ones kept, its own removed.
    monitorsJson = GetParam().monitors;
    wallpaperAnswer = GetParam().wallpaper;
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    EXPECT_EQ(cachedFiles(), before);
}

// Two of these cases exit with 0 and tell of the failure only in their output, so the exit status
// alone does not prove success. The fixture still answers the monitor query with 0 in each case;
// the failing results reach the wallpaper requests only.
INSTANTIATE_TEST_SUITE_P(
    Tools, HyprlandFailures,
    ::testing::Values(HyprFailure{"NoMonitors", "[]", finished(0, "ok")},
                      HyprFailure{"HyprpaperRefuses", kTwoMonitors, finished(0, "wallpaper failed (error: no such monitor)")},
                      HyprFailure{"HyprpaperNotRunning", kTwoMonitors, finished(0, "Couldn't connect to hyprpaper socket")},
                      HyprFailure{"HyprctlFails", kTwoMonitors, finished(1)},
                      HyprFailure{"HyprctlHangs", kTwoMonitors, timedOut()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HyprlandDesktopTest, AMonitorRefusedAfterAnotherKeepsEveryPicture) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    ASSERT_EQ(cachedFiles().size(), 2u);
    // Refuses only requests that begin with "HDMI-A-1,"; DP-1 comes first in the list and has
    // already accepted its new picture by then.
    log->answer = [this](const std::vector<std::string>& argv) {
        if (argv[1] == "-j") return finished(0, monitorsJson);
        return argv[3].rfind("HDMI-A-1,", 0) == 0 ? finished(1) : finished(0, "ok");
    };
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    // DP-1 shows its new picture, HDMI-A-1 its old one: no picture of either change goes.
    EXPECT_EQ(cachedFiles().size(), 4u);
    log->answer = [this](const std::vector<std::string>& argv) {
        return argv[1] == "-j" ? finished(0, monitorsJson) : finished(0, "ok");
    };
    // Once both monitors accept, the four files kept so far can go, and only this change's two
    // remain.
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    EXPECT_EQ(cachedFiles().size(), 2u);
}

TEST_F(HyprlandDesktopTest, APathWithACommaCannotBeToldToHyprpaper) {
    PictureStore comma([dir = root() + "/a,b"] { return dir; });
    HyprlandDesktop desktop(std::make_unique<RecordingRunner>(log), comma);
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    // The request separates its fields with commas, so a path holding one is refused before any
    // request is sent: the single command is the monitor query.
    EXPECT_EQ(log->commands.size(), 1u);
}

}  // namespace
}  // namespace desktop::test
