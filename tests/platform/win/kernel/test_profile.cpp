/*
 * Runs the Windows profile functions on INI files inside a temporary host and compares results
 * byte for byte. Tables of cases cover parsing and editing: a case writes a file's raw bytes,
 * makes one call, and checks the returned text or the whole file afterwards. The later tests cover
 * what surrounds the text, namely how a name leads to a file, and what is left on disk when a file
 * is a link, is protected, is too large or cannot be written in full. The common rule for writes
 * is that they change one key's value or leave the file as it was.
 */
#include "platform/win/kernel/profile.h"

#include "platform/win/kernel/dos.h"
#include "platform/win/text/sjis_literal.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Compared as text through std::string, not by address. It is also what readIni gives for a file
// that does not exist, so one constant serves both for setting up a case and for checking it.
constexpr const char* kMissing = "<missing>";

// A byte string that may hold zero bytes.
template <std::size_t N>
std::string raw(const char (&bytes)[N]) {
    // The explicit length keeps zero bytes that a plain conversion from a C string would stop at;
    // the 1 taken off is the literal's own terminator.
    return std::string(bytes, N - 1);
}

// GoogleTest builds a new fixture object for each test, so m_host is constructed afresh each time
// and tests do not depend on each other's files.
class Profile : public ::testing::Test {
protected:
    // The Windows directory, relative to the temporary root.
    static std::string inWindows(const std::string& name) { return "config/velmora/" + name; }

    void writeIni(const std::string& name, const std::string& bytes) { m_host.writeFile(inWindows(name), bytes); }
    std::string readIni(const std::string& name) { return m_host.readFile(inWindows(name)); }

    test::TempHost m_host;
};

// One read and its outcome. size is the capacity told to the function, terminator included, and
// expected gives both the text and, by its length, the return value. row only labels the case and
// names its file, so it need not be unique: the second row 9 writes over ROW9.INI before reading
// it.
struct ReadCase {
    int row;
    std::string file;  // kMissing for no file
    const char* section;
    const char* key;
    const char* def;
    DWORD size;
    std::string expected;
};

TEST_F(Profile, ReadsAsWindowsDoes) {
    // A size of 5 leaves room for four characters, so row 6 gives C:\W, and row 7 cuts the default
    // in the same way. In row 8 the first of two equal sections wins. Row 17 has the key with
    // nothing after "=", which is an empty value, while row 19 has no "=" and so falls back to the
    // default. Quotes go only as a pair: row 14 keeps its lone opening quote. Row 25 accepts a
    // header without its closing bracket.
    const ReadCase cases[] = {
        {1, kMissing, "Action", "Period", "180", 64, "180"},
        {2, "[Other]\r\nPeriod=60\r\n", "Action", "Period", "180", 64, "180"},
        {3, "[Action]\r\nAuto=1\r\n", "Action", "Period", "180", 64, "180"},
        {4, "[aCtIoN]\r\nperiod=60\r\n", "Action", "Period", "180", 64, "60"},
        {5, "  [ Action ]  \r\n  Period  =  60  \r\n", "Action", "Period", "", 64, "60"},
        {6, "[Action]\r\nLastFile=C:\\WALLPAPER\\SEA.VM\r\n", "Action", "LastFile", "", 5, "C:\\W"},
        {7, kMissing, "Action", "LastFile", "(NONE)", 4, "(NO"},
        {8, "[Action]\r\nk=1\r\n[Action]\r\nk=2\r\n", "Action", "k", "", 64, "1"},
        // A file cut short after the "\r" of its last line end.
        {9, "[Action]\r\nPeriod=60\r", "Action", "Period", "", 64, "60"},
        {9, "[Other]\r\nk=1\r\n[Action]\r\nx=2\r\n", "Action", "k", "def", 64, "def"},
        {10, "k=1\r\n[Action]\r\n", "Action", "k", "def", 64, "def"},
        {11, "[Action]\r\n;k=1\r\n  ; k=2\r\n", "Action", "k", "def", 64, "def"},
        {12, "[Action]\r\nk=\"a b\"\r\n", "Action", "k", "", 64, "a b"},
        {13, "[Action]\r\nk='x'\r\n", "Action", "k", "", 64, "x"},
        {14, "[Action]\r\nk=\"open\r\n", "Action", "k", "", 64, "\"open"},
        {15, "[Action]\nk=lf\n", "Action", "k", "", 64, "lf"},
        {16, "[Action]\r\nk=a=b\r\n", "Action", "k", "", 64, "a=b"},
        {17, "[Action]\r\nk=\r\n", "Action", "k", "def", 64, ""},
        {18, "[Action]\r\nk=last", "Action", "k", "", 64, "last"},
        {19, "[Action]\r\nk\r\n", "Action", "k", "def", 64, "def"},
        {20, "[Action]\r\nLastFile=C:\\壁紙\\海.vm\r\n"_sj, "Action", "LastFile", "", 64, "C:\\壁紙\\海.vm"_sj},
        // ゾ ends in 0x5D, the closing bracket: the section name must stay whole.
        {21, "[ゾーン]\r\nk=z\r\n"_sj, "ゾーン"_sj, "k", "", 64, "z"},
        {22, "[Action]\r\n\tPeriod\t=\t7\t\r\n", "Action", "Period", "", 64, "7"},
        {23, "[Action]\r\nk=v\r\n", "Action", "K", nullptr, 64, "v"},
        {24, kMissing, "Action", "K", nullptr, 64, ""},
        {25, "[Action\r\nk=open bracket\r\n", "Action", "k", "", 64, "open bracket"},
        {26, raw("\xFF\x81[\x81]=\r\n[\0\x83"), "Action", "k", "def", 64, "def"},
    };
    for (const auto& c : cases) {
        std::string name = "ROW" + std::to_string(c.row) + ".INI";
        if (c.file != kMissing) writeIni(name, c.file);
        char buf[64];
        // Filled with a visible character, so a missing terminator shows up as trailing X's
        // instead of being hidden by zeros already in the buffer.
        std::memset(buf, 'X', sizeof buf);
        DWORD n = GetPrivateProfileString(c.section, c.key, c.def, buf, c.size, name.c_str());
        EXPECT_EQ(std::string(buf), c.expected) << "row " << c.row;
        EXPECT_EQ(n, c.expected.size()) << "row " << c.row;
    }
}

