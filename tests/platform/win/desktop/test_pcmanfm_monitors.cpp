/*
 * Follows a wallpaper to LXDE's pcmanfm on several monitors, first in parts and then as a whole.
 * The parts are the edit of a settings text, the profile read from a command line, and the search
 * for the running desktop in a folder laid out like /proc. LxdeMonitors joins them through
 * PcmanfmDesktop, with lambdas in place of the real processes. Those lambdas add to one list of
 * events, which shows the order: the desktop is turned off, its end is awaited, and it is started
 * again.
 */
#include "platform/win/desktop/pcmanfm_monitors.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop_fixture.h"
#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/pcmanfm_desktop.h"
#include "recording_runner.h"

namespace desktop::test {
namespace {

struct SettingsCase {
    const char* name;
    const char* text;
    const char* expected;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class ScreenWallpaperSettings : public ::testing::TestWithParam<SettingsCase> {};

// Text goes in and text comes out, with no file touched, so whole results can be compared, blank
// lines and line ends included.
TEST_P(ScreenWallpaperSettings, SetTheWallpaperKeysOfTheGroupAlone) {
    EXPECT_EQ(withScreenWallpaper(GetParam().text, "/c/v.png"), GetParam().expected);
}

// Keys found in [*] are rewritten where they stand; missing ones follow its last line of text in
// the order mode, common, wallpaper. With spaces around the key, "wallpaper = /old.jpg" is
// replaced in place, the other two keys are added before [x], and the wallpaper_mode=tile of [x]
// stays. A last line without a line end, such as k=v, gets one before the new group.
INSTANTIATE_TEST_SUITE_P(
    Files, ScreenWallpaperSettings,
    ::testing::Values(
        SettingsCase{"KeysReplacedInPlaceOthersKept",
                     "[*]\nwallpaper_mode=stretch\ndesktop_bg=#336699\nwallpaper_common=0\nwallpaper=/old.jpg\n"
                     "wallpapers_configured=2\n\n[notes.txt]\nx=24\ny=36\n",
                     "[*]\nwallpaper_mode=screen\ndesktop_bg=#336699\nwallpaper_common=1\nwallpaper=/c/v.png\n"
                     "wallpapers_configured=2\n\n[notes.txt]\nx=24\ny=36\n"},
        SettingsCase{"MissingKeysAddedAtTheGroupsEndBeforeTheNextGroup",
                     "[notes.txt]\nwallpaper=/icon-group.png\n\n[*]\ndesktop_bg=#336699\n\n[a b]\nx=1\n",
                     "[notes.txt]\nwallpaper=/icon-group.png\n\n[*]\ndesktop_bg=#336699\nwallpaper_mode=screen\n"
                     "wallpaper_common=1\nwallpaper=/c/v.png\n\n[a b]\nx=1\n"},
        SettingsCase{"AMissingFileGetsTheGroup", "", "[*]\nwallpaper_mode=screen\nwallpaper_common=1\nwallpaper=/c/v.png\n"},
        SettingsCase{"AFileWithoutTheGroupGetsItAtItsEnd", "# mine\n[other]\nk=v",
                     "# mine\n[other]\nk=v\n[*]\nwallpaper_mode=screen\nwallpaper_common=1\nwallpaper=/c/v.png\n"},
        SettingsCase{"SpacesAroundTheKeyAndNoLastNewLine",
                     "[*]\n  wallpaper = /old.jpg\ndesktop_bg=#336699\n[x]\nwallpaper_mode=tile",
                     "[*]\nwallpaper=/c/v.png\ndesktop_bg=#336699\nwallpaper_mode=screen\nwallpaper_common=1\n[x]\n"
                     "wallpaper_mode=tile"},
        SettingsCase{"EveryCopyOfAKeyIsSet", "[*]\nwallpaper=/a\nwallpaper=/b\n",
                     "[*]\nwallpaper=/c/v.png\nwallpaper=/c/v.png\nwallpaper_mode=screen\nwallpaper_common=1\n"},
        SettingsCase{"KeysThatOnlyBeginTheSameStay", "[*]\nwallpaper0=/w.png\nwallpaper_modes=x\n",
                     "[*]\nwallpaper0=/w.png\nwallpaper_modes=x\nwallpaper_mode=screen\nwallpaper_common=1\n"
                     "wallpaper=/c/v.png\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProfileCase {
    std::vector<std::string> argv;
    const char* profile;
};

class Profiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(Profiles, AreReadFromTheCommandLine) { EXPECT_EQ(pcmanfmProfile(GetParam().argv), GetParam().profile); }

// The value may follow --profile or -p as the next argument, after an equals sign, or joined to
// -p. With --profile as the last argument there is no value, and the answer is "default" as it is
// without the option.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Profiles,
    ::testing::Values(ProfileCase{{"pcmanfm", "--desktop", "--profile", "LXDE"}, "LXDE"},
                      ProfileCase{{"/usr/bin/pcmanfm", "--profile=LXDE-pi", "--desktop"}, "LXDE-pi"},
                      ProfileCase{{"pcmanfm", "-p", "mine", "--desktop"}, "mine"},
                      ProfileCase{{"pcmanfm", "-pmine", "--desktop"}, "mine"},
                      ProfileCase{{"pcmanfm", "--desktop"}, "default"},
                      ProfileCase{{"pcmanfm", "--desktop", "--profile"}, "default"}));

class RunningDesktops : public DesktopTest {
protected:
    // Lays out one process as /proc does: a folder named by its pid, with cmdline and environ
    // holding strings that each end in a zero byte.
    void process(const std::string& pid, const std::vector<std::string>& argv, const std::string& display) {
        const std::string folder = root() + "/proc/" + pid;
        std::filesystem::create_directories(folder);
        std::string cmdline, environ = "HOME=/h";
        for (const auto& argument : argv) cmdline += argument + '\0';
        // The zero byte is built as a one-character string, because a literal beginning with it
        // would be taken as empty. DISPLAY comes second, so a reader that stops at the first zero
        // byte misses it.
        environ += std::string(1, '\0') + "DISPLAY=" + display + '\0';
        std::ofstream(folder + "/cmdline", std::ios::binary) << cmdline;
        std::ofstream(folder + "/environ", std::ios::binary) << environ;
    }
};

TEST_F(RunningDesktops, TheUsersPcmanfmDesktopOnTheDisplay) {
    process("101", {"pcmanfm", "--desktop"}, ":7");                 // another display
    process("102", {"pcmanfm", "/home/me"}, ":5");                   // a file manager window
    process("103", {"pcmanfm-qt", "--desktop"}, ":5");               // LXQt's
    process("self", {"pcmanfm", "--desktop"}, ":5");                 // no process
    // The one entry that meets every condition: a numbered folder, pcmanfm by its file name even
    // with a path before it, --desktop among the arguments, and display :5.
    process("104", {"/usr/bin/pcmanfm", "--desktop", "--profile", "LXDE"}, ":5");
    // The folders belong to whoever runs the test, so the real user id matches here and that id
    // plus one finds nothing further down.
    const auto found = runningPcmanfmDesktop(root() + "/proc", ::getuid(), ":5");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, 104);
    EXPECT_EQ(found->argv, (std::vector<std::string>{"/usr/bin/pcmanfm", "--desktop", "--profile", "LXDE"}));
    EXPECT_FALSE(runningPcmanfmDesktop(root() + "/proc", ::getuid() + 1, ":5"));
    EXPECT_FALSE(runningPcmanfmDesktop(root() + "/proc", ::getuid(), ":9"));
    // A process folder that does not exist gives no result rather than an exception.
    EXPECT_FALSE(runningPcmanfmDesktop(root() + "/missing", ::getuid(), ":5"));
}

// LXDE's desktop on two monitors, its pcmanfm running with the LXDE profile as pid 42.
class LxdeMonitors : public DesktopTest {
protected:
    std::shared_ptr<RunnerLog> log = std::make_shared<RunnerLog>();
    std::vector<Area> monitors{{0, 0, 120, 90}, {120, 10, 70, 50}};
    // The profile in these arguments decides which settings folder is used, so it has to agree
    // with folder(). A test resets this to have no desktop running.
    std::optional<RunningProgram> running = RunningProgram{42, {"pcmanfm", "--desktop", "--profile", "LXDE"}};
    std::vector<std::string> events;  // what was done to the running desktop, in order
    // What the start function answers; false stands for a desktop that does not come back.
    bool startable = true;

