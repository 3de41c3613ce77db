/*
 * Drives the DOS view of the host file system: drive letters, a current directory for each drive,
 * and paths translated in both directions. Drives are symbolic links in a dosdevices folder, and
 * the fixture gives a home folder that becomes C when no such folder exists yet. The map and the
 * directories are kept between calls and built on first use, so a test that prepares its own links
 * does so before its first kernel call, or calls resetDosState afterwards. The later tests cover
 * calls that parse path text or name the running program.
 */
#include "platform/win/kernel/dos.h"

#include "platform/win/text/sjis_literal.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Meant for UTF-8 host paths, where the byte of a slash does not occur inside another character.
std::string backslashed(std::string path) {
    for (auto& c : path) c = c == '/' ? '\\' : c;
    return path;
}

// With a null buffer _getcwd allocates the result, which the caller must free. A failure becomes a
// readable text, because a std::string cannot be built from a null pointer.
std::string cwd() {
    std::unique_ptr<char, void (*)(void*)> buf(_getcwd(nullptr, 0), std::free);
    return buf ? buf.get() : "<null>";
}

// A home folder (drive C) with a few folders and files, some with Shift-JIS names:
// 表 (95 5C) and ソ (83 5C) end in the byte of the backslash.
class Dos : public ::testing::Test {
protected:
    // No drive links are made here, so tests that add none get the default C and Z.
    void SetUp() override {
        m_host.makeDir("home/Wallpaper/Spring");
        m_host.writeFile("home/Wallpaper/sea.bmp", "BM");
        m_host.makeDir("home/壁紙");
        m_host.makeDir("home/ソフト");
        m_host.writeFile("home/表.bmp", "BM");
        // Two folders that differ by case alone need a host file system that tells case apart.
        // They show which one a DOS name reaches when it fits both.
        m_host.makeDir("home/Photo");
        m_host.makeDir("home/PHOTO");
        // Code page 932 has no é, so DOS sees this folder by its short name, CA~MS3XK.
        m_host.makeDir("home/caf\xC3\xA9");
        m_host.enter(m_host.home());
    }

    // The rest is appended as it stands and has to bring its own leading slash.
    std::string home(const std::string& rest = "") const { return m_host.home() + rest; }
    std::string devices() const { return m_host.config() + "/velmora/dosdevices"; }

    test::TempHost m_host;
};

TEST_F(Dos, FirstRunCreatesDrivesCAndZ) {
    // The first kernel call of the test, and the one that sets up the links read below; the
    // fixture has not made them.
    EXPECT_EQ(kernel::mappedDrives(), (std::vector<char>{'C', 'Z'}));
    EXPECT_EQ(fs::read_symlink(devices() + "/c:"), fs::path(home()));
    EXPECT_EQ(fs::read_symlink(devices() + "/z:"), fs::path("/"));
}

TEST_F(Dos, AnExistingDriveMapIsTakenAsItIs) {
    // An existing folder, even one without C, counts as the user's map and stops the defaults from
    // being added.
    m_host.makeDir("config/velmora/dosdevices");
    std::string data = m_host.makeDir("data");
    fs::create_symlink(data, devices() + "/d:");
    // Read from the dosdevices folder: three steps up lead through velmora and config to the
    // temporary root, then down to data.
    fs::create_symlink("../../../data", devices() + "/F:");       // relative, upper case
    // A link without a target gives no drive, so e:\x resolves to nothing below.
    fs::create_symlink(m_host.root() + "/gone", devices() + "/e:");  // dangling
    // This name and c:: below are not one letter and a colon, so neither becomes a drive.
    fs::create_symlink(data, devices() + "/com1");
    fs::create_symlink(data, devices() + "/c::");
    EXPECT_EQ(kernel::mappedDrives(), (std::vector<char>{'D', 'F'}));
    EXPECT_FALSE(fs::exists(devices() + "/c:"));
    EXPECT_EQ(kernel::dosToHostPath("F:\\x"), m_host.root() + "/data/x");
    EXPECT_EQ(kernel::dosToHostPath("e:\\x"), std::nullopt);
    // The host working directory is on no drive: the process starts at the first one.
    EXPECT_EQ(cwd(), "D:\\");
}

