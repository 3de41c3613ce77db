// The framework's entry: the command line made from the arguments (existing host paths in
// their drive-letter form), the resources it hands over, the options answered only when
// alone on it, and SIGTERM and SIGINT closing the main window as Close does.
#include "platform/afx/winmain.h"

#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

using namespace test;
using test::MessageBoxView;

class WinMainTest : public FrameworkTest {
protected:
    // The path is relative to the home folder, which is drive C here: lists/a.vm becomes
    // C:\lists\a.vm. The parent folders are made first because ofstream creates none.
    void makeFile(const std::string& relative) const {
        std::filesystem::path path = temp().home() + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    std::string commandLine(std::vector<std::string> args) const {
        args.insert(args.begin(), "velmora");
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which is why args is a copy of the caller's
        // and the program name is inserted before this loop: a later insertion could move the
        // strings and leave argv dangling.
        for (std::string& arg : args) argv.push_back(arg.data());
        return static_cast<LPCSTR>(AfxCommandLineOf(static_cast<int>(argv.size()), argv.data()));
    }
};

struct CommandLineCase {
    std::vector<std::string> args;
    std::string cmdLine;
};

TEST_F(WinMainTest, TheArgumentsAreJoinedAndExistingPathsTakeTheirDriveLetterForm) {
    makeFile("lists/a.vm");
    makeFile("壁紙/b.vm");
    makeFile("Imágenes/SPRING.VM");
    makeFile("caf\xE9/c.vm");  // in a Latin-1 locale's encoding
    // Whether the path exists decides the form. An existing one becomes absolute with its .. steps
    // resolved, so ./lists/../lists/a.vm gives C:\lists\a.vm; a missing one stays as typed, even
    // behind ~/, and is only brought into code page 932. A path already in drive-letter form keeps
    // its case, and several arguments are joined by one space.
    const CommandLineCase cases[] = {
        {{}, ""},
        {{"lists/a.vm"}, "C:\\lists\\a.vm"},
        {{temp().home() + "/lists/a.vm"}, "C:\\lists\\a.vm"},
        {{"lists"}, "C:\\lists"},
        {{"./lists/../lists/a.vm"}, "C:\\lists\\a.vm"},
        {{"missing.vm"}, "missing.vm"},
        {{"~/lists/a.vm"}, "C:\\lists\\a.vm"},
        {{"~/missing.vm"}, "~/missing.vm"},
        {{"~lists/a.vm"}, "~lists/a.vm"},
        {{"C:\\LISTS\\A.VM"}, "C:\\LISTS\\A.VM"},
        {{"my", "list.vm"}, "my list.vm"},
        {{"壁紙/b.vm"}, "C:\\壁紙\\b.vm"_sj},
        {{"無い.vm"}, "無い.vm"_sj},
        // Names code page 932 cannot hold, by their short names.
        {{"Imágenes/SPRING.VM"}, "C:\\IM~APGR8\\SPRING.VM"},
        {{"caf\xE9/c.vm"}, "C:\\CA~P36TC\\c.vm"},
    };
    for (const CommandLineCase& c : cases) {
        EXPECT_EQ(commandLine(c.args), c.cmdLine) << (c.args.empty() ? "" : c.args.front());
    }
}

// Records what the entry handed over, then ends its run with a code of its own.
class CLaunchedApp : public CTestApp {
public:
    BOOL InitInstance() override {
        // The fields are copied before the base call, because showing the main window for the
        // first time resets m_nCmdShow to -1 and the launch value would be lost.
        cmdLine = m_lpCmdLine;
        previous = m_hPrevInstance;
        cmdShow = m_nCmdShow;
        appName = m_pszAppName;
        CTestApp::InitInstance();
        PostQuitMessage(4);
        return TRUE;
    }

