/*
 * Checks that a second running copy of the program is noticed through a lock on a file, whatever
 * stands in that file's place. otherInstanceRunning both asks and acts: when it answers false, the
 * calling process holds the lock from then on. Two processes are needed to see this, so a forked
 * child usually takes the lock first and the test process then asks under the same name. The
 * temporary host is built before the child, which therefore starts with the same environment.
 */
#include "platform/win/kernel/instance_lock.h"

#include "tests/support/temp_host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Another copy of the program: a child process that takes the lock, reports through a
// pipe, and then holds the lock until the test lets it go (or kills it).
class OtherCopy {
public:
    // The child reports one byte, 'y' when it took the lock and 'n' when it did not, and the
    // constructor waits for it, so a test may ask about the lock at once. If a pipe or the fork
    // fails, tookLock() stays false.
    explicit OtherCopy(const std::string& exeName, const std::function<void()>& setUp = {}) {
        int report[2];
        int release[2];
        if (pipe(report) != 0 || pipe(release) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(report[0]);
            // The child must drop its own copy of the write end, or its read below would never see
            // end of file when the parent closes the other copy.
            close(release[1]);
            // Runs after the fork, so environment changes stay in the child.
            if (setUp) setUp();
            char took = kernel::otherInstanceRunning(exeName) ? 'n' : 'y';
            if (write(report[1], &took, 1) != 1) _exit(2);
            char ignored;
            // Blocks until the parent closes its end, when read returns 0. A negative result, such
            // as from an interrupted call, is tried again.
            while (read(release[0], &ignored, 1) < 0) {
            }
            // _exit skips exit handlers and destructors, so the child does not tear down the
            // temporary host it was forked with.
            _exit(0);
        }
        // With this end closed, a child that dies before reporting gives end of file instead of a
        // read that never returns.
        close(report[1]);
        close(release[0]);
        m_release = release[1];
        char took = 0;
        m_tookLock = read(report[0], &took, 1) == 1 && took == 'y';
        close(report[0]);
    }
    ~OtherCopy() { end(); }

    bool tookLock() const { return m_tookLock; }

