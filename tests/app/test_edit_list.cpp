// The wallpaper list editor as the user meets it through the Wallpaper menu: browsing
// drives and directories of real bitmap folders (names DOS cannot name by their short
// names), adding, deleting, moving and previewing entries, and what OK and Cancel leave in
// the document.
#include "app/velmora_app.h"
#include "core/velmora_doc.h"
#include "platform/afx/winmain.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/system_folders.h"
#include "platform/win/user/controls/controls.h"
#include "res/resource.h"
#include "tests/app/velmora_fixture.h"
#include "tests/support/bitmap_files.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::DialogView;
using test::MessageBoxView;
using Strings = std::vector<std::string>;

// The _sj suffix gives the text in the program's code page 932, as the window captions carry it; a
// plain literal would not match the dialog's caption byte for byte.
const std::string kCaption = "壁紙リストの編集"_sj;

// The document's list as a list file would bring it.
struct ListState {
    // Full DOS paths, drive included, in list order; duplicates are allowed.
    Strings paths;
    // The browse directory without its drive: it starts with a backslash, and "\\" alone is the
    // root.
    std::string dir;
    // The browse drive's letter in the case it is stored in: 'C' and 'c' count as different when
    // lists are compared.
    char drive;
    // Zero-based position of the entry to be shown next. It may stand past the end: showing the
    // last of three entries leaves 3.
    std::int16_t index;
};

// Reads the box through its messages, so the tests compare what the control holds and not what the
// program believes it put there.
Strings listEntries(HWND list) {
    Strings out;
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The length is asked for entry by entry, so a long name such as the 257-byte directory
        // entry comes back whole. LB_GETTEXT also writes a closing null, which lands on the
        // string's own terminator.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        out.push_back(text);
    }
    return out;
}

// The same reading for a combo box, whose list answers to the CB_ messages instead of the LB_
// ones.
Strings comboEntries(HWND combo) {
    Strings out;
    int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessage(combo, CB_GETLBTEXTLEN, i, 0)), '\0');
        SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        out.push_back(text);
    }
    return out;
}

// LB_ERR (-1) means no selection. This suits the single-selection wallpaper list; in a
// multiple-selection box such as the file list, LB_GETCURSEL reports the focused item instead.
int selectionOf(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }

std::string comboSelection(HWND combo) {
    int sel = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
    return sel < 0 ? "<none>" : comboEntries(combo).at(static_cast<std::size_t>(sel));
}

// Where an entry stands in a box, for clicking it; -1 (and a failure) when it is missing.
int indexOf(const Strings& entries, const std::string& text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The comparison is exact, case included, and the first of several equal entries wins.
        if (entries[i] == text) return static_cast<int>(i);
    }
    // The failure is recorded without ending the test, so the caller goes on with -1.
    ADD_FAILURE() << "no entry " << text;
    return -1;
}

// Tests follow one path: loadList fills the document, editList runs the dialog with the test's
// clicks, and documentList with expectSameList checks what came back. The desktop and bell records
// are checked beside it.
class EditListTest : public test::VelmoraTest {
protected:
    void TearDown() override {
        // The capacity is not tied to one window, so it is reset here, even after a failed test;
        // otherwise the limit of 2 from the full-box test would reach the tests that follow.
        user::setListBoxCapacityForTesting(0);
        VelmoraTest::TearDown();
    }

    // A 24-bit bitmap `width` pixels wide, so that the desktop tells which one it got.
    static void writeBitmap(const std::string& hostPath, int width = 1) {
        // One row of equally coloured pixels: the width is what distinguishes one picture from
        // another, and appliedWidths reads it back.
        writeFile(hostPath,
                  test::bitmapFile24(width, 1, std::vector<std::uint32_t>(static_cast<std::size_t>(width), 0x336699)));
    }

    // Maps another drive letter to a host folder, beside the c: and z: of the first run.
    void mapDrive(char letter, const std::string& hostFolder) {
        // The result is not used. The call stands first because the link below needs the
        // dosdevices folder to be there: create_directory_symlink throws when its parent is
        // missing.
        kernel::mappedDrives();
        fs::create_directories(hostFolder);
        // A drive is a link named by its letter and a colon, "d:" for instance, inside dosdevices.
        fs::create_directory_symlink(hostFolder, kernel::windowsDirectory() + "/dosdevices/" + letter + ":");
        // Comes after the link is made, so that drive state held from before does not hide the new
        // letter. The tests map their drives before starting the program.
        kernel::resetDosState();
    }

    // Puts a list into the document as opening its list file does.
    void loadList(const ListState& state) const {
        CWallpaperList& list = document().m_wallpapers;
        // Emptied first, because several tests load a new list into the same running program on
        // every pass of a loop.
        list.RemoveAll();
        // The paths are added as text without looking at the disk, so a test may list files that
        // do not exist.
        for (const std::string& path : state.paths) list.AddTail(path.c_str());
        list.m_strDir = state.dir.c_str();
        list.m_chDrive = static_cast<signed char>(state.drive);
        list.m_nIndex = state.index;
    }