TEST_F(Dos, TheProcessStartsWhereTheHostWorkingDirectoryIs) {
    struct Case {
        std::string hostDir;
        std::string expected;
    } cases[] = {
        {home(), "C:\\"},
        {home("/Wallpaper/Spring"), "C:\\Wallpaper\\Spring"},
        {home("/壁紙"), "C:\\壁紙"_sj},
        {m_host.root(), "Z:" + backslashed(m_host.root())},
        // A folder whose name code page 932 cannot hold, by its short name.
        {home("/caf\xC3\xA9"), "C:\\CA~MS3XK"},
    };
    for (const auto& c : cases) {
        m_host.enter(c.hostDir);
        // Has to follow enter(): the starting directory is worked out from the host's working
        // directory when the state is built anew.
        kernel::resetDosState();
        EXPECT_EQ(cwd(), c.expected) << c.hostDir;
        // Drives count from A as 1, so C is 3 and Z is 26.
        EXPECT_EQ(_getdrive(), c.expected[0] - 'A' + 1) << c.hostDir;
    }
}

TEST_F(Dos, GetcwdNeedsRoomForTheWholePath) {
    ASSERT_EQ(_chdir("\\Wallpaper"), 0);
    // C:\Wallpaper has 12 characters and needs a 13th byte for the terminator. The same buffer
    // with a stated size of 12 is therefore refused, not filled with a shortened path.
    char buf[13];
    EXPECT_EQ(_getcwd(buf, sizeof buf), buf);
    EXPECT_STREQ(buf, "C:\\Wallpaper");
    EXPECT_EQ(_getcwd(buf, 12), nullptr);
    // With a null buffer the size is the least to allocate, and the result is the caller's to
    // free.
    std::unique_ptr<char, void (*)(void*)> grown(_getcwd(nullptr, 100), std::free);
    EXPECT_STREQ(grown.get(), "C:\\Wallpaper");
}

TEST_F(Dos, ChdirFollowsDosRules) {
    struct Step {
        std::string path;
        int result;
        // The steps build on each other, so a step moved or removed changes what the later ones
        // start from. A failed step leaves the directory as it was: ..\..\.. from
        // C:\Wallpaper\Spring passes the root at its third part and does not stop halfway. A
        // successful one shows the folder's own spelling, so spring becomes Spring.
        std::string after;
    } steps[] = {
        {"Wallpaper", 0, "C:\\Wallpaper"},
        {"spring", 0, "C:\\Wallpaper\\Spring"},
        {"..", 0, "C:\\Wallpaper"},
        {"..", 0, "C:\\"},
        {"..", -1, "C:\\"},
        {"WALLPAPER\\SPRING\\", 0, "C:\\Wallpaper\\Spring"},
        {"..\\..\\..", -1, "C:\\Wallpaper\\Spring"},
        {"\\", 0, "C:\\"},
        {"missing", -1, "C:\\"},
        {"Wallpaper\\sea.bmp", -1, "C:\\"},
        {"c:\\wallpaper", 0, "C:\\Wallpaper"},
        {".", 0, "C:\\Wallpaper"},
        {"/Wallpaper/Spring/../Spring", 0, "C:\\Wallpaper\\Spring"},
        {"", -1, "C:\\Wallpaper\\Spring"},
        {"C:", 0, "C:\\Wallpaper\\Spring"},
        {"C:..", 0, "C:\\Wallpaper"},
        {"Q:\\", -1, "C:\\Wallpaper"},
        {"\\壁紙"_sj, 0, "C:\\壁紙"_sj},
        {"\\ソフト\\."_sj, 0, "C:\\ソフト"_sj},
        {"\\表.bmp"_sj, -1, "C:\\ソフト"_sj},
        // Exact spelling wins; otherwise the first match in byte order ("PHOTO").
        {"\\Photo", 0, "C:\\Photo"},
        {"\\photo", 0, "C:\\PHOTO"},
        {"\\caf?", -1, "C:\\PHOTO"},
        {"\\ca~ms3xk", 0, "C:\\CA~MS3XK"},
        {"..\\CA~MS3XX", -1, "C:\\CA~MS3XK"},
    };
    ASSERT_EQ(cwd(), "C:\\");
    for (const auto& s : steps) {
        EXPECT_EQ(_chdir(s.path.c_str()), s.result) << s.path;
        EXPECT_EQ(cwd(), s.after) << s.path;
    }
    // A null path fails like an empty one.
    EXPECT_EQ(_chdir(nullptr), -1);
}