// A key that is present but holds no number gives 0, not the default: "abc" with default 7 gives
// 0. Parsing stops at the first character that does not fit, so "12abc" gives 12 and "0x10" gives
// 0.
TEST_F(Profile, ReadsIntegersAsWindowsDoes) {
    struct Case {
        const char* line;  // nullptr: no such key
        int def;
        std::int16_t expected;
    } cases[] = {
        {nullptr, 180, 180}, {"12abc", 0, 12},   {"abc", 7, 0},    {"", 7, 0},          {"-5", 0, -5},
        {"+7", 0, 7},        {"  42  ", 0, 42},  {"-", 1, 0},      {"- 5", 1, 0},       {"0x10", 1, 0},
        {"\"15\"", 0, 15},   {"70000", 0, 4464}, {"32768", 0, -32768}, {"-1x", 0, -1}, {nullptr, -3, -3},
    };
    for (const auto& c : cases) {
        std::string file = "[Action]\r\n";
        if (c.line) file += std::string("Period=") + c.line + "\r\n";
        writeIni("INT.INI", file);
        UINT v = GetPrivateProfileInt("Action", "Period", c.def, "INT.INI");
        // Only the low 16 bits are compared, as a signed number: 70000 - 65536 = 4464, and 32768
        // becomes -32768.
        EXPECT_EQ(static_cast<std::int16_t>(v), c.expected) << (c.line ? c.line : "(missing)");
    }
}