    // Takes a copy of the document's list, which later edits do not touch, in the same form
    // loadList accepts, so that before and after can be compared directly.
    ListState documentList() const {
        const CWallpaperList& list = document().m_wallpapers;
        ListState state{{}, static_cast<LPCSTR>(list.m_strDir), static_cast<char>(list.m_chDrive), list.m_nIndex};
        // GetNext returns the entry and moves pos on, which is why the loop has no step of its
        // own. An empty list starts with a null position and gives no paths.
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) state.paths.emplace_back(list.GetNext(pos));
        return state;
    }

    // Uses EXPECT throughout, so one run shows every field that differs; `where` tells which row
    // or ending of the test it was.
    static void expectSameList(const ListState& actual, const ListState& expected, const std::string& where) {
        EXPECT_EQ(actual.paths, expected.paths) << where;
        EXPECT_EQ(actual.dir, expected.dir) << where;
        EXPECT_EQ(actual.drive, expected.drive) << where;
        EXPECT_EQ(actual.index, expected.index) << where;
    }

    // Opens the editor from the Wallpaper menu; the action must end it.
    void editList(std::function<void(DialogView&)> action) {
        // The action is registered before the menu is picked, because the dialog is modal: the
        // pick below does not return until the action has closed it.
        expectDialog(kCaption, std::move(action));
        EXPECT_TRUE(test::pickMenuItem(mainWindow(), ID_WALLPAPER_EDIT_LIST));
        // Without this, an editor that never opened would leave the action unrun and its checks
        // silently skipped.
        reportUnusedExpectations();
    }

    // The widths of the bitmaps the desktop was given, in order.
    std::vector<int> appliedWidths() const {
        std::vector<int> widths;
        // The record grows until a test clears it, so a test that loops must either clear it on
        // each pass or expect the widths of all passes together.
        for (const auto& call : desktop->calls) widths.push_back(call.picture.width);
        return widths;
    }
};

// Clicking an entry by its text.
void selectEntry(const DialogView& d, int id, const std::string& text) {
    // The index is looked up at the moment of the click, since browsing and editing change where
    // an entry stands.
    d.selectListEntry(id, indexOf(listEntries(d.item(id)), text));
}
void doubleClickEntry(const DialogView& d, int id, const std::string& text) {
    // Goes by the text for the same reason as selectEntry; in the directory list a double-click
    // enters the entry.
    d.doubleClickListEntry(id, indexOf(listEntries(d.item(id)), text));
}
void pickDrive(const DialogView& d, const std::string& entry) {
    // Drives are named as the box shows them, such as "[-d-]".
    d.pickCombo(IDC_DRIVE_COMBO, indexOf(comboEntries(d.item(IDC_DRIVE_COMBO)), entry));
}

// Runs the buttons and double-clicks in one dialog. Moving without a selection is silent, while
// the other actions ring once.
TEST_F(EditListTest, OnAnEmptyListOnlyActionsWithNothingToActOnBeepAndNothingChanges) {
    startVelmora();
    struct Row {
        const char* what;
        std::function<void(const DialogView&)> act;
        // How many rings this one action adds, not the running total.
        std::size_t beeps;
    };
    const Row rows[] = {
        {"Delete", [](const DialogView& d) { d.click(IDC_DELETE); }, 1},
        {"double-click in the wallpaper list", [](const DialogView& d) { d.doubleClickListEntry(IDC_WALLPAPER_LIST, 0); }, 1},
        {"Move up", [](const DialogView& d) { d.click(IDC_MOVE_UP); }, 0},
        {"Move down", [](const DialogView& d) { d.click(IDC_MOVE_DOWN); }, 0},
        {"Add", [](const DialogView& d) { d.click(IDC_ADD); }, 1},
        {"double-click in the file list", [](const DialogView& d) { d.doubleClickListEntry(IDC_FILE_LIST, 0); }, 1},
        {"Select all", [](const DialogView& d) { d.click(IDC_SELECT_ALL); }, 1},
    };
    editList([&](DialogView& d) {
        EXPECT_TRUE(listEntries(d.item(IDC_WALLPAPER_LIST)).empty());
        EXPECT_TRUE(listEntries(d.item(IDC_FILE_LIST)).empty());  // no bitmaps at the root of the home
        for (const Row& row : rows) {
            // Rings pile up over the rows, so each row is measured by the difference.
            std::size_t before = bell.rings.size();
            row.act(d);
            // ASSERT and not EXPECT: the back() below needs at least one ring, and a wrong count
            // has to stop before it.
            ASSERT_EQ(bell.rings.size() - before, row.beeps) << row.what;
            if (row.beeps != 0) {
                EXPECT_EQ(bell.rings.back(), MB_ICONASTERISK) << row.what;
            }
            EXPECT_TRUE(listEntries(d.item(IDC_WALLPAPER_LIST)).empty()) << row.what;
        }
        // OK on an empty list is accepted too, and the document stays empty.
        d.click(IDOK);
    });
    EXPECT_TRUE(documentList().paths.empty());
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_EQ(finish(), 0);
}

