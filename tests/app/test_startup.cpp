// Start-up as a person meets it: the first list from the command line, LastFile or a new
// list; the display settings read from the profile as they stand; the window ending as an
// icon whatever the launch asked; a second copy that warns and goes; a first list that cannot
// be opened ending the program through its normal exit; what profile writes killed midway
// left behind cleared away.
#include "tests/app/velmora_fixture.h"

#include "platform/afx/afxwin.h"
#include "platform/win/kernel/file_replace.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/message_box.h"
#include "tests/support/file_conditions.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

using test::MessageBoxView;
using test::VelmoraTest;

class StartupTest : public VelmoraTest {
protected:
    // The framework's failure message for a first list it cannot open, naming its full path,
    // with the application's name as caption and the exclamation icon. The test presses OK.
    void expectFailureToOpen(const std::string& fullPath) {
        expectMessageBox([fullPath](MessageBoxView& box) {
            EXPECT_NE(box.text().find(fullPath), std::string::npos) << box.text();
            EXPECT_EQ(box.caption(), std::string(AfxGetAppName()));
            EXPECT_EQ(box.type() & MB_ICONMASK, MB_ICONEXCLAMATION);
            box.press(IDOK);
        });
    }

    // Start-up ended with no main window, and the program ends through its exit step.
    void expectTheProgramToEnd() {
        EXPECT_TRUE(initResult());
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_EQ(finish(), 0);
    }

    void expectANewList() {
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_EQ(test::windowText(mainWindow()), "Velmora - wplist");
        EXPECT_EQ(document().m_wallpapers.GetCount(), 0);
        EXPECT_EQ(finish(), 0);
    }
};

TEST_F(StartupTest, WithoutAProfileANewListStartsAsAnIconWithTheDefaultSettings) {
    startVelmora();
    ASSERT_TRUE(initResult());
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(IsIconic(mainWindow()));
    CVelmoraDoc& doc = document();
    EXPECT_EQ(doc.m_bAuto, 1);
    EXPECT_EQ(doc.m_bRandom, 0);
    EXPECT_EQ(doc.m_bCenter, 0);
    EXPECT_EQ(doc.m_nPeriod, 180);
    EXPECT_EQ(doc.m_nCountdown, 180);
    expectANewList();
    // Start-up and exit write nothing of their own: no profile, and no WIN.INI without a change.
    EXPECT_EQ(readFile(profilePath()), "<missing>");
    EXPECT_EQ(readFile(winIniPath()), "<missing>");
}

struct SettingsCase {
    const char* action;  // lines of [Action]
    std::int16_t autoChange, random, center, period;
};

TEST_F(StartupTest, TheFourSettingsAreReadAsTheyStandWithoutARangeCheck) {
    const SettingsCase cases[] = {
        {"", 1, 0, 0, 180},
        {"Auto=0\r\nRandom=1\r\nCenter=1\r\nPeriod=30\r\n", 0, 1, 1, 30},
        {"Period=30\r\nCenter=1\r\nRandom=1\r\nAuto=0\r\n", 0, 1, 1, 30},
        {"Auto=7\r\nRandom=-2\r\nCenter=3\r\nPeriod=-3\r\n", 7, -2, 3, -3},
        {"Period=0\r\n", 1, 0, 0, 0},
        {"Period=abc\r\nAuto=\r\n", 0, 0, 0, 0},
        {"Period=12abc\r\n", 1, 0, 0, 12},
        {"Period=40000\r\n", 1, 0, 0, -25536},  // kept in 16 bits
        {"Period=65716\r\n", 1, 0, 0, 180},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.action);
        writeProfile(std::string("[Action]\r\n") + c.action + "[Other]\r\nPeriod=99\r\nAuto=5\r\n");
        ResetRandomSource();
        startVelmora();
        ASSERT_NE(mainWindow(), nullptr);
        CVelmoraDoc& doc = document();
        EXPECT_EQ(doc.m_bAuto, c.autoChange);
        EXPECT_EQ(doc.m_bRandom, c.random);
        EXPECT_EQ(doc.m_bCenter, c.center);
        EXPECT_EQ(doc.m_nPeriod, c.period);
        EXPECT_EQ(doc.m_nCountdown, c.period);
        EXPECT_EQ(finish(), 0);
    }
}

struct LastFileCase {
    const char* profile;
    const char* attempted;  // the full path start-up tries to open, or nullptr for a new list
};