// after is the complete file, not just the changed line, so a stray change to spacing, comments or
// line ends fails the case too.
struct WriteCase {
    int row;
    std::string before;  // kMissing for no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST_F(Profile, WritesChangeOnlyTheirKey) {
    // Shared by rows 1 to 3. It mixes odd spacing, a comment after a header, a commented-out key
    // and blank lines, all of which must come through an edit unchanged.
    const std::string commented =
        "; Velmora settings\r\n"
        "\r\n"
        "  [ action ]   ; the display options\r\n"
        "Auto =1\r\n"
        "  period =  180   \r\n"
        ";Period=5\r\n"
        "\r\n"
        "\t\r\n"
        "[Recent File List]\r\n"
        "File1=C:\\A.VM\r\n";
    // Row 1 replaces just the characters 180 and keeps the blanks around them. A new key goes
    // after the section's last key (rows 2 and 16), or straight after the header if there is none
    // (row 10). A new section goes at the end after a blank line, but without one in an empty or
    // missing file (rows 4 and 13). Added lines use the file's own line end, as in row 6; row 19
    // completes the cut "\r" yet ends its new line with "\n", like the file's first line.
    const WriteCase cases[] = {
        {1, commented, "Action", "Period", "60",
         "; Velmora settings\r\n"
         "\r\n"
         "  [ action ]   ; the display options\r\n"
         "Auto =1\r\n"
         "  period =  60   \r\n"
         ";Period=5\r\n"
         "\r\n"
         "\t\r\n"
         "[Recent File List]\r\n"
         "File1=C:\\A.VM\r\n"},
        {2, commented, "ACTION", "Random", "1",
         "; Velmora settings\r\n"
         "\r\n"
         "  [ action ]   ; the display options\r\n"
         "Auto =1\r\n"
         "  period =  180   \r\n"
         "Random=1\r\n"
         ";Period=5\r\n"
         "\r\n"
         "\t\r\n"
         "[Recent File List]\r\n"
         "File1=C:\\A.VM\r\n"},
        {3, commented, "Settings", "PreviewPages", "2", commented + "\r\n[Settings]\r\nPreviewPages=2\r\n"},
        {4, kMissing, "Action", "Period", "60", "[Action]\r\nPeriod=60\r\n"},
        {5, "[Action]\r\nAuto=1", "Action", "Period", "60", "[Action]\r\nAuto=1\r\nPeriod=60\r\n"},
        {6, "[Action]\nAuto=1\n", "Other", "k", "v", "[Action]\nAuto=1\n\n[Other]\nk=v\n"},
        {7, "[action]\nPERIOD=1\n", "Action", "Period", "2", "[action]\nPERIOD=2\n"},
        {8, "[Action]\r\nk=\r\n", "Action", "k", "5", "[Action]\r\nk=5\r\n"},
        {9, "[Action]\r\nk=\"old\"\r\n", "Action", "k", "new", "[Action]\r\nk=new\r\n"},
        {10, "[Action]\r\n\r\n[Other]\r\n", "Action", "Auto", "1", "[Action]\r\nAuto=1\r\n\r\n[Other]\r\n"},
        {11, "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "3", "[A]\r\nk=3\r\n[A]\r\nk=2\r\n"},
        {12, "; only a comment\r\n", "A", "k", "1", "; only a comment\r\n\r\n[A]\r\nk=1\r\n"},
        {13, "", "A", "k", "1", "[A]\r\nk=1\r\n"},
        {14, "[Desktop]\r\nTileWallPaper=0\r\n", "Desktop", "TileWallPaper", "0",
         "[Desktop]\r\nTileWallPaper=0\r\n"},
        {15, "[ゾ]\r\nk=1\r\n"_sj, "ゾ"_sj, "k", "壁紙"_sj, "[ゾ]\r\nk=壁紙\r\n"_sj},
        {16, "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n\r\n; about B\r\n[B]\r\n"},
        // A damaged file keeps every byte it had.
        {17, raw("\xFF\x81[\x81\0\r\n="), "A", "k", "1",
         raw("\xFF\x81[\x81\0\r\n=\r\n\r\n[A]\r\nk=1\r\n")},
        // Cut short after a "\r": the line end is completed, and a header there is the section.
        {18, "[Action]\r\nAuto=1\r", "Action", "Period", "60", "[Action]\r\nAuto=1\r\nPeriod=60\r\n"},
        {19, "[Other]\n[A\r", "A", "k", "1", "[Other]\n[A\r\nk=1\n"},
    };
    for (const auto& c : cases) {
        std::string name = "W" + std::to_string(c.row) + ".INI";
        if (c.before != kMissing) writeIni(name, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, name.c_str())) << "row " << c.row;
        EXPECT_EQ(readIni(name), c.after) << "row " << c.row;
        char buf[64];
        // Reads the value back through the API as well, so that what the writer produced is also
        // what the reader finds.
        GetPrivateProfileString(c.section, c.key, "", buf, sizeof buf, name.c_str());
        EXPECT_STREQ(buf, c.value) << "row " << c.row;
    }
}

TEST_F(Profile, WritesWithoutLeavingFilesBehindAndKeepPermissions) {
    writeIni("KEEP.INI", "[A]\r\nk=1\r\n");
    std::string path = m_host.root() + "/" + inWindows("KEEP.INI");
    // Set outright because the mode a new file gets depends on the umask; 0640 must survive even
    // if the write puts a new file in the old one's place.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "KEEP.INI"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    int files = 0;
    // Counts the regular files left in the folder; a temporary file left behind would make it 2.
    for (const auto& e : fs::directory_iterator(m_host.root() + "/config/velmora")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(Profile, WritesThroughALinkIntoTheFileItLeadsTo) {
    std::string real = m_host.writeFile("dotfiles/velmora.ini", "[A]\nk=1\n");
    fs::create_directories(m_host.config() + "/velmora");
    fs::create_symlink(real, m_host.config() + "/velmora/VELMORA.INI");
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "VELMORA.INI"));
    // Renaming a new file over this path would have replaced the link itself and left the real
    // file with its old value.
    EXPECT_TRUE(fs::is_symlink(m_host.config() + "/velmora/VELMORA.INI"));
    EXPECT_EQ(m_host.readFile("dotfiles/velmora.ini"), "[A]\nk=2\n");
}

