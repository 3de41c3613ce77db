// Start-up as a person meets it: the first list from the command line, LastFile or a new
// list; the display settings read from the profile as they stand; the window ending as an
// icon whatever the launch asked; a second copy that warns and goes; a first list that cannot
// be opened ending the program through its normal exit; what profile writes killed midway
// left behind cleared away.
#include "tests/app/velmora_fixture.h"

#include "platform/afx/afxwin.h"
#include "platform/win/kernel/file_replace.h"
#include "platform/win/user/message_box.h"
#include "tests/support/file_conditions.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace {

using testing_support::MessageBoxView;
using velmora_test::VelmoraTest;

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
        EXPECT_EQ(testing_support::windowText(mainWindow()), "Velmora - wplist");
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
    EXPECT_EQ(testing_support::windowText(mainWindow()), "Velmora - LAST.VM");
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
    EXPECT_EQ(testing_support::windowText(mainWindow()), "Velmora - NAMED.VM");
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
        HWND before = CreateWindow(testing_support::recordingClass(), "Program Manager", WS_OVERLAPPEDWINDOW, 0, 0,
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

}  // namespace