// The backslash, the colon and the forward slash each end the part that is cut off, and the case
// of the name is kept.
TEST_F(EditListTest, ShowsEachPathByItsLastComponentInListOrderWithNoneSelected) {
    struct Row {
        std::string path;
        std::string shown;
    };
    // Longer than the 255 bytes the box shows of a name. The extension is not counted in them, so
    // 300 n's and ".bmp" appear as 255 n's and ".bmp".
    const std::string longName(300, 'n');
    const Row rows[] = {
        {"C:\\WALLPAPER\\SPRING\\sunset.bmp", "sunset.bmp"},
        {"a:sea.BMP", "sea.BMP"},
        {"C:/WALL/forest.bmp", "forest.bmp"},
        // Both characters end in the byte of a backslash, which is no separator there.
        {"C:\\WALL\\ソ表.bmp"_sj, "ソ表.bmp"_sj},
        {"C:\\WALL\\noext", "noext"},
        {"C:\\WALL\\" + longName + ".bmp", std::string(255, 'n') + ".bmp"},
    };
    startVelmora();
    ListState list{{}, "\\", 'C', 0};
    Strings shown;
    for (const Row& row : rows) {
        list.paths.push_back(row.path);
        // The list and the expected box text come from the same rows, so their order is checked
        // along with the names.
        shown.push_back(row.shown);
    }
    loadList(list);
    editList([&](DialogView& d) {
        EXPECT_EQ(listEntries(d.item(IDC_WALLPAPER_LIST)), shown);
        EXPECT_EQ(selectionOf(d.item(IDC_WALLPAPER_LIST)), LB_ERR);
        // The keyboard starts on OK, not in one of the lists.
        EXPECT_EQ(GetFocus(), d.item(IDOK));
        d.click(IDCANCEL);
    });
    EXPECT_EQ(finish(), 0);
}

// Starts two levels down and adds a file on the way up at each stop, so the stored paths show
// which directory was current at each Add.
TEST_F(EditListTest, TheParentEntryClimbsToTheParentDirectoryAndThenToTheRoot) {
    writeBitmap(homePath("WALLPAPER/SPRING/spring.bmp"));
    writeBitmap(homePath("WALLPAPER/sunset.bmp"));
    writeBitmap(homePath("root.bmp"));
    startVelmora();
    loadList({{}, "\\WALLPAPER\\SPRING", 'C', 0});
    editList([&](DialogView& d) {
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"spring.bmp"});
        // The folder has no subfolders, so the way up is the one entry.
        EXPECT_EQ(listEntries(d.item(IDC_DIR_LIST)), Strings{"[..]"});

        doubleClickEntry(d, IDC_DIR_LIST, "[..]");
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"sunset.bmp"});
        EXPECT_EQ(listEntries(d.item(IDC_DIR_LIST)), (Strings{"[..]", "[SPRING]"}));
        selectEntry(d, IDC_FILE_LIST, "sunset.bmp");
        d.click(IDC_ADD);

        doubleClickEntry(d, IDC_DIR_LIST, "[..]");
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"root.bmp"});
        EXPECT_EQ(listEntries(d.item(IDC_DIR_LIST)), Strings{"[WALLPAPER]"});  // no parent at a root
        selectEntry(d, IDC_FILE_LIST, "root.bmp");
        d.click(IDC_ADD);

        // Goes down again after the last Add, which was made at the root. The document must then
        // hold \WALLPAPER: the directory being browsed at OK, not the one last added from.
        doubleClickEntry(d, IDC_DIR_LIST, "[WALLPAPER]");
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"sunset.bmp"});
        d.click(IDOK);
    });
    expectSameList(documentList(), {{"C:\\WALLPAPER\\sunset.bmp", "C:\\root.bmp"}, "\\WALLPAPER", 'C', 0}, "after OK");
    EXPECT_EQ(finish(), 0);
}