TEST_F(Profile, AFailedWriteLeavesTheOldFileWhole) {
    const std::string before = "[A]\r\nk=1\r\n";
    writeIni("FULL.INI", before);
    std::string big(4096, 'x');
    // A file-size limit makes the write fail part-way, as a full disk would.
    struct sigaction ignore {};
    struct sigaction old {};
    ignore.sa_handler = SIG_IGN;
    // Going over the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error instead.
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. The value of 4096
    // characters cannot fit in 1024 bytes.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    BOOL ok = WritePrivateProfileString("A", "k", big.c_str(), "FULL.INI");
    // The limit is lifted before the signal's old action returns, and both before the checks
    // below, whose own output or file work might otherwise meet the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(ok);
    EXPECT_EQ(readIni("FULL.INI"), before);
    int files = 0;
    for (const auto& e : fs::directory_iterator(m_host.root() + "/config/velmora")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(Profile, AFileThatCannotBeReadIsNeitherReadNorOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeIni("LOCKED.INI", "[A]\r\nk=1\r\n");
    std::string path = m_host.root() + "/" + inWindows("LOCKED.INI");
    // Write permission without read permission: a writer that took the unreadable file for an
    // empty one could replace its contents with the new key alone.
    chmod(path.c_str(), 0200);
    char buf[16];
    GetPrivateProfileString("A", "k", "def", buf, sizeof buf, "LOCKED.INI");
    EXPECT_STREQ(buf, "def");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", "LOCKED.INI"));
    // Makes the file readable again so that the test itself can check its contents.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(readIni("LOCKED.INI"), "[A]\r\nk=1\r\n");
}

// The read-only attribute binds every user, root too, though the host would let root write.
TEST_F(Profile, AReadOnlyFileIsReadButNeverWritten) {
    writeIni("KEPT.INI", "[A]\r\nk=1\r\n");
    std::string path = m_host.root() + "/" + inWindows("KEPT.INI");
    chmod(path.c_str(), 0444);
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "KEPT.INI"), 1u);
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // mode alone would not stop such a write.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", "KEPT.INI"));
    chmod(path.c_str(), 0644);
    EXPECT_EQ(readIni("KEPT.INI"), "[A]\r\nk=1\r\n");
}

TEST_F(Profile, BareNamesLiveInTheWindowsDirectoryFoundWithoutCase) {
    writeIni("velmora.ini", "[Action]\r\nPeriod=30\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Action", "Period", 180, "VELMORA.INI"), 30u);
    // The write must go to the file already found under its lower-case name. A second file in
    // upper case beside it would leave two profiles with different values.
    ASSERT_TRUE(WritePrivateProfileString("Action", "Period", "45", "VELMORA.INI"));
    EXPECT_EQ(readIni("velmora.ini"), "[Action]\r\nPeriod=45\r\n");
    EXPECT_EQ(readIni("VELMORA.INI"), kMissing);
}

TEST_F(Profile, TheWindowsDirectoryIsCreatedWhenFirstNeeded) {
    // Takes away the parent folder too, so the write has to create more than the last folder of
    // the path.
    fs::remove_all(m_host.config());
    ASSERT_TRUE(WritePrivateProfileString("Action", "Auto", "0", "VELMORA.INI"));
    EXPECT_EQ(readIni("VELMORA.INI"), "[Action]\r\nAuto=0\r\n");
}

TEST_F(Profile, WinIniHoldsTheDesktopSection) {
    ASSERT_TRUE(WriteProfileString("Desktop", "TileWallPaper", "1"));
    EXPECT_EQ(readIni("WIN.INI"), "[Desktop]\r\nTileWallPaper=1\r\n");
    EXPECT_EQ(GetProfileInt("desktop", "tilewallpaper", 0), 1u);
    ASSERT_TRUE(WriteProfileString("Desktop", "TileWallPaper", "0"));
    char buf[8];
    EXPECT_EQ(GetProfileString("Desktop", "TileWallPaper", "", buf, sizeof buf), 1u);
    EXPECT_STREQ(buf, "0");
    // The calls without a file name go to WIN.INI alone and leave the program's own profile
    // uncreated.
    EXPECT_EQ(readIni("VELMORA.INI"), kMissing);
}