TEST_F(StartupTest, OnlyTheExactTextNoneInLastFileMeansANewList) {
    const LastFileCase cases[] = {
        {"[Action]\r\nLastFile=(NONE)\r\n", nullptr},
        {"[Action]\r\nPeriod=180\r\n", nullptr},
        {"[Other]\r\nLastFile=C:\\ELSEWHERE.VM\r\n", nullptr},
        {"[Action]\r\nLastFile=(none)\r\n", "C:\\(NONE)"},
        {"[Action]\r\nLastFile=(NONE)X\r\n", "C:\\(NONE)X"},
        {"[Action]\r\nLastFile=c:\\missing.vm\r\n", "C:\\MISSING.VM"},
    };
    for (const LastFileCase& c : cases) {
        SCOPED_TRACE(c.profile);
        writeProfile(c.profile);
        if (c.attempted != nullptr) expectFailureToOpen(c.attempted);
        startVelmora();
        reportUnusedExpectations();
        if (c.attempted == nullptr) {
            expectANewList();
        } else {
            expectTheProgramToEnd();
        }
    }
}

TEST_F(StartupTest, LastFileNamingAListOpensIt) {
    std::string list = writeList("LAST.VM", {bitmap(0), bitmap(1)}, 1);
    writeProfile("[Action]\r\nLastFile=" + list + "\r\n");
    startVelmora();
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(test::windowText(mainWindow()), "Velmora - LAST.VM");
    pressNext();
    EXPECT_EQ(applied(), (std::vector<int>{1}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(StartupTest, TheCommandLineComesBeforeLastFile) {
    std::string last = writeList("LAST.VM", {bitmap(0)});
    std::string named = writeList("NAMED.VM", {bitmap(1)});
    writeProfile("[Action]\r\nLastFile=" + last + "\r\n");
    startVelmora(named);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(test::windowText(mainWindow()), "Velmora - NAMED.VM");
    pressNext();
    EXPECT_EQ(applied(), (std::vector<int>{1}));
    EXPECT_EQ(finish(), 0);

    // A command line naming a missing file is tried all the same, and LastFile is not.
    writeProfile("[Action]\r\nLastFile=(NONE)\r\n");
    expectFailureToOpen("C:\\MISSING.VM");
    startVelmora("C:\\MISSING.VM");
    expectTheProgramToEnd();
}

TEST_F(StartupTest, ASecondCopyWarnsFinishesItsStartUpAndEndsByItself) {
    // The integers are not in the form "%d" writes, so that writing any of them back, even
    // with the value read, would change the file's bytes.
    const std::string profile =
        "[Action]\r\nAuto=01\r\nRandom=00\r\nCenter=+0\r\nPeriod=00\r\n[Recent File List]\r\nFile1=C:\\A.VM\r\n";
    writeProfile(profile);
    // Any write, even of the same bytes, gives the file the time of the write.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    std::filesystem::last_write_time(profilePath(), longAgo);
    startAsSecondCopy();
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "このアプリケーションは複数実行できません"_sj);
        EXPECT_EQ(box.caption(), "エラー"_sj);
        EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK));
        EXPECT_EQ(box.owner(), nullptr);
        box.press(IDOK);
    });
    startVelmora();
    reportUnusedExpectations();

    // Start-up went on to its end: the list, the window as an icon, the settings.
    ASSERT_TRUE(initResult());
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(IsIconic(mainWindow()));
    EXPECT_EQ(document().m_bAuto, 1);
    EXPECT_EQ(document().m_nPeriod, 0);

    // The loop ends at once with the quit request start-up left for it, before any tick: a
    // loop that waited instead would fail the harness.
    EXPECT_EQ(app()->Run(), 0);
    EXPECT_EQ(finish(), 0);

    // What the first copy works with stays as it was: no wallpaper, no WIN.INI, the profile.
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_EQ(readFile(winIniPath()), "<missing>");
    EXPECT_EQ(readFile(profilePath()), profile);
    EXPECT_TRUE(std::filesystem::last_write_time(profilePath()) == longAgo)
        << "the second copy wrote the profile, if only the same bytes";
}

// Start-up minimises without activating: the window that was active before Velmora started
// is active again after it, however Velmora was launched. SW_MINIMIZE would hand the
// activation on to the next top-level window instead.
TEST_F(StartupTest, TheWindowActiveBeforeTheStartIsActiveAfterIt) {
    for (int nCmdShow : {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWNOACTIVATE}) {
        SCOPED_TRACE(nCmdShow);
        HWND before = CreateWindow(test::recordingClass(), "Program Manager", WS_OVERLAPPEDWINDOW, 0, 0,
                                   200, 100, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(before, SW_SHOWNORMAL);
        ASSERT_EQ(GetActiveWindow(), before);
        startVelmora("", nCmdShow);
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_TRUE(IsIconic(mainWindow()));
        EXPECT_EQ(GetActiveWindow(), before);
        EXPECT_EQ(finish(), 0);
        DestroyWindow(before);
    }
}

TEST_F(StartupTest, EveryLaunchStateEndsAsAnIconThatIsNotActive) {
    for (int nCmdShow : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED, SW_SHOW, SW_SHOWNOACTIVATE, SW_SHOWNA}) {
        SCOPED_TRACE(nCmdShow);
        startVelmora("", nCmdShow);
        HWND main = mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_TRUE(IsIconic(main));
        EXPECT_FALSE(IsZoomed(main));
        EXPECT_NE(GetActiveWindow(), main);
        EXPECT_EQ(finish(), 0);
    }
}

