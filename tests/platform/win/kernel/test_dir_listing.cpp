/*
 * Compares what DirListEntries lists for a pattern and a set of DDL_ flags with real folders in a
 * temporary host tree. The fixture fills one folder below drive C's root and starts the process at
 * that root; each test then moves with _chdir, because a listing takes its folder from the DOS
 * current directory. Names that code page 932 or DOS cannot hold are expected by short names, and
 * one test follows such names back to the host files. The wildcard matcher is also tested alone,
 * without the fixture.
 */
#include "platform/win/kernel/dir_listing.h"

#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::string>;

// Takes a copy, so the caller's list keeps its order. Two sorted lists compare equal whatever
// order the folder was read in, yet a missing or doubled entry still shows.
Entries sorted(Entries e) {
    std::sort(e.begin(), e.end());
    return e;
}

// Drive C's root holds one folder, Pics, with files and folders of every kind.
class DirListing : public ::testing::Test {
protected:
    // Host names are UTF-8, while the tests expect code page 932 text, so 表.bmp is written in one
    // encoding and looked for in the other. café.bmp has a letter outside the code page and
    // back\slash.bmp a byte that DOS reads as a separator; both need short names.
    void SetUp() override {
        for (const char* name : {"sea.bmp", "SUNSET.BMP", "Moon.Bmp", "notes.txt", ".hidden.bmp", "表.bmp",
                                 "caf\xC3\xA9.bmp", "back\\slash.bmp", "a.b.bmp", "x.bmpx"}) {
            m_host.writeFile(std::string("home/Pics/") + name, "BM");
        }
        std::string readOnly = m_host.writeFile("home/Pics/readonly.bmp", "BM");
        // The missing write permission is what makes this file read-only for the listing: it comes
        // with DDL_READONLY and stays out with DDL_READWRITE.
        chmod(readOnly.c_str(), 0444);
        m_host.makeDir("home/Pics/Spring");
        // A folder that matches *.bmp shows that folder names go through the pattern too, and that
        // without DDL_DIRECTORY it does not pass for a file.
        m_host.makeDir("home/Pics/bmpdir.bmp");
        m_host.makeDir("home/Pics/.git");
        m_host.makeDir("home/Pics/\xC3\xA9t\xC3\xA9");
        // Link targets are read relative to the folder that holds the link. A link is listed by
        // what it leads to: link.bmp as a file, SpringLink in brackets as a folder.
        fs::create_symlink("sea.bmp", m_host.home() + "/Pics/link.bmp");
        fs::create_symlink("Spring", m_host.home() + "/Pics/SpringLink");
        // This link leads nowhere and the pipe below is no regular file. Both match *.bmp, yet no
        // expected list holds them.
        fs::create_symlink("nowhere", m_host.home() + "/Pics/dangling.bmp");
        mkfifo((m_host.home() + "/Pics/pipe.bmp").c_str(), 0644);
        // The root test makes no _chdir of its own and relies on starting here, at C:\.
        m_host.enter(m_host.home());
    }

    test::TempHost m_host;
};

