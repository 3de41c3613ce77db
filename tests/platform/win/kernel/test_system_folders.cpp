/*
 * Checks where the program keeps its settings, cache, state and runtime files, and that the
 * folders exist with the right permissions once asked for. Each test sets or unsets the XDG
 * variables and TMPDIR first and then asks, because the answers follow the environment at the time
 * of the call. The private folders get the closest look: unsuitable things are put at the expected
 * path, and the call must then settle on another name, and on the same one when asked again.
 */
#include "platform/win/kernel/system_folders.h"

#include "tests/support/temp_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Follows links and keeps the permission bits together with the set-id and sticky bits. A path
// that cannot be examined gives 0, so a comparison with 0700 fails for a missing folder too.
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
    // The runtime folder is used as the variable names it, with no velmora folder inside, unlike
    // the two above.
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
    // A relative value must be ignored, not resolved: it would put the cache below whatever folder
    // the program was started in.
    EXPECT_FALSE(fs::exists("relative/cache"));
    EXPECT_EQ(kernel::homeDirectory(), host.home());
}

TEST(HostDirs, ReadTheEnvironmentAtEachCall) {
    test::TempHost host;
    setenv("XDG_CONFIG_HOME", (host.root() + "/one").c_str(), 1);
    EXPECT_EQ(kernel::windowsDirectory(), host.root() + "/one/velmora");
    // A result remembered from the first call would still name the first folder here.
    setenv("XDG_CONFIG_HOME", (host.root() + "/two").c_str(), 1);
    EXPECT_EQ(kernel::windowsDirectory(), host.root() + "/two/velmora");
}

// A host without XDG_RUNTIME_DIR, whose temporary folder is one of the test's own.
class RuntimeFallback : public ::testing::Test {
protected:
    // host is already constructed when this body runs, so tmp() can use its root.
    RuntimeFallback() {
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", tmp().c_str(), 1);
        fs::create_directories(tmp());
        // The sticky bit with access for all is the usual mode of a shared temporary folder, where
        // any user may create names but not remove those of others.
        fs::permissions(tmp(), fs::perms::all | fs::perms::sticky_bit);
    }
    ~RuntimeFallback() override { unsetenv("TMPDIR"); }
    std::string tmp() const { return host.root() + "/tmp"; }
    // With user id 1000 this gives velmora-1000 for the first choice and, with the suffix ".1",
    // velmora-1000.1 for the next.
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
             // Private by its mode, so the owner is the one thing that can rule the folder out.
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
             // The target would pass on its own, being the user's and 0700, so the link is the
             // only reason to pass it over.
             fs::permissions(host.root() + "/elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(host.root() + "/elsewhere", dir);
             return true;
         }},
    };
    for (const Case& c : cases) {
        // Clears both names, so that a folder found at ".1" was made in this pass. For a link,
        // remove_all takes away the link and not its target.
        fs::remove_all(named());
        fs::remove_all(named(".1"));
        if (!c.make(named())) continue;
        EXPECT_EQ(kernel::runtimeDirectory(), named(".1")) << c.name;
        EXPECT_EQ(modeOf(named(".1")), 0700u) << c.name;
        // The second call must accept the folder the first one made, not move on to a further
        // name.
        EXPECT_EQ(kernel::runtimeDirectory(), named(".1")) << c.name << ": found again";
    }
}

// The state folder holds what in-place saves write back into the user's files: only a
// folder that is the user's alone serves.
TEST(HostDirs, TheStateFolderIsTheUsersAloneOrAPrivateOneBesideIt) {
    // Unlike the runtime fallback, which passes over a folder open to all, the state folder is
    // kept if it belongs to the user and its mode is tightened to 0700. used tells which of the
    // two paths is expected.
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;  // what stands at velmora; false: cannot be made here
        bool used;                                      // the folder serves, as it stands (made 0700)
    };
    const Case cases[] = {
        {"missing", [](const std::string&) { return true; }, true},
        {"the user's, open to others", [](const std::string& dir) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::all);
             return true;
         }, true},
        {"another user's, open to all", [](const std::string& dir) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::all);
             return chown(dir.c_str(), getuid() + 4242, getgid()) == 0;  // only root gives a folder away
         }, false},
        {"a link to a folder of the user's", [](const std::string& dir) {
             fs::create_directory(dir + ".real");
             fs::permissions(dir + ".real", fs::perms::owner_all);
             fs::create_directory_symlink(dir + ".real", dir);
             return true;
         }, false},
        {"a file", [](const std::string& dir) {
             // The stream converts to true only if the file was opened and the write succeeded.
             return static_cast<bool>(std::ofstream(dir) << "x");
         }, false},
    };
    for (const Case& c : cases) {
        test::TempHost host;
        const std::string dir = host.state() + "/velmora";
        const std::string fallback = host.state() + "/velmora-" + std::to_string(getuid());
        if (!c.make(dir)) continue;
        std::string state = kernel::stateDirectory();
        EXPECT_EQ(state, c.used ? dir : fallback) << c.name;
        EXPECT_EQ(modeOf(state), 0700u) << c.name;
        // Needed besides the mode check, because modeOf follows links and would report the
        // target's 0700.
        EXPECT_FALSE(fs::is_symlink(state)) << c.name;
        EXPECT_EQ(kernel::stateDirectory(), state) << c.name << ": found again";
    }
}

TEST(HostDirs, TheStateFolderFollowsItsVariableOrTheHomeFolder) {
    test::TempHost host;
    unsetenv("XDG_STATE_HOME");
    // With the variable unset, the path starts from the home folder.
    EXPECT_EQ(kernel::stateDirectory(), host.home() + "/.local/state/velmora");
    setenv("XDG_STATE_HOME", (host.root() + "/st").c_str(), 1);
    EXPECT_EQ(kernel::stateDirectory(), host.root() + "/st/velmora");
    EXPECT_EQ(modeOf(host.root() + "/st/velmora"), 0700u);
}

}  // namespace
