// DlgDirList and DlgDirListComboBox over real folders: each refills its box with
// LB_RESETCONTENT and LB_ADDSTRING (CB_ for a combo box) in the box's own order, follows a
// path part of the pattern into its directory, and leaves everything alone when it cannot.
#include "platform/win/user/dlg_dir_list.h"

#include "platform/win/kernel/dir_listing.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/window.h"
#include "tests/support/control_fixture.h"
#include "tests/support/temp_host.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace test;
using Entries = std::vector<std::string>;

// Control ids: SetUp gives one to each control, and the calls under test find their box by parent
// and id. kPath goes in as the fourth argument of DlgDirList, and 0 in that place means no path
// control.
constexpr int kFileList = 144;
constexpr int kDirList = 115;
constexpr int kDriveBox = 146;
constexpr int kPath = 200;

// Drive C is the home folder; its folder Pics holds bitmaps in every case, a text file and
// two folders, one of which holds a bitmap of its own.
class DlgDirListTest : public ControlFixture {
protected:
    // The base fixture comes first and TearDown undoes the steps in reverse. The boxes are made
    // once the folders stand, and the current directory is Pics when a test begins.
    void SetUp() override {
        ControlFixture::SetUp();
        host.emplace();
        // The mixed case of the names tells a case-blind sort from a byte sort: by bytes
        // SUNSET.BMP would come before sea.bmp. Writing Spring/blossom.bmp also brings the folder
        // Spring into being.
        for (const char* name : {"sea.bmp", "SUNSET.BMP", "Moon.Bmp", "表.bmp", "notes.txt", "Spring/blossom.bmp"}) {
            host->writeFile(std::string("home/Pics/") + name, "BM");
        }
        host->makeDir("home/Pics/autumn");
        host->enter(host->home());
        ASSERT_EQ(_chdir("\\PICS"), 0);
        files = create("LISTBOX", "", LBS_SORT | LBS_EXTENDEDSEL, kFileList);
        dirs = create("LISTBOX", "", LBS_SORT, kDirList);
        drives = create("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, kDriveBox);
        path = create("STATIC", "", SS_LEFT, kPath);
        // No such file exists in Pics, so this entry shows whether a call has refilled the box or
        // left it alone. The recorder is cleared afterwards so that a test sees none of the
        // messages of this setup.
        SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old.bmp"));
        recorder.clear();
    }
    void TearDown() override {
        host.reset();
        ControlFixture::TearDown();
    }
    static Entries listEntries(HWND box) {
        Entries out;
        char text[MAX_PATH];
        // LB_GETTEXT is given no buffer size, so the buffer has to be long enough for the longest
        // entry; MAX_PATH covers a file name.
        for (int i = 0; i < SendMessage(box, LB_GETCOUNT, 0, 0); ++i) {
            SendMessage(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    static Entries comboEntries(HWND box) {
        Entries out;
        char text[MAX_PATH];
        for (int i = 0; i < SendMessage(box, CB_GETCOUNT, 0, 0); ++i) {
            SendMessage(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // A failed _getcwd gives an empty string, which matches none of the expected directories,
    // rather than a string made from null.
    static std::string currentDirectory() {
        char dir[MAX_PATH];
        return _getcwd(dir, sizeof dir) ? dir : "";
    }

    std::optional<test::TempHost> host;
    HWND files = nullptr;
    HWND dirs = nullptr;
    HWND drives = nullptr;
    HWND path = nullptr;
};

TEST_F(DlgDirListTest, TheFileListIsRefilledEntryByEntryInTheBoxOrder) {
    recordControl(files);
    // The pattern is a writable array, not a literal, because the call may rewrite it.
    char pattern[] = "*.bmp";
    EXPECT_EQ(DlgDirList(parent, pattern, kFileList, 0, DDL_READONLY), TRUE);
    EXPECT_EQ(listEntries(files), (Entries{"Moon.Bmp", "sea.bmp", "SUNSET.BMP", "表.bmp"_sj}));
    // Four bitmaps match, so one reset and four adds are expected. A fill that went round these
    // messages would show the right entries and still fail here.
    EXPECT_TRUE(sequenceIs(recorder.of(files, {LB_RESETCONTENT, LB_ADDSTRING}),
                           {{LB_RESETCONTENT, sent}, {LB_ADDSTRING, sent}, {LB_ADDSTRING, sent}, {LB_ADDSTRING, sent},
                            {LB_ADDSTRING, sent}}));
    EXPECT_STREQ(pattern, "*.bmp");
    EXPECT_EQ(currentDirectory(), "C:\\Pics");
}

TEST_F(DlgDirListTest, TheDirectoryListShowsSubdirectoriesAndTheParent) {
    char pattern[] = "*.*";
    // DDL_EXCLUSIVE keeps ordinary files out: sea.bmp and notes.txt also match *.* but must not
    // appear. The sort ignores case here too, with autumn before Spring.
    EXPECT_EQ(DlgDirList(parent, pattern, kDirList, 0, DDL_EXCLUSIVE | DDL_DIRECTORY), TRUE);
    EXPECT_EQ(listEntries(dirs), (Entries{"[..]", "[autumn]", "[Spring]"}));
}

// The list editor asks for the drives without DDL_EXCLUSIVE; the box still holds only them.
TEST_F(DlgDirListTest, TheDriveBoxShowsTheDrives) {
    for (UINT attrs : {DDL_DRIVES, DDL_DRIVES | DDL_EXCLUSIVE}) {
        char pattern[] = "*.*";
        EXPECT_EQ(DlgDirListComboBox(parent, pattern, kDriveBox, 0, attrs), TRUE);
        // The second round expects the same two entries, so a refill replaces the old ones instead
        // of adding to them.
        EXPECT_EQ(comboEntries(drives), (Entries{"[-c-]", "[-z-]"})) << std::hex << attrs;
        EXPECT_EQ(SendMessage(drives, CB_GETCURSEL, 0, 0), CB_ERR);
    }
    EXPECT_TRUE(sequenceIs(notifications(), {}));
}

TEST_F(DlgDirListTest, APathInThePatternIsEnteredFirst) {
    struct Case {
        const char* start;    // the current directory before
        const char* pattern;  // as passed
        const char* left;     // what the call leaves in it
        const char* current;  // the current directory after
        Entries entries;
    };
    // In the first case the call starts in C:\Pics\Spring, follows ".." up to C:\Pics and leaves
    // "*.bmp" in the pattern. In the last, "C:\" has no file part, so "*.*" takes its place; the
    // list is empty because the root holds just the folder Pics, and folders are not asked for.
    const Case cases[] = {
        {"\\Pics\\Spring", "..\\*.bmp", "*.bmp", "C:\\Pics", {"Moon.Bmp", "sea.bmp", "SUNSET.BMP", "表.bmp"_sj}},
        {"\\", "C:\\PICS\\SPRING\\*.BMP", "*.BMP", "C:\\Pics\\Spring", {"blossom.bmp"}},
        {"\\Pics", "C:\\", "*.*", "C:\\", {}},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, since the one before has moved the current directory.
        ASSERT_EQ(_chdir(c.start), 0);
        char pattern[64];
        std::strcpy(pattern, c.pattern);
        EXPECT_EQ(DlgDirList(parent, pattern, kFileList, 0, DDL_READONLY), TRUE) << c.pattern;
        EXPECT_STREQ(pattern, c.left);
        EXPECT_EQ(currentDirectory(), c.current) << c.pattern;
        EXPECT_EQ(listEntries(files), c.entries) << c.pattern;
    }
}

TEST_F(DlgDirListTest, APathThatCannotBeEnteredChangesNothing) {
    // A missing folder, a drive absent from the drive box, a file used as a folder, and a missing
    // folder on a drive that does exist.
    for (const char* given : {"\\Nowhere\\*.bmp", "Q:\\*.bmp", "C:\\Pics\\notes.txt\\*.bmp", "Z:\\Nowhere\\*.bmp"}) {
        char pattern[64];
        std::strcpy(pattern, given);
        EXPECT_EQ(DlgDirList(parent, pattern, kFileList, kPath, DDL_READONLY), FALSE) << given;
        EXPECT_STREQ(pattern, given);
        EXPECT_EQ(currentDirectory(), "C:\\Pics") << given;
        EXPECT_EQ(listEntries(files), Entries{"old.bmp"}) << given;
    }
    char text[MAX_PATH];
    GetWindowText(path, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(DlgDirListTest, APathControlGetsTheCurrentDirectory) {
    char pattern[] = "Spring\\*.bmp";
    EXPECT_EQ(DlgDirList(parent, pattern, kFileList, kPath, DDL_READONLY), TRUE);
    char text[MAX_PATH];
    GetWindowText(path, text, sizeof text);
    EXPECT_EQ(std::string(text), "C:\\Pics\\Spring");
}

TEST_F(DlgDirListTest, WithoutABoxOnlyTheDirectoryChanges) {
    char pattern[] = "Spring\\*.bmp";
    // With 0 for the box the call still succeeds and enters the folder, and the file list keeps
    // its old entry.
    EXPECT_EQ(DlgDirList(parent, pattern, 0, 0, DDL_READONLY), TRUE);
    EXPECT_EQ(currentDirectory(), "C:\\Pics\\Spring");
    EXPECT_EQ(listEntries(files), Entries{"old.bmp"});
}

}  // namespace