TEST_F(DirListing, BelowARootListsFilesFoldersAndTheParent) {
    // The folder is Pics on the host; the lookup ignores case.
    ASSERT_EQ(_chdir("\\PICS"), 0);
    // café.bmp and back\slash.bmp come by their short names, and so does the folder été.
    const Entries normal = {"Moon.Bmp",     "SUNSET.BMP", "a.b.bmp", "link.bmp", "sea.bmp", "表.bmp"_sj,
                            "CA~PEJR8.BMP", "BA~4VJNZ.BMP"};
    // Both lists come by value, so each row adds to a fresh copy and normal stays as it is for the
    // next one.
    auto with = [](Entries base, Entries more) {
        base.insert(base.end(), more.begin(), more.end());
        return sorted(base);
    };
    struct Case {
        const char* pattern;
        // Flags add kinds to the ordinary files, and DDL_EXCLUSIVE leaves the ordinary files out:
        // DDL_READONLY gives normal plus readonly.bmp, with DDL_EXCLUSIVE readonly.bmp alone.
        // DDL_DRIVES by itself already drops the files.
        UINT attrs;
        Entries expected;
    } cases[] = {
        {"*.bmp", DDL_READONLY, with(normal, {"readonly.bmp"})},
        {"*.BMP", DDL_READWRITE, normal},
        {"*.bmp", DDL_EXCLUSIVE | DDL_READONLY, {"readonly.bmp"}},
        {"*.bmp", DDL_READONLY | DDL_HIDDEN, with(normal, {"readonly.bmp", ".hidden.bmp"})},
        {"*.bmp", DDL_EXCLUSIVE | DDL_HIDDEN, {".hidden.bmp"}},
        {"*.*", DDL_EXCLUSIVE | DDL_DIRECTORY, {"[..]", "[Spring]", "[SpringLink]", "[bmpdir.bmp]", "[T~2Z5TS]"}},
        // Hidden is a kind of its own: hidden files come with the hidden folders.
        {"*.*", DDL_EXCLUSIVE | DDL_DIRECTORY | DDL_HIDDEN,
         {".hidden.bmp", "[.git]", "[..]", "[Spring]", "[SpringLink]", "[bmpdir.bmp]", "[T~2Z5TS]"}},
        {"*.bmp", DDL_DIRECTORY, with(normal, {"[bmpdir.bmp]"})},
        {"*.*", DDL_READWRITE, with(normal, {"notes.txt", "x.bmpx"})},
        {"s*.bmp", DDL_READONLY, {"SUNSET.BMP", "sea.bmp"}},
        {"?ea.bmp", DDL_READONLY, {"sea.bmp"}},
        {"*.vm", DDL_READONLY, {}},
        {"*.*", DDL_DRIVES, {"[-c-]", "[-z-]"}},
        {"*.*", DDL_DRIVES | DDL_EXCLUSIVE, {"[-c-]", "[-z-]"}},
        {"*.*", DDL_EXCLUSIVE | DDL_DIRECTORY | DDL_DRIVES,
         {"[-c-]", "[-z-]", "[..]", "[Spring]", "[SpringLink]", "[bmpdir.bmp]", "[T~2Z5TS]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorted(DirListEntries(c.pattern, c.attrs)), sorted(c.expected))
            << c.pattern << " " << std::hex << c.attrs;
    }
}

TEST_F(DirListing, AtARootThereIsNoParent) {
    // Pics is the root's one entry, and no [..] comes with it, unlike in the folders below.
    EXPECT_EQ(sorted(DirListEntries("*.*", DDL_EXCLUSIVE | DDL_DIRECTORY)), (Entries{"[Pics]"}));
    EXPECT_EQ(DirListEntries("*.bmp", DDL_READONLY), Entries{});
}

TEST_F(DirListing, FollowsTheCurrentDriveAndDirectory) {
    // Two levels down, so the listing must follow the current directory and not the drive's root.
    ASSERT_EQ(_chdir("\\Pics\\Spring"), 0);
    m_host.writeFile("home/Pics/Spring/blossom.bmp", "BM");
    EXPECT_EQ(DirListEntries("*.bmp", DDL_READONLY), Entries{"blossom.bmp"});
    EXPECT_EQ(DirListEntries("*.*", DDL_EXCLUSIVE | DDL_DIRECTORY), Entries{"[..]"});
    // A current directory that has gone away lists nothing, and nothing breaks.
    fs::remove_all(m_host.home() + "/Pics/Spring");
    // The DOS current directory is still C:\Pics\Spring after the host folder is gone. The files
    // are gone with it, but [..] stays, as the path is still below a root.
    EXPECT_EQ(DirListEntries("*.bmp", DDL_READONLY), Entries{});
    EXPECT_EQ(DirListEntries("*.*", DDL_EXCLUSIVE | DDL_DIRECTORY), Entries{"[..]"});
}

// The editor lists a folder twice in a row; what changed in between is in the second listing.
TEST_F(DirListing, AChangeBetweenTwoListingsShowsInTheSecond) {
    ASSERT_EQ(_chdir("\\Pics\\Spring"), 0);
    m_host.writeFile("home/Pics/Spring/blossom.bmp", "BM");
    // This listing has to come before the changes: anything remembered from it would be out of
    // date for the second one.
    EXPECT_EQ(DirListEntries("*.bmp", DDL_READONLY), Entries{"blossom.bmp"});
    m_host.writeFile("home/Pics/Spring/petal.bmp", "BM");
    fs::remove(m_host.home() + "/Pics/Spring/blossom.bmp");
    m_host.makeDir("home/Pics/Spring/Buds");
    // One file added, one removed and one folder added must all show. Without DDL_EXCLUSIVE, files
    // and folders come in one list.
    EXPECT_EQ(sorted(DirListEntries("*.*", DDL_READONLY | DDL_DIRECTORY)), (Entries{"[..]", "[Buds]", "petal.bmp"}));
}

TEST_F(DirListing, DrivesShowTheirLowerCaseLetter) {
    // The drive folder is made before the first listing, so the default C and Z are not set up and
    // just the two links below count.
    std::string devices = m_host.makeDir("config/velmora/dosdevices");
    fs::create_symlink(m_host.home(), devices + "/D:");
    fs::create_symlink(m_host.home() + "/Pics", devices + "/a:");
    // Not sorted here: the drives come in letter order, although D was linked first and in upper
    // case.
    EXPECT_EQ(DirListEntries("*.*", DDL_DRIVES), (Entries{"[-a-]", "[-d-]"}));
}

// Names whose short names meet: "Été 13538.bmp" and "Été 16184.bmp" share T1~YYDM7.BMP,
// which the first in byte order keeps; a real name takes its short name before any other.
TEST_F(DirListing, ShortNamesThatMeetGoToTheFirstNameAndRealNamesFirstOfAll) {
    m_host.makeDir("home/Meet");
    // Written before 13538, so the order of creation is the reverse of the byte order that decides
    // who keeps the shared short name.
    m_host.writeFile("home/Meet/\xC3\x89t\xC3\xA9 16184.bmp", "16184");
    m_host.writeFile("home/Meet/\xC3\x89t\xC3\xA9 13538.bmp", "13538");
    m_host.writeFile("home/Meet/caf\xC3\xA9.bmp", "cafe");
    m_host.writeFile("home/Meet/ca~pejr8.bmp", "real");  // café.bmp's own short name, case aside
    m_host.writeFile("home/Meet/.\xC3\xA9t\xC3\xA9.bmp", "hidden");
    // café.bmp is CA~PEJR8.BMP in the fixture's folder; here a real file holds that name, so it
    // moves on to CA~TMDBK.BMP.
    const Entries expected = {"T1~YYDM7.BMP", "T1~W6Y11.BMP", "CA~TMDBK.BMP", "ca~pejr8.bmp"};
    struct Row {
        std::string dosName;
        std::string bytes;
    } rows[] = {
        {"T1~YYDM7.BMP", "13538"}, {"t1~w6y11.bmp", "16184"}, {"CA~TMDBK.BMP", "cafe"},
        {"CA~PEJR8.BMP", "real"},  {"T~1SAZA.BMP", "hidden"},
    };
    for (int run = 0; run < 2; ++run) {
        kernel::resetDosState();  // as a new process: the same folder gives the same names
        // The reset also drops the current directory, so each run has to enter the folder again.
        ASSERT_EQ(_chdir("\\Meet"), 0);
        EXPECT_EQ(sorted(DirListEntries("*.bmp", DDL_READONLY)), sorted(expected)) << run;
        EXPECT_EQ(sorted(DirListEntries("*.bmp", DDL_EXCLUSIVE | DDL_HIDDEN)), Entries{"T~1SAZA.BMP"}) << run;
        for (const Row& row : rows) {
            // A bare name resolves against C:\Meet. The contents read below tell which of the
            // colliding files it reached.
            auto hostPath = kernel::dosToHostPath(row.dosName);
            ASSERT_TRUE(hostPath.has_value()) << row.dosName;
            std::ifstream in(*hostPath);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), row.bytes) << row.dosName;
            std::string back = *kernel::hostToDosPath(*hostPath);
            // Compared without case, since some rows ask in another case than the name has:
            // CA~PEJR8.BMP comes back as ca~pejr8.bmp.
            EXPECT_EQ(lstrcmpi(back.c_str(), ("C:\\Meet\\" + row.dosName).c_str()), 0) << back;
        }
    }
}

TEST(DosWildcard, MatchesWholeCharactersWithoutCase) {
    struct Case {
        std::string pattern;
        std::string name;
        bool matches;
    } cases[] = {
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.*", "..", true},
        {"*.bmp", "..", false},
        {"*.bmp", "a.b.bmp", true},
        {"*.bmp", "x.bmpx", false},
        {"*.bmp", ".bmp", true},
        {"*.BMP", "sea.bmp", true},
        {"abc.*", "abc", true},
        {"abc.*", "abcd", false},
        {"*", "anything.at.all", true},
        {"a*", "b", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"?", "表"_sj, true},
        {"??", "表"_sj, false},
        {"?.bmp", "表.bmp"_sj, true},
        {"*.bmp", "表.bmp"_sj, true},
        // The trail byte of ツ is "c": it must not match a pattern letter.
        {"*c*", "ツ"_sj, false},
        {"ソ?"_sj, "ソa"_sj, true},
        {"ツ*"_sj, "ツリー"_sj, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kernel::matchesDosWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
    }
}

}  // namespace