TEST_F(Profile, NamesWithADirectoryPartAreDriveLetterPaths) {
    m_host.makeDir("home/Data");
    // The existing folder Data is matched without regard to case, while the new file keeps the
    // spelling given in the call.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", "C:\\DATA\\MY.INI"));
    EXPECT_EQ(m_host.readFile("home/Data/MY.INI"), "[A]\r\nk=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "c:/data/my.ini"), 1u);
    // Relative to the current drive and directory.
    ASSERT_EQ(_chdrive(3), 0);
    // Drives are numbered from 1 for A:, so 3 is C:. The drive is chosen first because a path that
    // starts with a backslash and has no letter is taken on the current drive.
    ASSERT_EQ(_chdir("\\Data"), 0);
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, ".\\My.ini"), 1u);
    // An unmapped drive or a missing folder has no profile.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", "Q:\\MY.INI"));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", "C:\\NOWHERE\\MY.INI"));
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 9, "C:\\NOWHERE\\MY.INI"), 9u);
}

TEST_F(Profile, NullArgumentsAreRefused) {
    char buf[8] = "xx";
    // A size of 0 leaves no room even for a terminator, so the buffer must stay untouched.
    EXPECT_EQ(GetPrivateProfileString("A", "k", "d", buf, 0, "N.INI"), 0u);
    EXPECT_STREQ(buf, "xx");
    EXPECT_EQ(GetPrivateProfileString(nullptr, "k", "d", buf, sizeof buf, "N.INI"), 1u);
    EXPECT_STREQ(buf, "d");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", nullptr, "N.INI"));
    EXPECT_FALSE(WritePrivateProfileString("A", nullptr, "v", "N.INI"));
    // A refused write must not leave an empty file behind either.
    EXPECT_EQ(readIni("N.INI"), kMissing);
}

// Only a regular file of a profile's size is read: a pipe nobody writes would hold the
// program, a device without end fill its memory. Nor is such a file written.
TEST_F(Profile, AnOddFileIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"a pipe nobody writes", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link to a device without end", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"a file larger than a profile can be",
         [](const std::string& path) {
             std::string bytes = "[A]\r\nk=1\r\n";
             // One byte past the limit: the text takes 10 bytes and the padding 65527, which makes
             // 65537.
             std::ofstream(path, std::ios::binary) << bytes << std::string(65536 - bytes.size() + 1, ';');
         }},
        {"a file of 2 GB", [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << "[A]\r\nk=1\r\n";
             // truncate extends the file without writing the data, so the test stays quick. The
             // shift is done in off_t because 2 << 30 is 2147483648, one more than a 32-bit int
             // can hold.
             ASSERT_EQ(truncate(path.c_str(), off_t{2} << 30), 0);
         }},
    };
    int row = 0;
    for (const Case& c : cases) {
        std::string name = "ODD" + std::to_string(++row) + ".INI";
        std::string path = m_host.root() + "/" + inWindows(name);
        // No profile call has run yet to create the folder, and the case's function needs it to
        // exist.
        fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        // symlink_status looks at the link itself, so a link replaced by a regular file would be
        // noticed below.
        const auto type = fs::symlink_status(path).type();
        // is_regular_file does follow links. For the pipe and the device the size is therefore set
        // to 0, and the size check at the end is left out.
        const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        char buf[16];
        EXPECT_EQ(GetPrivateProfileString("A", "k", "def", buf, sizeof buf, name.c_str()), 3u) << c.name;
        EXPECT_STREQ(buf, "def") << c.name;
        EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, name.c_str()), 7u) << c.name;
        EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", name.c_str())) << c.name;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << c.name;
        if (size != 0) {
            EXPECT_EQ(fs::file_size(path), size) << c.name;
        }
    }
}

TEST_F(Profile, AProfileOfTheLargestSizeIsReadAndWritten) {
    std::string bytes = "[A]\r\nk=1\r\n";
    // Pads to exactly 65536 bytes with one long comment line. Changing 1 to 2 keeps the length, so
    // the file is still at the limit when it is read again.
    bytes += std::string(65536 - bytes.size(), ';');
    writeIni("FULLSIZE.INI", bytes);
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "FULLSIZE.INI"), 1u);
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", "FULLSIZE.INI"));
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "FULLSIZE.INI"), 2u);
}

}  // namespace
