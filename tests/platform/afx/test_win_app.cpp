// The application object: its names (application, executable, profile) and the profile name
// rule, also for a renamed copy of an executable; the profile helpers; the recent-file list
// and what the exit step writes; the message loop's ends (a quit posted before it, no main
// window, the exit command); and which application is current.
#include "platform/afx/afxwin.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace test;

class WinAppTest : public FrameworkTest {
protected:

    // The private profile of the application under test, as bytes.
    std::string profile() const {
        // The name is asked of the running application, so this works only after start. Without
        // QIODevice::Text the bytes come back as they lie on disk, line ends included, and the
        // marker "<missing>" tells an absent file from an empty one.
        QFile file(QString::fromStdString(temp().config() + "/velmora/" + app()->m_pszProfileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    // To be called before start, so that the application finds these bytes when it loads its
    // settings. Binary mode keeps the \r\n given by the caller, and the temporary stream is closed
    // at the end of its statement, so the file is complete on return.
    void writeProfile(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(temp().config() + "/velmora");
        std::ofstream(temp().config() + "/velmora/" + name, std::ios::binary) << bytes;
    }
    // The cast is unchecked: it holds only in tests that started CTestApp or a class derived from
    // it. CEmptyApp derives from CWinApp directly and must not be reached through it.
    CTestApp* testApp() const { return static_cast<CTestApp*>(app()); }
};

// An application that starts with no document at all.
class CEmptyApp : public CWinApp {
public:
    BOOL InitInstance() override { return TRUE; }
};

// An application that posts its quit code before the loop starts.
class CQuittingApp : public CTestApp {
public:
    BOOL InitInstance() override {
        // The base call comes first so that the main window exists by the time the quit is
        // waiting; the test needs a window that the loop then leaves alone.
        CTestApp::InitInstance();
        PostQuitMessage(5);
        return TRUE;
    }
};

struct ModuleCase {
    const char* path;
    const char* title;
};

TEST(ProfileName, IsTheExecutablesNameWithoutItsExtensionAndWithIni) {
    // Only the part after the last real separator counts, and only its own extension is cut: the
    // dots in A.B and C.D leave NAME whole. In code page 932 ソ is the bytes 83 5C, so a search by
    // single bytes would split ソフト.EXE inside its first character and leave フト.
    const ModuleCase cases[] = {
        {"C:\\BUILD\\VELMORA.EXE", "VELMORA"},
        {"C:\\BUILD\\WALLROT.EXE", "WALLROT"},
        {"VELMORA.EXE", "VELMORA"},
        {"C:\\A.B\\C.D\\NAME.EXE", "NAME"},
        {"D:\\ソフト\\ソフト.EXE"_sj, "ソフト"_sj},  // trail bytes 0x5C are no separators
    };
    for (const ModuleCase& c : cases) {
        EXPECT_EQ(std::string(AfxModuleTitleOf(c.path)), c.title) << c.path;
    }
}

TEST_F(WinAppTest, TheNamesComeFromTheExecutableAndTheStringTable) {
    start<CEmptyApp>();
    std::string exe = static_cast<LPCSTR>(AfxGetModuleTitle());
    EXPECT_EQ(exe, "TEST_PLATFORM_AFX");
    EXPECT_EQ(std::string(app()->m_pszExeName), exe);
    // The profile name follows from the module title, so it changes with the executable's name,
    // while the application name checked next comes from the string table.
    EXPECT_EQ(std::string(app()->m_pszProfileName), exe + ".INI");
    EXPECT_EQ(std::string(app()->m_pszAppName), "テスト アプリ"_sj);
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, WithoutAnApplicationTitleTheNameIsTheExecutables) {
    // The resources are taken away before start because the application name is settled during the
    // start; with no string to load, the module title takes its place.
    useResources(nullptr);
    start<CEmptyApp>();
    EXPECT_EQ(std::string(app()->m_pszAppName), "TEST_PLATFORM_AFX");
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, ANameGivenToTheApplicationStays) {
    // Built by hand instead of through start, since the name goes to the constructor. AfxWinInit
    // then fills in only what is still open: the given name stays, and the profile name is still
    // made from the executable.
    CWinApp named("Named");
    AfxWinInit(nullptr, nullptr, "", SW_SHOWNORMAL);
    EXPECT_EQ(std::string(named.m_pszAppName), "Named");
    EXPECT_EQ(std::string(named.m_pszProfileName), "TEST_PLATFORM_AFX.INI");
}

// Run by the test below in a renamed copy of this program: reports the profile name.
TEST(ProfileNameChild, ReportsTheProfileName) {
    // In an ordinary run the variable is unset and the test skips itself; the parent test sets it
    // to the path of the file in which it expects the answer.
    const char* report = std::getenv("VELMORA_PROFILE_REPORT");
    if (report == nullptr) GTEST_SKIP() << "runs only as the child of ARenamedCopyOfTheExecutableUsesAProfileOfItsOwnName";
    CWinApp app;
    AfxWinInit(nullptr, nullptr, "", SW_SHOWNORMAL);
    std::ofstream(report) << app.m_pszProfileName;
}

TEST_F(WinAppTest, ARenamedCopyOfTheExecutableUsesAProfileOfItsOwnName) {
    // The copy's name is in lower case while the expected profile is WALLROT.INI, so this also
    // covers the change to upper case.
    std::string copy = tempPath("wallrot");
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::string report = tempPath("report");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_PROFILE_REPORT", QString::fromStdString(report));
    child.setProcessEnvironment(env);
    // The filter keeps the child to the one reporting test; without it the copy would run the
    // whole suite, this test included, and start further copies.
    child.start(QString::fromStdString(copy), {"--gtest_filter=ProfileNameChild.ReportsTheProfileName"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // An exit code of 0 alone proves little, as a skipped test also gives 0. In that case no
    // report is written, the name read below stays empty and the last comparison fails.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    std::ifstream in(report);
    std::string name;
    in >> name;
    EXPECT_EQ(name, "WALLROT.INI");
}

TEST_F(WinAppTest, TheProfileHelpersUseThePrivateProfile) {
    start<CEmptyApp>();
    EXPECT_EQ(app()->GetProfileInt("Action", "Period", 180), 180u);
    EXPECT_EQ(std::string(app()->GetProfileString("Action", "LastFile", "(NONE)")), "(NONE)");
    EXPECT_EQ(std::string(app()->GetProfileString("Action", "LastFile")), "");
    EXPECT_TRUE(app()->WriteProfileInt("Action", "Period", -5));
    EXPECT_TRUE(app()->WriteProfileString("Action", "LastFile", "C:\\A.VM"));
    // GetProfileInt returns an unsigned value, so the stored -5 comes back as 4294967291 and needs
    // the cast to compare as a signed number.
    EXPECT_EQ(static_cast<int>(app()->GetProfileInt("Action", "Period", 180)), -5);
    EXPECT_EQ(std::string(app()->GetProfileString("Action", "LastFile")), "C:\\A.VM");
    // The whole file is compared, which also fixes the order of the keys (as they were first
    // written) and the \r\n line ends.
    EXPECT_EQ(profile(), "[Action]\r\nPeriod=-5\r\nLastFile=C:\\A.VM\r\n");
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, ProfileStringsAreCutAt259Bytes) {
    // All 300 bytes are in the file before the application starts, so the cut to 259 happens when
    // the value is read.
    writeProfile("TEST_PLATFORM_AFX.INI", "[S]\r\nK=" + std::string(300, 'x') + "\r\n");
    start<CEmptyApp>();
    EXPECT_EQ(app()->GetProfileString("S", "K").GetLength(), 259);
    EXPECT_EQ(finish(), 0);
}

struct RecentCase {
    const char* added;
    std::vector<std::string> list;  // the four entries afterwards
};

TEST_F(WinAppTest, TheRecentFileListKeepsFourPathsMostRecentFirst) {
    writeProfile("TEST_PLATFORM_AFX.INI",
                 "[Recent File List]\r\nFile1=C:\\A.TST\r\nFile2=C:\\B.TST\r\nFile3=C:\\C.TST\r\nFile4=C:\\D.TST\r\n");
    start<CTestApp>();
    // The rows build on each other: each starts from the list the row before it left, so they
    // can't be reordered. Adding C.TST to A, B, C, D puts it in front and moves A and B down one
    // place, while D keeps its own.
    const RecentCase cases[] = {
        {nullptr, {"C:\\A.TST", "C:\\B.TST", "C:\\C.TST", "C:\\D.TST"}},
        {"C:\\C.TST", {"C:\\C.TST", "C:\\A.TST", "C:\\B.TST", "C:\\D.TST"}},  // moves up
        {"C:\\E.TST", {"C:\\E.TST", "C:\\C.TST", "C:\\A.TST", "C:\\B.TST"}},  // the last drops out
        {"C:\\E.TST", {"C:\\E.TST", "C:\\C.TST", "C:\\A.TST", "C:\\B.TST"}},
        {"C:\\B.TST", {"C:\\B.TST", "C:\\E.TST", "C:\\C.TST", "C:\\A.TST"}},  // the fourth moves up
        {"c:\\b.tst", {"c:\\b.tst", "C:\\B.TST", "C:\\E.TST", "C:\\C.TST"}},  // compared exactly
    };
    for (const RecentCase& c : cases) {
        // The null in the first row adds nothing, so that row checks the list as it was loaded
        // from the profile.
        if (c.added != nullptr) app()->AddToRecentFileList(c.added);
        std::vector<std::string> list;
        for (int i = 0; i < CWinApp::nRecentFiles; ++i) list.emplace_back(testApp()->RecentFile(i));
        EXPECT_EQ(list, c.list) << (c.added ? c.added : "as loaded");
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, TheExitStepWritesTheRecentFilesUpToTheFirstEmptyOneAndNoZeroPreview) {
    start<CTestApp>();
    app()->AddToRecentFileList("C:\\A.TST");
    app()->AddToRecentFileList("C:\\B.TST");
    EXPECT_EQ(finish(), 0);
    QFile file(QString::fromStdString(temp().config() + "/velmora/TEST_PLATFORM_AFX.INI"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Two of the four places are filled, so File3 and File4 are not written, and a preview count
    // of zero leaves no [Settings] section behind.
    EXPECT_EQ(file.readAll().toStdString(), "[Recent File List]\r\nFile1=C:\\B.TST\r\nFile2=C:\\A.TST\r\n");
}

TEST_F(WinAppTest, TheExitStepWritesANonzeroPreviewSetting) {
    writeProfile("TEST_PLATFORM_AFX.INI", "[Settings]\r\nPreviewPages=3\r\n");
    start<CTestApp>();
    EXPECT_EQ(testApp()->PreviewPages(), 3u);
    // PreviewPages gives a reference, so this changes the application's own setting. A value other
    // than the loaded 3 is needed to tell a fresh write from the old text left in place.
    testApp()->PreviewPages() = 2;
    EXPECT_EQ(finish(), 0);
    QFile file(QString::fromStdString(temp().config() + "/velmora/TEST_PLATFORM_AFX.INI"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[Settings]\r\nPreviewPages=2\r\n");
}

TEST_F(WinAppTest, AQuitPostedBeforeTheLoopEndsItAtOnce) {
    start<CQuittingApp>();
    ASSERT_NE(mainWindow(), nullptr);
    // The return value is the code given to PostQuitMessage. The window outlives the loop here,
    // and finish has to clear it away.
    EXPECT_EQ(app()->Run(), 5);
    EXPECT_TRUE(IsWindow(mainWindow())) << "the loop ended without touching the window";
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, WithoutAMainWindowTheLoopEndsAtOnce) {
    start<CEmptyApp>();
    EXPECT_EQ(mainWindow(), nullptr);
    // With no window to close, nothing would ever post a quit, so Run must return by itself
    // instead of waiting for a message.
    EXPECT_EQ(app()->Run(), 0);
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, TheExitCommandClosesTheMainWindowAndTheLoopEnds) {
    start<CTestApp>();
    app()->OnAppExit();
    // The window is already gone before Run is called, so the command closes it directly and the
    // loop only finds the end of the run.
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(app()->Run(), 0);
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, ASecondCopyKnowsOfTheFirst) {
    // Must come before start, which is when the application learns of an earlier instance.
    startAsSecondCopy();
    start<CEmptyApp>("C:\\LIST.TST", SW_SHOWMAXIMIZED);
    EXPECT_NE(app()->m_hPrevInstance, nullptr);
    EXPECT_EQ(std::string(app()->m_lpCmdLine), "C:\\LIST.TST");
    EXPECT_EQ(app()->m_nCmdShow, SW_SHOWMAXIMIZED);
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinAppTest, TheLaunchShowStateIsForTheFirstShowingOnly) {
    start<CTestApp>("", SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(IsIconic(mainWindow()));
    // The first showing uses up the launch state and leaves -1, so a later showing can't minimize
    // the window again.
    EXPECT_EQ(app()->m_nCmdShow, -1);
    EXPECT_EQ(finish(), 0);
}

TEST(CurrentApp, AnApplicationIsCurrentWhileItLives) {
    // Whatever was current before is only remembered, not assumed to be null; the test asks that
    // it be put back.
    CWinApp* before = AfxGetApp();
    {
        CWinApp outer;
        EXPECT_EQ(AfxGetApp(), &outer);
        {
            // Applications nest like a stack: the constructor makes the new one current and the
            // destructor brings back the one before it, so they must end in reverse order.
            CWinApp inner;
            EXPECT_EQ(AfxGetApp(), &inner);
        }
        EXPECT_EQ(AfxGetApp(), &outer);
    }
    EXPECT_EQ(AfxGetApp(), before);
}

}  // namespace