// Files and a folder whose names code page 932 cannot hold go by their short names all the
// way: listed, added, saved, opened again from a shell's command line, and shown.
TEST_F(EditListTest, NamesTheCodePageCannotHoldGoByTheirShortNamesFromTheEditorToTheDesktop) {
    struct Row {
        std::string hostName;
        std::string shown;
    };
    // In the file list's order.
    const Row rows[] = {
        {"Café.bmp", "CA~5VZGK.BMP"},
        // Two names that differ only in an emoji.
        {"Photo 🌸.bmp", "PH~0ZM0G.BMP"},
        {"Photo 🌊.bmp", "PH~CXMSC.BMP"},
        {"🌸 Sakura.bmp", "SA~DQJ2N.BMP"},
        {"sea.bmp", "sea.bmp"},
        // Ukrainian "ї" is not in the code page; Russian Cyrillic is, and keeps its name.
        {"Київ.bmp", "К~YWSYY.BMP"_sj},
        {"Москва.bmp", "Москва.bmp"_sj},
        // A kanji outside JIS X 0208, in a name that differs from the first only there.
        {"吉野家.bmp", "吉野家.bmp"_sj},
        {"𠮷野家.bmp", "野~DCTJE.BMP"_sj},
    };
    const std::string dir = "\\IM~APGR8";  // Imágenes
    Strings shown;
    Strings paths;
    // Widths run from 1 to 9 in row order, so a mix-up of two files, such as the two Photo names,
    // would show as swapped numbers.
    std::vector<int> widths;
    for (const Row& row : rows) {
        widths.push_back(static_cast<int>(widths.size()) + 1);
        writeBitmap(homePath("Imágenes/" + row.hostName), widths.back());
        shown.push_back(row.shown);
        paths.push_back("C:" + dir + "\\" + row.shown);
    }
    // The saved list goes into the folder with the accented name as well, so its own path needs
    // the short form too.
    const std::string listHostPath = homePath("Imágenes/SPRING.VM");

    startVelmora();
    loadList({{}, "\\", 'C', 0});
    editList([&](DialogView& d) {
        doubleClickEntry(d, IDC_DIR_LIST, "[IM~APGR8]");
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), shown);
        d.click(IDC_SELECT_ALL);
        d.click(IDC_ADD);
        EXPECT_EQ(listEntries(d.item(IDC_WALLPAPER_LIST)), shown);
        d.click(IDOK);
    });
    expectSameList(documentList(), {paths, dir, 'C', 0}, "after OK");
    // The name is typed as a DOS path, while the result is read back below through the host path;
    // both have to mean the same file.
    expectFileDialog([&](test::FileDialogView& dialog) { dialog.enterName("C:" + dir + "\\SPRING.VM"); });
    EXPECT_TRUE(test::pickMenuItem(mainWindow(), ID_FILE_SAVE_AS));
    EXPECT_EQ(readFile(listHostPath), test::listFile(paths, dir, 'C', 0));
    // The first run must end before the second starts, so that the list can come from the saved
    // file alone.
    EXPECT_EQ(finish(), 0);

    // velmora ~/Imágenes/SPRING.VM
    std::string program = "velmora";
    // argv needs writable characters, hence the local strings. They must live until the command
    // line has been built from them.
    std::string word = listHostPath;
    char* argv[] = {program.data(), word.data()};
    startVelmora(static_cast<LPCSTR>(AfxCommandLineOf(2, argv)));
    // The host path from the command line has become a DOS path with the short folder name.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(document().GetPathName())), "C:" + dir + "\\SPRING.VM");
    EXPECT_EQ(test::windowText(mainWindow()), "Velmora - SPRING.VM");
    expectSameList(documentList(), {paths, dir, 'C', 0}, "opened again");
    // The index starts at 0, so pressing Next once per entry shows the whole list in order.
    for (std::size_t i = 0; i < paths.size(); ++i) pressNext();
    EXPECT_EQ(appliedWidths(), widths);
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_EQ(finish(), 0);
}

// Checks how the three parts are joined: the drive letter keeps its stored case, and the root's
// own backslash is not doubled.
TEST_F(EditListTest, AnAddedPathIsTheBrowseDriveAsStoredTheDirectoryAndTheNameWithOneSeparator) {
    writeBitmap(homePath("WALLPAPER/sunset.bmp"));
    // Both folders hold the same file name, so the box looks alike in every row and the stored
    // path alone tells which one was added.
    writeBitmap(homePath("sunset.bmp"));
    struct Row {
        char drive;
        const char* dir;
        const char* path;
    };
    const Row rows[] = {
        {'C', "\\WALLPAPER", "C:\\WALLPAPER\\sunset.bmp"},
        {'c', "\\WALLPAPER", "c:\\WALLPAPER\\sunset.bmp"},
        {'C', "\\", "C:\\sunset.bmp"},
    };
    startVelmora();
    for (const Row& row : rows) {
        std::string where = std::string(1, row.drive) + ":" + row.dir;
        loadList({{}, row.dir, row.drive, 0});
        editList([&](DialogView& d) {
            selectEntry(d, IDC_FILE_LIST, "sunset.bmp");
            d.click(IDC_ADD);
            EXPECT_EQ(listEntries(d.item(IDC_WALLPAPER_LIST)), Strings{"sunset.bmp"}) << where;
            d.click(IDOK);
        });
        EXPECT_EQ(documentList().paths, Strings{row.path}) << where;
    }
    EXPECT_EQ(finish(), 0);
}

// Changing the drive keeps the browse directory if the new drive has it, and fills the drive box
// anew.
TEST_F(EditListTest, PickingADriveStoresItsLowerCaseLetterAndTheRefreshedBoxSelectsItAgain) {
    writeBitmap(homePath("WALLPAPER/c.bmp"));
    // Would appear in the file list if the root were listed in place of \WALLPAPER.
    writeBitmap(homePath("root.bmp"));
    writeBitmap(tempPath("DRIVE_D") + "/WALLPAPER/d.bmp");
    mapDrive('d', tempPath("DRIVE_D"));
    startVelmora();
    loadList({{}, "\\WALLPAPER", 'C', 0});
    editList([&](DialogView& d) {
        HWND drives = d.item(IDC_DRIVE_COMBO);
        // The drives and nothing else: the files of the directory stay out.
        EXPECT_EQ(comboEntries(drives), (Strings{"[-c-]", "[-d-]", "[-z-]"}));
        EXPECT_EQ(comboSelection(drives), "[-c-]");

        pickDrive(d, "[-d-]");
        // Refilling a combo box drops its selection, so the new drive has to be selected again
        // afterwards.
        EXPECT_EQ(comboSelection(drives), "[-d-]");
        // The same directory on the new drive.
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"d.bmp"});
        selectEntry(d, IDC_FILE_LIST, "d.bmp");
        d.click(IDC_ADD);
        d.click(IDOK);
    });
    // The letter is the small one from the "[-d-]" entry, in the document's drive as well as in
    // the added path.
    expectSameList(documentList(), {{"d:\\WALLPAPER\\d.bmp"}, "\\WALLPAPER", 'd', 0}, "after OK");
    EXPECT_EQ(finish(), 0);
}