TEST_F(Dos, EachDriveKeepsItsOwnDirectory) {
    ASSERT_EQ(_chdir("\\Wallpaper"), 0);
    // A drive prefix changes that drive's directory, not the current drive.
    std::string zDir = "z:" + m_host.root();
    // Z is the host's root, so its directory is now the temporary root, while C stays current.
    ASSERT_EQ(_chdir(zDir.c_str()), 0);
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(cwd(), "C:\\Wallpaper");
    // 26 is Z. The bare name home then starts from Z's directory and finds the same folder that C
    // has as its root.
    ASSERT_EQ(_chdrive(26), 0);
    EXPECT_EQ(kernel::dosToHostPath("home"), home());
    // Moves Z up one folder; C's directory must come through unchanged, as the check after the
    // switch back shows.
    ASSERT_EQ(_chdir(".."), 0);
    ASSERT_EQ(_chdrive(3), 0);
    EXPECT_EQ(cwd(), "C:\\Wallpaper");
    EXPECT_EQ(kernel::dosToHostPath("sea.bmp"), home("/Wallpaper/sea.bmp"));
}

TEST_F(Dos, ChdriveTakesMappedDrivesOnly) {
    struct Case {
        int drive;
        int result;
        // The rows run in order, and a refused change keeps the last good drive, 3. Of the refused
        // numbers, 0, 27 and -1 are no letter at all, while 4 (D) and 1 (A) are letters without a
        // link.
        int after;
    } cases[] = {{26, 0, 26}, {3, 0, 3}, {0, -1, 3}, {27, -1, 3}, {-1, -1, 3}, {4, -1, 3}, {1, -1, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(_chdrive(c.drive), c.result) << c.drive;
        EXPECT_EQ(_getdrive(), c.after) << c.drive;
    }
}

TEST_F(Dos, DriveLetterPathsResolveWithoutCase) {
    ASSERT_EQ(_chdir("\\Wallpaper"), 0);
    struct Case {
        std::string dos;
        // No value means the path leads nowhere. Every folder on the way must exist, but the last
        // part may be new and then keeps the caller's spelling: C:\WALLPAPER\NEW.BMP gives
        // Wallpaper/NEW.BMP. A bare C: stands for that drive's current directory, here Wallpaper.
        std::optional<std::string> host;
    } cases[] = {
        {"C:\\WALLPAPER\\SEA.BMP", home("/Wallpaper/sea.bmp")},
        {"c:/wallpaper/spring", home("/Wallpaper/Spring")},
        {"C:\\Wallpaper\\new.bmp", home("/Wallpaper/new.bmp")},
        {"C:\\WALLPAPER\\NEW.BMP", home("/Wallpaper/NEW.BMP")},
        {"C:\\", home()},
        {"C:", home("/Wallpaper")},
        {"sea.bmp", home("/Wallpaper/sea.bmp")},
        {"..\\表.BMP"_sj, home("/表.bmp")},
        {"C:\\ソフト\\新規.vm"_sj, home("/ソフト/新規.vm")},
        {"C:\\PHOTO\\x", home("/PHOTO/x")},
        {"C:\\Photo\\x", home("/Photo/x")},
        {"C:\\pHoTo\\x", home("/PHOTO/x")},
        {"Z:\\", "/"},
        {"C:\\NOPE\\x.bmp", std::nullopt},
        {"C:\\Wallpaper\\sea.bmp\\x", std::nullopt},
        {"Q:\\x", std::nullopt},
        {"C:\\..\\x", std::nullopt},
        {"1:\\x", std::nullopt},
        {"C:\\\x80", std::nullopt},
        {"C:\\CA~MS3XK\\new.vm", home("/caf\xC3\xA9/new.vm")},
        {"c:\\ca~ms3xk", home("/caf\xC3\xA9")},
        // The short name of nothing there is a name like any other.
        {"C:\\CA~MS3XX", home("/CA~MS3XX")},
        {"C:\\CA~MS3XX\\new.vm", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(kernel::dosToHostPath(c.dos), c.host) << c.dos;
}

TEST_F(Dos, HostPathsMapBackThroughTheLongestDrive) {
    std::string root = m_host.root();
    std::string rootDos = backslashed(root);
    // Reached through this link, Wallpaper comes back as C:\Wallpaper: links are resolved before a
    // drive is chosen.
    fs::create_symlink(home(), root + "/link-to-home");
    // Begins with the letters of home but lies beside it. Drives must match by whole folder names,
    // or this would come out on C.
    m_host.makeDir("homework");
    struct Case {
        std::string host;
        // C and Z both hold everything under home, and the deeper one, C, is taken. The path need
        // not exist as long as DOS can write its names, as with missing/new.vm; a relative path
        // starts from the host's working directory.
        std::optional<std::string> dos;
    } cases[] = {
        {home("/Wallpaper/sea.bmp"), "C:\\Wallpaper\\sea.bmp"},
        {home(), "C:\\"},
        {home("/"), "C:\\"},
        {home("/Wallpaper/../壁紙/新しい.vm"), "C:\\壁紙\\新しい.vm"_sj},
        {home("/missing/new.vm"), "C:\\missing\\new.vm"},
        {"/", "Z:\\"},
        {root + "/homework", "Z:" + rootDos + "\\homework"},
        {root + "/link-to-home/Wallpaper", "C:\\Wallpaper"},
        {"Wallpaper/Spring", "C:\\Wallpaper\\Spring"},
        {home("/caf\xC3\xA9"), "C:\\CA~MS3XK"},
        {home("/caf\xC3\xA9/new.vm"), "C:\\CA~MS3XK\\new.vm"},
        // A name DOS cannot name has a short name only where it exists: a backslash would
        // read as a separator, and é is not in the code page.
        {home("/back\\slash.bmp"), std::nullopt},
        {home("/caf\xC3\xA9/nouveau-\xC3\xA9t\xC3\xA9.vm"), std::nullopt},
        {home("/caf\xC3\xA9-missing/new.vm"), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(kernel::hostToDosPath(c.host), c.dos) << c.host;
}

TEST_F(Dos, WithoutDrivesNothingResolves) {
    // An empty drive folder is still an existing map, so no defaults are added and no drive is
    // left.
    m_host.makeDir("config/velmora/dosdevices");
    EXPECT_TRUE(kernel::mappedDrives().empty());
    EXPECT_EQ(kernel::hostToDosPath(home()), std::nullopt);
    EXPECT_EQ(kernel::dosToHostPath("C:\\"), std::nullopt);
    EXPECT_EQ(_chdir("\\"), -1);
    EXPECT_EQ(_chdrive(3), -1);
    EXPECT_EQ(cwd(), "C:\\");
}

TEST_F(Dos, OpenFileParsesIntoAnAbsolutePath) {
    ASSERT_EQ(_chdir("\\Wallpaper"), 0);
    struct Case {
        std::string path;
        // Parsing works on the text alone: d: is not mapped and C:\x does not exist, yet both give
        // a path. A given drive letter keeps its case (c:\a\..\b.vm becomes c:\b.vm), while a path
        // without one gets the current drive in upper case.
        std::optional<std::string> parsed;
    } cases[] = {
        {"sea.bmp", "C:\\Wallpaper\\sea.bmp"},
        {"..\\x\\.\\y.vm", "C:\\x\\y.vm"},
        {"c:\\a\\..\\b.vm", "c:\\b.vm"},
        {"d:x.vm", "d:\\x.vm"},
        {"\\top.vm", "C:\\top.vm"},
        {"a/b", "C:\\Wallpaper\\a\\b"},
        {"表\\ソ"_sj, "C:\\Wallpaper\\表\\ソ"_sj},
        {"..\\..\\x", std::nullopt},
        {"", std::nullopt},
        {"1:\\x", std::nullopt},
        {"\\" + std::string(300, 'a'), std::nullopt},
    };
    for (const auto& c : cases) {
        OFSTRUCT of;
        std::memset(&of, 0, sizeof of);
        int r = OpenFile(c.path.c_str(), &of, OF_PARSE);
        if (c.parsed) {
            EXPECT_EQ(r, 0) << c.path;
            EXPECT_EQ(std::string(of.szPathName), *c.parsed) << c.path;
            EXPECT_EQ(of.nErrCode, 0) << c.path;
        } else {
            EXPECT_EQ(r, HFILE_ERROR) << c.path;
            // A refusal shows in two places, the return value and the structure's error code.
            EXPECT_NE(of.nErrCode, 0) << c.path;
        }
    }
    OFSTRUCT of;
    // sea.bmp is there in the current directory, but a call without OF_PARSE gives an error all
    // the same.
    EXPECT_EQ(OpenFile("sea.bmp", &of, OF_READ), HFILE_ERROR);
}

TEST_F(Dos, SplitpathKeepsDoubleByteNamesWhole) {
    struct Case {
        std::string path;
        // The four parts joined give the path again, as the folder keeps its last separator and
        // the extension its dot. The last dot of the name decides, so z.tar.gz splits into z.tar
        // and .gz, and a dot in a folder's name does not count. Parts that are too long are cut to
        // 255 bytes.
        std::string drive, dir, fname, ext;
    } cases[] = {
        {"C:\\WALLPAPER\\SEA.BMP", "C:", "\\WALLPAPER\\", "SEA", ".BMP"},
        {"sea", "", "", "sea", ""},
        {"a:sunset.bmp", "a:", "", "sunset", ".bmp"},
        {"C:\\dir.x\\name", "C:", "\\dir.x\\", "name", ""},
        {"x/y/z.tar.gz", "", "x/y/", "z.tar", ".gz"},
        {".profile", "", "", "", ".profile"},
        {"C:\\", "C:", "\\", "", ""},
        {"C:\\表.bmp"_sj, "C:", "\\", "表"_sj, ".bmp"},
        {"ソ\\表"_sj, "", "ソ\\"_sj, "表"_sj, ""},
        {"\\壁紙\\ソ"_sj, "", "\\壁紙\\"_sj, "ソ"_sj, ""},
        {"", "", "", "", ""},
        {std::string(300, 'n') + "." + std::string(300, 'e'), "", "", std::string(255, 'n'),
         "." + std::string(254, 'e')},
    };
    for (const auto& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path.c_str(), drive, dir, fname, ext);
        EXPECT_EQ(std::string(drive), c.drive) << c.path;
        EXPECT_EQ(std::string(dir), c.dir) << c.path;
        EXPECT_EQ(std::string(fname), c.fname) << c.path;
        EXPECT_EQ(std::string(ext), c.ext) << c.path;
    }
    char fname[_MAX_FNAME];
    // A null pointer leaves that part out.
    _splitpath("C:\\A\\B.C", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, "B");
}

TEST_F(Dos, GetFileTitleIsTheNameWithItsExtension) {
    struct Case {
        std::string path;
        // 0 is success, a negative value means the path ends without a name, and a positive one is
        // the buffer size needed. LONGNAME.BMP has 12 characters, so with its terminator it needs
        // 13, one more than the buffer has.
        short result;
        std::string title;
    } cases[] = {
        {"C:\\WALLPAPER\\SEA.BMP", 0, "SEA.BMP"},
        {"a:x", 0, "x"},
        {"C:\\BUILD\\VELMORA", 0, "VELMORA"},
        {"C:\\表"_sj, 0, "表"_sj},
        {"ソ"_sj, 0, "ソ"_sj},
        {"C:\\", -1, ""},
        {"C:\\LONGNAME.BMP", 13, ""},
    };
    for (const auto& c : cases) {
        // Starts empty, so the failing rows show that nothing was put into it.
        char buf[12] = "";
        EXPECT_EQ(GetFileTitle(c.path.c_str(), buf, sizeof buf), c.result) << c.path;
        EXPECT_EQ(std::string(buf), c.title) << c.path;
    }
}

TEST_F(Dos, GetModuleFileNameGivesTheExecutableAsAnUpperCaseExe) {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileName(nullptr, buf, sizeof buf);
    fs::path exe = fs::read_symlink("/proc/self/exe");
    std::string name = exe.filename().string();
    // The parameter is unsigned because toupper is undefined for negative values, which a plain
    // char can have.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    // The file name alone is put in upper case and given .EXE; the folders come as hostToDosPath
    // spells them.
    std::string expected = *kernel::hostToDosPath(exe.parent_path().string()) + "\\" + name + ".EXE";
    EXPECT_EQ(std::string(buf), expected);
    EXPECT_EQ(n, expected.size());
    char small[8];
    // A small buffer gets a cut text, here 7 characters and the terminator, and the count leaves
    // out the terminator.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 7u);
    EXPECT_EQ(std::string(small), expected.substr(0, 7));
}

TEST_F(Dos, ResetStartsAgainLikeANewProcess) {
    ASSERT_EQ(_chdir("\\Wallpaper\\Spring"), 0);
    ASSERT_EQ(_chdrive(26), 0);
    m_host.enter(home("/Photo"));
    // Forgets both the directory set on C and the change to Z; the start comes from the host's
    // working directory again.
    kernel::resetDosState();
    EXPECT_EQ(cwd(), "C:\\Photo");
    // The drive map is read again too.
    fs::remove(devices() + "/z:");
    kernel::resetDosState();
    EXPECT_EQ(kernel::mappedDrives(), std::vector<char>{'C'});
}

}  // namespace