    // A marker that no test passes as a command line. An empty string wouldn't do, since a start
    // without arguments has an empty command line too.
    std::string cmdLine = "<not started>";
    HINSTANCE previous = nullptr;
    int cmdShow = 0;
    std::string appName;
};

const AfxCommandOptions kOptions{"Usage: test [FILE]\n", IDC_TEST_BUTTON};

// Runs the entry on these arguments after the program's name, handing it these resources;
// its exit code.
int runEntry(std::vector<std::string> args, const ResourceSet& set = resources()) {
    args.insert(args.begin(), "velmora");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The count is taken from args, not argv, so it leaves out the closing null pointer, as the
    // arguments of main do.
    return AfxWinMain(static_cast<int>(args.size()), argv.data(), set, kOptions);
}

TEST_F(WinMainTest, TheEntryRunsTheApplicationFromItsArgumentsToItsExitCode) {
    useResources(nullptr);  // the entry hands them over
    makeFile("lists/a.vm");
    // The file named on the command line is opened during the start, so the document's way of
    // reading is set before the entry runs.
    CTestDoc::open = CTestDoc::Open::ReadsAll;
    // The application must exist before AfxWinMain is called: the entry is given no application
    // and works on the current one, which the constructor has set.
    CLaunchedApp launched;
    std::string program = "velmora";
    std::string arg = "lists/a.vm";
    char* argv[] = {program.data(), arg.data(), nullptr};
    EXPECT_EQ(AfxWinMain(2, argv, resources(), kOptions), 4);
    EXPECT_EQ(launched.appName, "テスト アプリ"_sj) << "the name from the resources handed over";
    EXPECT_EQ(launched.cmdLine, "C:\\lists\\a.vm");
    EXPECT_EQ(launched.previous, nullptr) << "no other copy runs";
    EXPECT_EQ(launched.cmdShow, SW_SHOWNORMAL);
    EXPECT_EQ(launched.m_pMainWnd, nullptr) << "the window left by the quit is gone";
}

struct OptionCase {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // what the entry printed on standard output
};

// --next ends its process when it is done; tests/app runs it as a program.
TEST_F(WinMainTest, AnOptionAloneIsAnsweredWithoutStartingTheApplication) {
    ResourceSet versioned = resources();
    // The three strings differ so that the output shows which are used: --version prints the
    // product's name and version, TESTPROG 2.03, and not the file version 9.9.
    versioned.version.strings = {{"FileVersion", "9.9"}, {"ProductName", "TESTPROG"}, {"ProductVersion", "2.03"}};
    const OptionCase cases[] = {
        {{"--help"}, 0, "Usage: test [FILE]\n"},
        {{"--version"}, 0, "TESTPROG 2.03\n"},
    };
    for (const OptionCase& c : cases) {
        // A new application for each row, so that the marker in cmdLine is fresh and a start in
        // one row can't hide in the next.
        CLaunchedApp launched;
        testing::internal::CaptureStdout();
        EXPECT_EQ(runEntry(c.args, versioned), c.exitCode) << c.args.front();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.args.front();
        EXPECT_EQ(launched.cmdLine, "<not started>") << c.args.front();
    }
}

TEST_F(WinMainTest, AnOptionWithAnythingBesideItOrSpelledOtherwiseIsAListFileName) {
    CTestDoc::open = CTestDoc::Open::ReadsAll;
    // An option counts only as the sole argument and in its exact spelling. --HELP differs in
    // case, -version lacks a dash and --nextwallpaper merely begins like an option, so all three
    // go to the application as file names. Repeating --next makes two arguments, which is no
    // longer an option alone.
    const CommandLineCase cases[] = {
        {{"--help", "me"}, "--help me"},
        {{"--next", "--next"}, "--next --next"},
        {{"x", "--version"}, "x --version"},
        {{"--HELP"}, "--HELP"},
        {{"-version"}, "-version"},
        {{"--nextwallpaper"}, "--nextwallpaper"},
    };
    for (const CommandLineCase& c : cases) {
        CLaunchedApp launched;
        // The 4 is the quit code of CLaunchedApp, which shows that the application really ran.
        EXPECT_EQ(runEntry(c.args), 4) << c.cmdLine;
        EXPECT_EQ(launched.cmdLine, c.cmdLine);
    }
}

TEST_F(WinMainTest, TerminationSignalsCloseTheMainWindowAsCloseDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        start<CTestApp>();
        // Starting the application may log lines of its own; they are dropped so that only the
        // closing is compared.
        log().clear();
        std::raise(signal);
        // The window is checked only after the queue has been pumped, as the closing is carried
        // out by the message loop and need not be finished when raise returns.
        user::pumpMessages();
        EXPECT_EQ(mainWindow(), nullptr) << signal;
        EXPECT_EQ(log(), std::vector<std::string>{"doc delete contents"}) << "the document closed with its frame";
        EXPECT_EQ(finish(), 0);
    }
}

TEST_F(WinMainTest, WhileAMessageBoxIsOpenATerminationSignalEndsTheLoopsFirst) {
    start<CTestApp>();
    // The action has to be set before AfxMessageBox, which doesn't return until the box is gone.
    // It presses no button, so it is the signal that ends the box's loop.
    expectMessageBox([](MessageBoxView&) {
        std::raise(SIGTERM);
        user::pumpMessages();
    });
    AfxMessageBox("本文"_sj);
    EXPECT_TRUE(IsWindow(mainWindow())) << "the main window waits for the end of the run";
    // The box's loop has met the quit request first, so the request must be passed on for Run to
    // end as well; otherwise Run would wait with the main window still open.
    EXPECT_EQ(app()->Run(), 0) << "the quit request is there for the main loop";
    EXPECT_EQ(finish(), 0);
}

TEST_F(WinMainTest, AfterTheRunTerminationSignalsDoNothing) {
    start<CTestApp>();
    EXPECT_EQ(finish(), 0);
    // By default SIGTERM ends the process. That the test goes on from here shows the signal still
    // doesn't have its default effect once the run is over.
    std::raise(SIGTERM);
    user::pumpMessages();
    MSG msg;
    // No window and a range of 0 to 0 let every message through, WM_QUIT included, so a false
    // result means that no quit was left behind either.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "nothing was asked of any loop";
}

}  // namespace