    // Lets the child exit normally, or kills it, and waits until it is gone.
    void end(bool kill = false) {
        // Lets the destructor run after a test has already called end() itself.
        if (m_pid <= 0) return;
        if (kill) ::kill(m_pid, SIGKILL);
        // Must come before waitpid: a child that was not killed leaves its loop only on the end of
        // file this causes.
        close(m_release);
        int status;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_tookLock = false;
};

TEST(InstanceLock, AnotherCopyHoldingTheLockIsSeen) {
    test::TempHost host;
    OtherCopy other("velmora");
    ASSERT_TRUE(other.tookLock());
    EXPECT_TRUE(kernel::otherInstanceRunning("velmora"));
    EXPECT_TRUE(std::filesystem::exists(host.runtime() + "/velmora.lock"));
    // Another executable name is another program.
    EXPECT_FALSE(kernel::otherInstanceRunning("wallrot"));
}

TEST(InstanceLock, TheLockGoesWhenTheOtherCopyEndsHoweverItEnds) {
    for (bool kill : {false, true}) {
        test::TempHost host;
        std::string name = kill ? "killed" : "ended";
        OtherCopy other(name);
        ASSERT_TRUE(other.tookLock());
        ASSERT_TRUE(kernel::otherInstanceRunning(name));
        other.end(kill);
        // The lock file stays behind; only the lock counts.
        EXPECT_TRUE(std::filesystem::exists(host.runtime() + "/" + name + ".lock"));
        // A false answer also takes the lock for this process. The next pass uses another name, so
        // it is not affected.
        EXPECT_FALSE(kernel::otherInstanceRunning(name)) << name;
    }
}

TEST(InstanceLock, TheFirstCopyKeepsItsLock) {
    test::TempHost host;
    EXPECT_FALSE(kernel::otherInstanceRunning("first"));
    // The holder asking again must not mistake its own lock for another copy's.
    EXPECT_FALSE(kernel::otherInstanceRunning("first"));
    OtherCopy other("first");
    EXPECT_FALSE(other.tookLock());
}

TEST(InstanceLock, AnExecutablePathCountsByItsName) {
    test::TempHost host;
    OtherCopy other("/usr/local/bin/pathed");
    ASSERT_TRUE(other.tookLock());
    EXPECT_TRUE(kernel::otherInstanceRunning("pathed"));
    EXPECT_TRUE(std::filesystem::exists(host.runtime() + "/pathed.lock"));
}

TEST(InstanceLock, ALinkInPlaceOfTheLockFileIsReplacedNotFollowed) {
    test::TempHost host;
    std::string target = host.writeFile("elsewhere/precious", "keep");
    std::filesystem::create_symlink(target, host.runtime() + "/linked.lock");
    OtherCopy other("linked");
    ASSERT_TRUE(other.tookLock());
    EXPECT_TRUE(kernel::otherInstanceRunning("linked")) << "the test still works";
    EXPECT_FALSE(std::filesystem::is_symlink(host.runtime() + "/linked.lock"));
    EXPECT_EQ(host.readFile("elsewhere/precious"), "keep");
}

TEST(InstanceLock, WithTheTemporaryFolderTakenByAnotherUserTheSecondCopyIsStillSeen) {
    test::TempHost host;
    unsetenv("XDG_RUNTIME_DIR");
    std::string tmp = host.makeDir("tmp");
    setenv("TMPDIR", tmp.c_str(), 1);
    // Another local user made the fallback folder first, and holds a lock in it.
    std::string taken = tmp + "/velmora-" + std::to_string(getuid());
    std::filesystem::create_directory(taken);
    std::filesystem::permissions(taken, std::filesystem::perms::all);
    host.writeFile("tmp/velmora-" + std::to_string(getuid()) + "/velmora.lock", "");
    // A flock belongs to the open file, not to the process, so it conflicts with any other open of
    // this file, even one made by the test process.
    int foreign = open((taken + "/velmora.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(foreign, LOCK_EX | LOCK_NB), 0);
    {
        // The inner block ends the child before the foreign lock is released and TMPDIR is unset.
        OtherCopy other("velmora");
        EXPECT_TRUE(other.tookLock()) << "the first copy is not fooled into quitting";
        EXPECT_TRUE(kernel::otherInstanceRunning("velmora")) << "the second copy finds the first";
    }
    close(foreign);
    unsetenv("TMPDIR");
}

TEST(InstanceLock, AnOddFileInPlaceOfTheLockFileTurnsNoCheckOff) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"an empty folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a folder with a file in it",
         [](const std::string& path) {
             std::filesystem::create_directory(path);
             std::ofstream(path + "/kept") << "x";
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }},
    };
    for (const Case& c : cases) {
        test::TempHost host;
        c.make(host.runtime() + "/odd.lock");
        OtherCopy other("odd");
        ASSERT_TRUE(other.tookLock()) << c.name;
        EXPECT_TRUE(kernel::otherInstanceRunning("odd")) << c.name << ": the second copy finds the first";
    }
}

TEST(InstanceLock, CopiesWithDifferentRuntimeFoldersStillFindEachOther) {
    test::TempHost host;
    std::string other = host.makeDir("other-runtime");
    std::string tmp = host.makeDir("tmp");
    struct Case {
        const char* name;
        std::function<void()> setUp;  // the first copy's environment
    };
    const Case cases[] = {
        {"another runtime folder", [&] { setenv("XDG_RUNTIME_DIR", other.c_str(), 1); }},
        {"no runtime folder",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             setenv("TMPDIR", tmp.c_str(), 1);
         }},
    };
    for (const Case& c : cases) {
        // This process keeps its own runtime folder, so the two copies cannot meet through that
        // folder alone. The child ends with each pass, which frees the lock for the next case.
        OtherCopy first("velmora", c.setUp);
        ASSERT_TRUE(first.tookLock()) << c.name;
        EXPECT_TRUE(kernel::otherInstanceRunning("velmora")) << c.name;
    }
}

}  // namespace