TEST_F(StartupTest, TheTemporariesOfProfileWritesKilledMidwayGoAtTheNextStart) {
    writeProfile("[Action]\r\nPeriod=30\r\n");
    // A write of WIN.INI (which every wallpaper change makes) killed midway.
    ASSERT_TRUE(test::killedInChildProcess([&] {
        kernel::FileReplacement replacement;
        if (replacement.begin(winIniPath()) == 0) (void)!::write(replacement.descriptor(), "[Desk", 5);
        std::raise(SIGKILL);
    }));
    auto filesInWindowsDirectory = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(windowsPath(""))) names.insert(entry.path().filename());
        names.erase("dosdevices");
        return names;
    };
    ASSERT_EQ(filesInWindowsDirectory().size(), 2u) << "the private profile and a temporary";
    startVelmora();
    EXPECT_EQ(document().m_nPeriod, 30);
    EXPECT_EQ(filesInWindowsDirectory(), std::set<std::string>{std::filesystem::path(profilePath()).filename()});
    EXPECT_EQ(finish(), 0);
}

// What may stand at a file the start reads, other than a regular file of sensible size.
struct OddFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const OddFileCase kOddFiles[] = {
    {"a pipe that nobody writes", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"a link to a device without end",
     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    {"a file of 2 GB", [](const std::string& path) {
         int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
         ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
         ::close(fd);
     }},
};

// Neither profile is read unless it is a regular file of a profile's size: the start goes
// on with the settings a missing profile gives, and leaves the file as it stands.
TEST_F(StartupTest, AnOddFileInPlaceOfAProfileNeitherHoldsNorFillsTheStart) {
    for (const OddFileCase& c : kOddFiles) {
        for (bool winIni : {false, true}) {
            const std::string path = winIni ? winIniPath() : profilePath();
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::filesystem::remove(path);
            c.make(path);
            const auto type = std::filesystem::symlink_status(path).type();
            startVelmora();
            ASSERT_TRUE(initResult()) << c.name;
            EXPECT_EQ(document().m_nPeriod, 180) << c.name;
            pressNext();
            EXPECT_EQ(finish(), 0) << c.name;
            EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << c.name;
            std::filesystem::remove(path);
        }
    }
}

TEST_F(StartupTest, AnOddFileNamedAsTheFirstListIsNotReadAndEndsTheProgram) {
    for (const OddFileCase& c : kOddFiles) {
        const std::string path = homePath("ODD.VM");
        std::filesystem::remove(path);
        c.make(path);
        const bool regular = std::filesystem::is_regular_file(path);
        // The 2 GB file is a list of no paths, read as far as its format goes.
        if (!regular) {
            expectMessageBox([&](MessageBoxView& box) {
                EXPECT_EQ(box.text(), "他のマシンがオープンしたため、C:\\ODD.VM から読み込むことができません。"_sj) << c.name;
                box.press(IDOK);
            });
        }
        startVelmora("C:\\ODD.VM");
        if (regular) {
            ASSERT_NE(mainWindow(), nullptr) << c.name;
            EXPECT_EQ(document().m_wallpapers.GetCount(), 0) << c.name;
            EXPECT_EQ(finish(), 0) << c.name;
        } else {
            expectTheProgramToEnd();
        }
        std::filesystem::remove(path);
    }
}

// A file in the state folder that no save of this user's wrote is never taken for one of
// its records, and nothing in it is read beyond what tells it apart.
TEST_F(StartupTest, AnOddFileNamedAsASaveRecordNeitherHoldsNorFillsTheStart) {
    const std::string state = temp().state() + "/velmora";
    for (const OddFileCase& c : kOddFiles) {
        std::filesystem::create_directories(state);
        const std::string path = state + "/save-0123456789abcdef";
        c.make(path);
        const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
        startVelmora();
        ASSERT_TRUE(initResult()) << c.name;
        EXPECT_EQ(finish(), 0) << c.name;
        // The user's own file that is no record goes; a pipe or a device link is left as it is.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)), !regular) << c.name;
        std::filesystem::remove(path);
    }
}

TEST_F(StartupTest, TheTemporariesOfDesktopPicturesKilledMidwayGoAtTheNextStart) {
    const std::string cache = temp().cache() + "/velmora";
    std::filesystem::create_directories(cache);
    // A writer that is gone: a process that has ended.
    pid_t gone = ::fork();
    if (gone == 0) _exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string left = cache + "/.velmora-save-" + std::to_string(gone) + "-0";
    writeFile(left, "half a picture");
    writeFile(cache + "/keep.png", "a picture");
    startVelmora();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(readFile(cache + "/keep.png"), "a picture");
    EXPECT_EQ(finish(), 0);
}

}  // namespace
