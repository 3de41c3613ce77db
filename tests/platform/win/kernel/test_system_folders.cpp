#include "platform/win/kernel/system_folders.h"

#include "tests/support/temp_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(HostDirs, FollowTheXdgVariablesAndCreateTheFolders) {
    test::TempHost host;
    setenv("XDG_CONFIG_HOME", (host.root() + "/cfg/deep").c_str(), 1);
    setenv("XDG_CACHE_HOME", (host.root() + "/cch").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (host.root() + "/run").c_str(), 1);
    EXPECT_EQ(kernel::windowsDirectory(), host.root() + "/cfg/deep/velmora");
    EXPECT_EQ(kernel::cacheDirectory(), host.root() + "/cch/velmora");
    EXPECT_EQ(kernel::runtimeDirectory(), host.root() + "/run");
    EXPECT_TRUE(fs::is_directory(host.root() + "/cfg/deep/velmora"));
    EXPECT_TRUE(fs::is_directory(host.root() + "/cch/velmora"));
    EXPECT_EQ(modeOf(host.root() + "/run"), 0700u);
}

TEST(HostDirs, FallBackToTheHomeFolderWhenUnsetOrRelative) {
    test::TempHost host;
    unsetenv("XDG_CONFIG_HOME");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(kernel::windowsDirectory(), host.home() + "/.config/velmora");
    EXPECT_EQ(kernel::cacheDirectory(), host.home() + "/.cache/velmora");
    EXPECT_TRUE(fs::is_directory(host.home() + "/.config/velmora"));
    EXPECT_FALSE(fs::exists("relative/cache"));
    EXPECT_EQ(kernel::homeDirectory(), host.home());
}

TEST(HostDirs, ReadTheEnvironmentAtEachCall) {
    test::TempHost host;
    setenv("XDG_CONFIG_HOME", (host.root() + "/one").c_str(), 1);
    EXPECT_EQ(kernel::windowsDirectory(), host.root() + "/one/velmora");
    setenv("XDG_CONFIG_HOME", (host.root() + "/two").c_str(), 1);
    EXPECT_EQ(kernel::windowsDirectory(), host.root() + "/two/velmora");
}

// A host without XDG_RUNTIME_DIR, whose temporary folder is one of the test's own.
class RuntimeFallback : public ::testing::Test {
protected:
    RuntimeFallback() {
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", tmp().c_str(), 1);
        fs::create_directories(tmp());
        fs::permissions(tmp(), fs::perms::all | fs::perms::sticky_bit);
    }
    ~RuntimeFallback() override { unsetenv("TMPDIR"); }
    std::string tmp() const { return host.root() + "/tmp"; }
    std::string named(const std::string& suffix = "") const {
        return tmp() + "/velmora-" + std::to_string(getuid()) + suffix;
    }
    test::TempHost host;
};

TEST_F(RuntimeFallback, IsAPrivateFolderOfTheUserInTheTemporaryFolder) {
    EXPECT_EQ(kernel::runtimeDirectory(), named());
    EXPECT_EQ(modeOf(named()), 0700u);
    EXPECT_EQ(kernel::runtimeDirectory(), named()) << "found again";
}

TEST_F(RuntimeFallback, AFolderThatIsNotTheUsersAloneIsPassedOverForTheNextName) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;  // what stands at the first name; false: cannot be made here
    };
    const Case cases[] = {
        {"another user's", [](const std::string& dir) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::owner_all);
             return chown(dir.c_str(), getuid() + 4242, getgid()) == 0;  // only root gives a folder away
         }},
        {"open to all", [](const std::string& dir) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::all);
             return true;
         }},
        {"a link to the user's own folder", [this](const std::string& dir) {
             fs::create_directory(host.root() + "/elsewhere");
             fs::permissions(host.root() + "/elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(host.root() + "/elsewhere", dir);
             return true;
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(named());
        fs::remove_all(named(".1"));
        if (!c.make(named())) continue;
        EXPECT_EQ(kernel::runtimeDirectory(), named(".1")) << c.name;
        EXPECT_EQ(modeOf(named(".1")), 0700u) << c.name;
        EXPECT_EQ(kernel::runtimeDirectory(), named(".1")) << c.name << ": found again";
    }
}

}  // namespace