    std::string folder() const { return root() + "/config/pcmanfm/LXDE"; }
    // A missing file reads as empty text, the same as an empty one; where the difference matters
    // the tests ask exists().
    std::string settings(int monitor) const {
        std::ifstream file(folder() + "/desktop-items-" + std::to_string(monitor) + ".conf");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The lambdas hold the fixture and read its members when they are called, so a test may change
    // monitors, running or startable up to the call of setWallpaper. The desktop must not outlive
    // the fixture.
    PcmanfmDesktop desktop() {
        log->answer = [this](const std::vector<std::string>& argv) {
            // The last argument is enough to tell the commands apart: --desktop-off on several
            // monitors, --wallpaper-mode=tile on one.
            events.push_back(argv.back());
            return finished(0);
        };
        // Three functions in this order: find the running desktop, wait for a pid to end, start a
        // program with the given arguments.
        PcmanfmProcesses processes{[this] { return running; },
                                   [this](pid_t pid, std::chrono::milliseconds) {
                                       events.push_back("ended " + std::to_string(pid));
                                       return true;
                                   },
                                   [this](const std::vector<std::string>& argv) {
                                       // Gives "start LXDE" when the desktop is started with the
                                       // arguments it was running with, since the profile is the
                                       // last of them.
                                       events.push_back("start " + argv.back());
                                       return startable;
                                   }};
        return PcmanfmDesktop("pcmanfm", std::make_unique<RecordingRunner>(log), store(),
                              [this] { return std::optional<std::vector<Area>>(monitors); }, {},
                              PcmanfmMonitors(root() + "/config", std::move(processes)));
    }
};

TEST_F(LxdeMonitors, EachMonitorsSettingsGetTheComposedDesktopAndTheDesktopStartsAgain) {
    std::filesystem::create_directories(folder());
    // Monitor 0 has settings with a colour and an icon's group, monitor 1 has no file, so one
    // change shows both an edit and a new file.
    std::ofstream(folder() + "/desktop-items-0.conf") << "[*]\ndesktop_bg=#336699\n\n[notes.txt]\nx=24\n";
    auto lxde = desktop();
    const gdi::Picture picture = pattern(31, 21);
    ASSERT_TRUE(lxde.setWallpaper(picture, Placement::Centred));
    const std::string path = cache() + "/" + *cachedFiles().begin();
    EXPECT_EQ(settings(0), "[*]\ndesktop_bg=#336699\nwallpaper_mode=screen\nwallpaper_common=1\nwallpaper=" + path +
                               "\n\n[notes.txt]\nx=24\n");
    EXPECT_EQ(settings(1), "[*]\nwallpaper_mode=screen\nwallpaper_common=1\nwallpaper=" + path + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/desktop-items-2.conf"));
    // The wait stands between turning off and starting, so the new desktop does not start while
    // pid 42 is still there.
    EXPECT_EQ(events, (std::vector<std::string>{"--desktop-off", "ended 42", "start LXDE"}));
    // At the size the monitors span, in the colour of the first monitor's settings.
    const QImage handed = load(path);
    // 190x90 is the span of both monitors: 120 + 70 across, and 90 down because the second ends at
    // 60.
    const gdi::Picture composed = composeDesktop(picture, Placement::Centred, 190, 90, monitors, 0xFF336699u);
    ASSERT_EQ(handed.width(), 190);
    ASSERT_EQ(handed.height(), 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 190; ++x) ASSERT_EQ(handed.pixel(x, y), composed.pixels[std::size_t(y) * 190 + x]) << x << "," << y;
}

TEST_F(LxdeMonitors, WithoutAColourSetTheDesktopIsBlackAroundTheCentredPicture) {
    auto lxde = desktop();
    ASSERT_TRUE(lxde.setWallpaper(pattern(3, 3), Placement::Centred));
    // The 3x3 picture lies around the middle of the 120x90 monitor, so the corner pixel shows the
    // colour alone.
    EXPECT_EQ(load(cache() + "/" + *cachedFiles().begin()).pixel(0, 0), 0xFF000000u);
}

TEST_F(LxdeMonitors, OnOneMonitorPcmanfmPlacesThePictureItself) {
    // Leaves the 120x90 monitor alone, which turns the change from settings files to a plain
    // command.
    monitors.resize(1);
    auto lxde = desktop();
    ASSERT_TRUE(lxde.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(log->commands.size(), 1u);
    EXPECT_EQ(log->commands[0][2], "--wallpaper-mode=tile");
    EXPECT_EQ(load(log->commands[0][1].substr(std::string("--set-wallpaper=").size())).width(), 2);
    EXPECT_EQ(events, std::vector<std::string>{"--wallpaper-mode=tile"});  // turned off and on: never
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(LxdeMonitors, WithoutARunningDesktopNothingIsWritten) {
    running.reset();
    auto lxde = desktop();
    // With several monitors and no desktop to start again, the change fails; it does not fall back
    // to the command used for one monitor.
    EXPECT_FALSE(lxde.setWallpaper(pattern(2, 2), Placement::Tiled));
    EXPECT_TRUE(cachedFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(folder()));
    EXPECT_TRUE(log->commands.empty());
}

TEST_F(LxdeMonitors, ADesktopThatDoesNotComeBackIsAFailure) {
    startable = false;
    auto lxde = desktop();
    EXPECT_FALSE(lxde.setWallpaper(pattern(2, 2), Placement::Tiled));
    // The picture was meant for a desktop that is not running, so it does not stay in the cache.
    EXPECT_TRUE(cachedFiles().empty());
}

TEST_F(LxdeMonitors, SettingsThatCannotBeWrittenStayAsTheyWere) {
    // A folder with something in it takes the name that monitor 1's new settings are first written
    // to, so that file cannot be opened for writing.
    std::filesystem::create_directories(folder() + "/desktop-items-1.conf.velmora/blocked");
    std::filesystem::create_directories(folder());
    std::ofstream(folder() + "/desktop-items-0.conf") << "[*]\ndesktop_bg=#336699\n";
    auto lxde = desktop();
    EXPECT_FALSE(lxde.setWallpaper(pattern(2, 2), Placement::Tiled));
    // Monitor 0 could have been written, yet it keeps its text: settings change for all the
    // monitors or for none.
    EXPECT_EQ(settings(0), "[*]\ndesktop_bg=#336699\n");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/desktop-items-0.conf.velmora"));
    // The desktop was not even turned off, so the settings have to be known to be writable before
    // the running process is touched.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(cachedFiles().empty());
}

}  // namespace
}  // namespace desktop::test
