/*
 * Sets or unsets the XDG variables, asks for the configuration, cache and runtime folders, and
 * checks both the returned path and the folder on disk. The variables belong to the whole process,
 * so each test changes them before its first lookup, with a TempHost supplying the root and home
 * folders that the expected paths start from.
 */
#include "platform/win/kernel/host_dirs.h"

#include "tests/support/temp_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat st;
    // A failed stat gives 0, which can't equal the expected 0700. The mask keeps the set-id and
    // sticky bits, so a stray one fails the comparison too.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(HostDirs, FollowTheXdgVariablesAndCreateTheFolders) {
    test::TempHost host;
    setenv("XDG_CONFIG_HOME", (host.root() + "/cfg/deep").c_str(), 1);
    setenv("XDG_CACHE_HOME", (host.root() + "/cch").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (host.root() + "/run").c_str(), 1);
    EXPECT_EQ(host::windowsDirectory(), host.root() + "/cfg/deep/velmora");
    EXPECT_EQ(host::cacheDirectory(), host.root() + "/cch/velmora");
    EXPECT_EQ(host::runtimeDirectory(), host.root() + "/run");
    EXPECT_TRUE(fs::is_directory(host.root() + "/cfg/deep/velmora"));
    EXPECT_TRUE(fs::is_directory(host.root() + "/cch/velmora"));
    EXPECT_EQ(modeOf(host.root() + "/run"), 0700u);
}

TEST(HostDirs, FallBackToTheHomeFolderWhenUnsetOrRelative) {
    test::TempHost host;
    unsetenv("XDG_CONFIG_HOME");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(host::windowsDirectory(), host.home() + "/.config/velmora");
    EXPECT_EQ(host::cacheDirectory(), host.home() + "/.cache/velmora");
    EXPECT_TRUE(fs::is_directory(host.home() + "/.config/velmora"));
    // The relative value must not leave a folder below the current directory either.
    EXPECT_FALSE(fs::exists("relative/cache"));
    EXPECT_EQ(host::homeDirectory(), host.home());
}

TEST(HostDirs, ReadTheEnvironmentAtEachCall) {
    test::TempHost host;
    setenv("XDG_CONFIG_HOME", (host.root() + "/one").c_str(), 1);
    EXPECT_EQ(host::windowsDirectory(), host.root() + "/one/velmora");
    setenv("XDG_CONFIG_HOME", (host.root() + "/two").c_str(), 1);
    EXPECT_EQ(host::windowsDirectory(), host.root() + "/two/velmora");
}

TEST(HostDirs, RuntimeFallbackIsAPrivateFolderOfTheUser) {
    test::TempHost host;
    unsetenv("XDG_RUNTIME_DIR");
    std::string expected = "/tmp/velmora-" + std::to_string(getuid());
    // This path lies outside the TempHost and may belong to a live session, so a folder found here
    // is neither checked for its mode nor removed.
    bool existed = fs::exists(expected);
    EXPECT_EQ(host::runtimeDirectory(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    if (!existed) {
        EXPECT_EQ(modeOf(expected), 0700u);
        rmdir(expected.c_str());
    }
}

}  // namespace
