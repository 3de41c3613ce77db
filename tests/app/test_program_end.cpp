// The program itself, run as a person starts it: an ending signal that is already there when
// the program is loaded (a launcher that held it back, or a signal in the very first moment)
// still ends the run through its exit step, which records the list opened at start-up; with
// no display at all it runs so only when the picture-file desktop was asked for.
#include "tests/app/velmora_fixture.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the program on a list with the signal pending from its first instruction on; the
// wait status, or -1 when it did not end within 60 s (it is killed then).
int runWithSignalPending(int signal, const std::string& list) {
    const char* exe = std::getenv("VELMORA_EXECUTABLE");
    if (exe == nullptr) return -2;
    pid_t child = ::fork();
    if (child == 0) {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, nullptr);
        ::raise(signal);
        ::execl(exe, exe, list.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd ended{pidfd, POLLIN, 0};
    if (pidfd >= 0 && ::poll(&ended, 1, 60000) != 1) {
        ::kill(child, SIGKILL);
        status = -1;
    }
    if (pidfd >= 0) ::close(pidfd);
    int waited = 0;
    ::waitpid(child, &waited, 0);
    return status == -1 ? -1 : waited;
}

TEST(ProgramEnd, AnEndingSignalThereFromTheFirstMomentEndsTheRunThroughItsExit) {
    ASSERT_NE(std::getenv("VELMORA_EXECUTABLE"), nullptr) << "the build names the program";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        test::TempHost host;
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        host.writeFile("home/A.VM", test::listFile({"C:\\WALL\\sea.bmp"}, "\\WALL", 'C', 0));
        int status = runWithSignalPending(signal, host.home() + "/A.VM");
        ASSERT_NE(status, -1) << "signal " << signal << ": the program did not end";
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << " ended the program on the spot";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << signal;
        EXPECT_EQ(host.readFile("config/velmora/VELMORA.INI"), "[Recent File List]\r\nFile1=C:\\A.VM\r\n") << signal;
    }
}

// Files the start reads that are pipes nobody writes, or links to a device without end, hold
// nothing up: the signal still ends the run through its exit step.
TEST(ProgramEnd, OddFilesAtStartHoldNothingUpBeforeTheEndingSignal) {
    ASSERT_NE(std::getenv("VELMORA_EXECUTABLE"), nullptr) << "the build names the program";
    test::TempHost host;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    host.writeFile("home/A.VM", test::listFile({"C:\\WALL\\sea.bmp"}, "\\WALL", 'C', 0));
    host.makeDir("config/velmora");
    host.makeDir("state/velmora");
    ASSERT_EQ(::mkfifo((host.config() + "/velmora/VELMORA.INI").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (host.config() + "/velmora/WIN.INI").c_str()), 0);
    ASSERT_EQ(::mkfifo((host.state() + "/velmora/save-0123456789abcdef").c_str(), 0600), 0);
    int status = runWithSignalPending(SIGTERM, host.home() + "/A.VM");
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ProgramEnd, WithNoDisplayAndThePictureFileDesktopAskedForTheProgramRuns) {
    ASSERT_NE(std::getenv("VELMORA_EXECUTABLE"), nullptr) << "the build names the program";
    test::TempHost host;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("VELMORA_DESKTOP", "picture-file", 1);
    host.writeFile("home/A.VM", test::listFile({"C:\\WALL\\sea.bmp"}, "\\WALL", 'C', 0));
    const int status = runWithSignalPending(SIGTERM, host.home() + "/A.VM");
    ::unsetenv("VELMORA_DESKTOP");
    if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_EQ(host.readFile("config/velmora/VELMORA.INI"), "[Recent File List]\r\nFile1=C:\\A.VM\r\n")
        << "it started, opened the list and ended through its exit step";
}

}  // namespace