// Whether browsing was at the root or in a directory the new drive lacks, it ends at the new
// drive's root.
TEST_F(EditListTest, AtTheRootOfAPickedDriveThatLacksTheBrowseDirectoryTheRootIsBrowsedAndAddedFrom) {
    writeBitmap(homePath("WALLPAPER/sunset.bmp"));
    // Has the same name as the file on C, so the "a:" of the added path is the proof of where it
    // came from.
    writeBitmap(tempPath("FLOPPY") + "/sunset.bmp");
    mapDrive('a', tempPath("FLOPPY"));
    startVelmora();
    for (const char* dir : {"\\", "\\WALLPAPER"}) {
        loadList({{}, dir, 'C', 0});
        editList([&](DialogView& d) {
            pickDrive(d, "[-a-]");
            EXPECT_EQ(comboSelection(d.item(IDC_DRIVE_COMBO)), "[-a-]") << dir;
            EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"sunset.bmp"}) << dir;
            // A root offers no "[..]", and this drive has no folders.
            EXPECT_TRUE(listEntries(d.item(IDC_DIR_LIST)).empty()) << dir;
            selectEntry(d, IDC_FILE_LIST, "sunset.bmp");
            d.click(IDC_ADD);
            d.click(IDOK);
        });
        // The stored directory is "\\" in the second pass too: \WALLPAPER is given up when the
        // drive lacks it.
        expectSameList(documentList(), {{"a:\\sunset.bmp"}, "\\", 'a', 0}, dir);
    }
    EXPECT_EQ(finish(), 0);
}

// A stored place is replaced as a whole, drive and directory together, by the one the boxes really
// show.
TEST_F(EditListTest, AStoredBrowsePlaceThatCannotBeEnteredGivesWayToTheOneListed) {
    writeBitmap(homePath("root.bmp"));
    // This folder exists on C so that the row for drive Q would list sunset.bmp if \WALLPAPER were
    // looked for on the wrong drive.
    writeBitmap(homePath("WALLPAPER/sunset.bmp"));
    struct Row {
        const char* what;
        char drive;
        const char* dir;
    };
    // The root of C is current each time; a missing drive's directory is not looked for there.
    const Row rows[] = {
        {"a directory the drive does not have", 'C', "\\GONE"},
        {"a drive that is not there", 'Q', "\\WALLPAPER"},
    };
    startVelmora();
    for (const Row& row : rows) {
        loadList({{}, row.dir, row.drive, 0});
        editList([&](DialogView& d) {
            EXPECT_EQ(comboSelection(d.item(IDC_DRIVE_COMBO)), "[-c-]") << row.what;
            EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"root.bmp"}) << row.what;
            selectEntry(d, IDC_FILE_LIST, "root.bmp");
            d.click(IDC_ADD);
            d.click(IDOK);
        });
        // OK stores the replacement. Its letter is a capital even where 'Q' was stored, unlike the
        // small one left by picking a drive.
        expectSameList(documentList(), {{"C:\\root.bmp"}, "\\", 'C', 0}, row.what);
    }
    EXPECT_EQ(finish(), 0);
}

// The whole added path is 3 + 255 + 9 = 267 bytes, so it also exceeds the 260 of MAX_PATH.
TEST_F(EditListTest, EntersADirectoryWhoseEntryIsLongerThanTwoHundredAndFiftySixBytes) {
    const std::string name(255, 'x');  // the longest name the host allows: "[" name "]" is 257 bytes
    writeBitmap(homePath(name + "/deep.bmp"));
    startVelmora();
    editList([&](DialogView& d) {
        doubleClickEntry(d, IDC_DIR_LIST, "[" + name + "]");
        EXPECT_EQ(listEntries(d.item(IDC_FILE_LIST)), Strings{"deep.bmp"});
        selectEntry(d, IDC_FILE_LIST, "deep.bmp");
        d.click(IDC_ADD);
        d.click(IDOK);
    });
    expectSameList(documentList(), {{"C:\\" + name + "\\deep.bmp"}, "\\" + name, 'C', 0}, "after OK");
    EXPECT_EQ(finish(), 0);
}

TEST_F(EditListTest, AddsTheSelectedFilesInTheFileListsOrderAgainAndAgain) {
    // Created out of order, so the sorted listing is the box's work. notes.txt holds a bitmap as
    // well, which shows that files are chosen by extension, not by content.
    for (const char* name : {"c.bmp", "a.bmp", "d.bmp", "b.bmp", "notes.txt"}) {
        writeBitmap(homePath(std::string("WALLPAPER/") + name));
    }
    writeBitmap(homePath("WALLPAPER/e.bmp"));
    fs::permissions(homePath("WALLPAPER/e.bmp"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A directory with a bitmap's extension must not slip into the file list.
    fs::create_directories(homePath("WALLPAPER/x.bmp"));
    startVelmora();
    loadList({{"C:\\old.bmp"}, "\\WALLPAPER", 'C', 0});
    const std::string dir = "C:\\WALLPAPER\\";
    editList([&](DialogView& d) {
        HWND files = d.item(IDC_FILE_LIST);
        HWND wallpapers = d.item(IDC_WALLPAPER_LIST);
        // Read-only files too; directories only in the directory list.
        EXPECT_EQ(listEntries(files), (Strings{"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}));
        EXPECT_EQ(listEntries(d.item(IDC_DIR_LIST)), (Strings{"[..]", "[x.bmp]"}));

        // Selected beforehand to show below that adding leaves the wallpaper list's selection
        // alone.
        d.selectListEntry(IDC_WALLPAPER_LIST, 0);
        // Picked in the order d, a, c, but added as a, c, d: the file list's order counts, not
        // that of the clicks.
        d.selectListEntries(IDC_FILE_LIST, {3, 0, 2});
        d.click(IDC_ADD);
        EXPECT_EQ(listEntries(wallpapers), (Strings{"old.bmp", "a.bmp", "c.bmp", "d.bmp"}));
        // The files stay selected after Add, so pressing it again would add them again.
        EXPECT_EQ(SendMessage(files, LB_GETSELCOUNT, 0, 0), 3);
        EXPECT_EQ(selectionOf(wallpapers), 0);

        d.doubleClickListEntry(IDC_FILE_LIST, 0);  // a.bmp once more
        d.click(IDC_SELECT_ALL);
        EXPECT_EQ(SendMessage(files, LB_GETSELCOUNT, 0, 0), 5);
        d.click(IDC_ADD);
        // 1 old entry, 3 selected, 1 double-clicked and 5 from Select all make 10; duplicates are
        // not filtered out.
        EXPECT_EQ(listEntries(wallpapers).size(), 10u);
        d.click(IDOK);
    });
    EXPECT_EQ(documentList().paths, (Strings{"C:\\old.bmp", dir + "a.bmp", dir + "c.bmp", dir + "d.bmp", dir + "a.bmp",
                                             dir + "a.bmp", dir + "b.bmp", dir + "c.bmp", dir + "d.bmp", dir + "e.bmp"}));
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_EQ(finish(), 0);
}

// The selection stays at the deleted position if an entry has moved up into it, and steps back by
// one if the last entry went.
TEST_F(EditListTest, DeletingSelectsTheEntryThatTookItsPlaceOrTheNewLastOneAndKeepsTheIndex) {
    const Strings five = {"C:\\W\\0.bmp", "C:\\W\\1.bmp", "C:\\W\\2.bmp", "C:\\W\\3.bmp", "C:\\W\\4.bmp"};
    struct Row {
        const char* what;
        Strings paths;
        int deleted;
        int selected;
        Strings left;
    };
    const Row rows[] = {
        {"the last of five", five, 4, 3, {"0.bmp", "1.bmp", "2.bmp", "3.bmp"}},
        {"entry 1 of five", five, 1, 1, {"0.bmp", "2.bmp", "3.bmp", "4.bmp"}},
        {"the only entry", {"C:\\W\\0.bmp"}, 0, LB_ERR, {}},
    };
    startVelmora();
    for (const Row& row : rows) {
        // The index 4 is kept as a plain number, even in the last row, where no entry is left for
        // it to point at.
        loadList({row.paths, "\\", 'C', 4});
        editList([&](DialogView& d) {
            HWND wallpapers = d.item(IDC_WALLPAPER_LIST);
            d.selectListEntry(IDC_WALLPAPER_LIST, row.deleted);
            d.click(IDC_DELETE);
            EXPECT_EQ(listEntries(wallpapers), row.left) << row.what;
            EXPECT_EQ(selectionOf(wallpapers), row.selected) << row.what;
            d.click(IDOK);
        });
        Strings kept = row.paths;
        // The box is checked by its short texts above; this builds the full paths the document
        // must still hold, to prove that the same entry left both.
        kept.erase(kept.begin() + row.deleted);
        expectSameList(documentList(), {kept, "\\", 'C', 4}, row.what);
    }
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_EQ(finish(), 0);
}

// Unlike Delete, a move that cannot be made is silent, leaves the selection where it was, and does
// not wrap round to the other end.
TEST_F(EditListTest, MovesWithNothingToMoveChangeNothingAndDoNotBeep) {
    const Strings paths = {"C:\\W\\a.bmp", "C:\\W\\b.bmp", "C:\\W\\c.bmp", "C:\\W\\d.bmp"};
    const Strings shown = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    struct Row {
        const char* what;
        int selected;  // -1: nothing selected, which only holds before the first click
        int button;
    };
    const Row rows[] = {
        {"Move up with no selection", -1, IDC_MOVE_UP},
        {"Move down with no selection", -1, IDC_MOVE_DOWN},
        {"Move up on the first entry", 0, IDC_MOVE_UP},
        {"Move down on the last entry", 3, IDC_MOVE_DOWN},
    };
    startVelmora();
    loadList({paths, "\\", 'C', 1});
    editList([&](DialogView& d) {
        HWND wallpapers = d.item(IDC_WALLPAPER_LIST);
        for (const Row& row : rows) {
            // The rows share one dialog, so those without a selection have to come first.
            if (row.selected >= 0) d.selectListEntry(IDC_WALLPAPER_LIST, row.selected);
            d.click(row.button);
            EXPECT_EQ(listEntries(wallpapers), shown) << row.what;
            EXPECT_EQ(selectionOf(wallpapers), row.selected < 0 ? LB_ERR : row.selected) << row.what;
        }
        d.click(IDOK);
    });
    expectSameList(documentList(), {paths, "\\", 'C', 1}, "after OK");
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_EQ(finish(), 0);
}

// Two moves up follow one selection, which works because the moved entry stays selected.
TEST_F(EditListTest, MovingSwapsTheEntryWithItsNeighbourInTheBoxAndInTheListAndFollowsIt) {
    const Strings paths = {"C:\\W\\a.bmp", "C:\\W\\b.bmp", "C:\\W\\c.bmp", "C:\\W\\d.bmp"};
    startVelmora();
    loadList({paths, "\\", 'C', 2});
    editList([&](DialogView& d) {
        HWND wallpapers = d.item(IDC_WALLPAPER_LIST);
        d.selectListEntry(IDC_WALLPAPER_LIST, 2);
        d.click(IDC_MOVE_UP);
        EXPECT_EQ(listEntries(wallpapers), (Strings{"a.bmp", "c.bmp", "b.bmp", "d.bmp"}));
        EXPECT_EQ(selectionOf(wallpapers), 1);
        d.click(IDC_MOVE_UP);
        EXPECT_EQ(listEntries(wallpapers), (Strings{"c.bmp", "a.bmp", "b.bmp", "d.bmp"}));
        EXPECT_EQ(selectionOf(wallpapers), 0);
        d.selectListEntry(IDC_WALLPAPER_LIST, 2);
        d.click(IDC_MOVE_DOWN);
        EXPECT_EQ(listEntries(wallpapers), (Strings{"c.bmp", "a.bmp", "d.bmp", "b.bmp"}));
        EXPECT_EQ(selectionOf(wallpapers), 3);
        d.click(IDOK);
    });
    // The document's order matches the box. The index stays 2 although another entry, d.bmp, now
    // stands there: it does not follow the entry it pointed at.
    expectSameList(documentList(), {{"C:\\W\\c.bmp", "C:\\W\\a.bmp", "C:\\W\\d.bmp", "C:\\W\\b.bmp"}, "\\", 'C', 2},
                   "after OK");
    EXPECT_EQ(finish(), 0);
}

TEST_F(EditListTest, DoubleClickingAnEntryMakesItTheWallpaperAtOnceAndOnlyOkKeepsTheIndex) {
    for (int i = 0; i < 3; ++i) writeBitmap(homePath("WALL/b" + std::to_string(i) + ".bmp"), i + 1);
    const Strings paths = {"C:\\WALL\\b0.bmp", "C:\\WALL\\b1.bmp", "C:\\WALL\\b2.bmp"};
    struct Row {
        int ending;
        std::int16_t index;  // the document's afterwards
    };
    // Double-clicking entry 2 sets the copy's index to the one after it, 3. OK brings that into
    // the document; Cancel leaves the loaded 1.
    const Row rows[] = {{IDOK, 3}, {IDCANCEL, 1}};
    startVelmora();
    for (const Row& row : rows) {
        // Cleared on each pass so that exactly one picture, the preview, is expected below.
        desktop->calls.clear();
        loadList({paths, "\\WALL", 'C', 1});
        // Taken before the dialog opens, to show that a preview does not restart the countdown.
        std::int16_t countdown = document().m_nCountdown;
        editList([&](DialogView& d) {
            d.doubleClickListEntry(IDC_WALLPAPER_LIST, 2);
            EXPECT_EQ(appliedWidths(), std::vector<int>{3}) << row.ending;
            EXPECT_EQ(document().m_wallpapers.m_nIndex, 1) << "the document waits for OK";
            d.click(row.ending);
        });
        EXPECT_EQ(document().m_wallpapers.m_nIndex, row.index) << row.ending;
        // Only the preview: no placement written, no countdown restarted, the wallpaper stays.
        EXPECT_EQ(tileWallPaper(), "<missing>");
        EXPECT_EQ(document().m_nCountdown, countdown);
        // Still one picture after closing: neither ending applies another, so Cancel does not
        // bring back the earlier wallpaper.
        EXPECT_EQ(appliedWidths(), std::vector<int>{3});
    }
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_EQ(finish(), 0);
}

// Plays the same edits twice, first cancelled and then accepted, so the two results differ by the
// closing button alone.
TEST_F(EditListTest, OkCopiesEveryEditBackAndCancelLeavesTheDocumentAsItWas) {
    writeBitmap(homePath("WALL/b0.bmp"), 1);
    writeBitmap(homePath("WALL/b1.bmp"), 2);
    writeBitmap(tempPath("DRIVE_D") + "/d.bmp", 3);
    mapDrive('d', tempPath("DRIVE_D"));
    const ListState before = {{"C:\\WALL\\b0.bmp", "C:\\WALL\\b1.bmp", "C:\\WALL\\gone.bmp"}, "\\WALL", 'C', 1};
    // The outcome of the steps below: b1 deleted, gone.bmp back behind b0 after two moves, d.bmp
    // added, and the browse place now the root of d.
    const ListState edited = {{"C:\\WALL\\b0.bmp", "C:\\WALL\\gone.bmp", "d:\\d.bmp"}, "\\", 'd', 3};
    struct Row {
        int ending;
        // Refers to the two lists above, which outlive the rows.
        const ListState& after;
    };
    const Row rows[] = {{IDCANCEL, before}, {IDOK, edited}};
    startVelmora();
    for (const Row& row : rows) {
        loadList(before);
        editList([&](DialogView& d) {
            d.selectListEntry(IDC_WALLPAPER_LIST, 1);
            // Leaves gone.bmp selected at position 1, which is why the Move up that follows needs
            // no click first.
            d.click(IDC_DELETE);                            // b0, gone
            d.click(IDC_MOVE_UP);                           // gone, b0
            d.doubleClickListEntry(IDC_WALLPAPER_LIST, 1);  // b0 on the desktop, the copy's index 2
            d.selectListEntry(IDC_WALLPAPER_LIST, 0);
            d.click(IDC_MOVE_DOWN);                         // b0, gone
            pickDrive(d, "[-d-]");                          // no \WALL there: the root of d
            d.selectListEntry(IDC_FILE_LIST, 0);
            d.click(IDC_ADD);
            d.doubleClickListEntry(IDC_WALLPAPER_LIST, 2);  // d on the desktop, the copy's index 3
            d.click(row.ending);
        });
        expectSameList(documentList(), row.after, row.ending == IDOK ? "OK" : "Cancel");
        // Accepting the edits does not mark the document as changed either.
        EXPECT_FALSE(document().IsModified());
    }
    // The record was not cleared between the passes: two previews each, widths 1 and 3, and the
    // cancelled pass applied its own as well.
    EXPECT_EQ(appliedWidths(), (std::vector<int>{1, 3, 1, 3}));
    EXPECT_EQ(finish(), 0);
}

// The editor works on a copy made when it opens, while the timer goes on using the document's own
// list, so the two indexes can drift apart.
TEST_F(EditListTest, TicksGoOnChangingFromTheDocumentWhileTheEditorIsOpenAndOkTakesTheCopysIndex) {
    writeProfile("[Action]\r\nPeriod=2\r\n");
    writeBitmap(homePath("WALL/b0.bmp"), 1);
    writeBitmap(homePath("WALL/b1.bmp"), 2);
    struct Row {
        int ending;
        std::int16_t index;
    };
    // The tick moves the document from 0 to 1. Cancel leaves that 1; OK writes back the copy's 0,
    // which the tick never touched.
    const Row rows[] = {{IDCANCEL, 1}, {IDOK, 0}};
    for (const Row& row : rows) {
        // The program starts anew on each pass, so that the countdown begins from the profile's
        // period both times.
        startVelmora();
        // Drops whatever was recorded before this point, so the checks below see the pictures from
        // the ticks alone.
        desktop->calls.clear();
        loadList({{"C:\\WALL\\b0.bmp", "C:\\WALL\\b1.bmp"}, "\\WALL", 'C', 0});
        editList([&](DialogView& d) {
            // The third tick after the countdown was reset to 2 changes the wallpaper.
            advance(2);
            EXPECT_TRUE(desktop->calls.empty()) << row.ending;
            advance(1);
            EXPECT_EQ(appliedWidths(), std::vector<int>{1}) << row.ending;
            // The document moves on at once, without waiting for the dialog to close.
            EXPECT_EQ(document().m_wallpapers.m_nIndex, 1) << row.ending;
            d.click(row.ending);
        });
        EXPECT_EQ(document().m_wallpapers.m_nIndex, row.index) << row.ending;
        EXPECT_EQ(finish(), 0);
    }
}

TEST_F(EditListTest, AFullBoxRefusesEachFurtherFileWithAMessageAndTheListStaysInStep) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) writeBitmap(homePath(std::string("WALL/") + name));
    startVelmora();
    loadList({{"C:\\old.bmp"}, "\\WALL", 'C', 0});
    editList([&](DialogView& d) {
        // Set once the dialog is up and its file list already holds three files. old.bmp takes one
        // of the two places in the wallpaper list, which leaves room for a.bmp.
        user::setListBoxCapacityForTesting(2);
        // Two messages, one each for b.bmp and c.bmp: the first refusal does not end the adding.
        // They are registered before the click because the boxes open while Add is still running.
        for (int i = 0; i < 2; ++i) {
            expectMessageBox([&](MessageBoxView& box) {
                EXPECT_EQ(box.text(), "これ以上追加できません"_sj);
                EXPECT_EQ(box.caption(), "エラー"_sj);
                EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK));
                EXPECT_EQ(box.owner(), d.hwnd());
                box.press(IDOK);
            });
        }
        d.click(IDC_SELECT_ALL);
        d.click(IDC_ADD);
        // Makes sure that both messages really appeared, not just the first.
        reportUnusedExpectations();
        EXPECT_EQ(listEntries(d.item(IDC_WALLPAPER_LIST)), (Strings{"old.bmp", "a.bmp"}));
        d.click(IDOK);
    });
    // A refused file must not enter the copied list either; otherwise box positions and list
    // positions would no longer match for deleting and moving.
    EXPECT_EQ(documentList().paths, (Strings{"C:\\old.bmp", "C:\\WALL\\a.bmp"}));
    EXPECT_EQ(finish(), 0);
}

}  // namespace
