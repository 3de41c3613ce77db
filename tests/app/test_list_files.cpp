// Wallpaper list files as the user meets them: New, Open and Save through the menu and the
// file dialogs, the bytes written and read back, the titles, the recent files at exit, the
// failure messages, a list file cut short (while running and at start-up), saves that
// fail on a full disk without costing the list on disk a single byte, and a save in place
// killed midway that the next start undoes.
#include "app/velmora_app.h"
#include "core/velmora_doc.h"
#include "platform/win/commdlg/file_dialog_template.h"
#include "platform/afx/safe_save.h"
#include "platform/win/commdlg/file_dialog.h"
#include "platform/win/kernel/dos.h"
#include "res/resource.h"
#include "tests/app/velmora_fixture.h"
#include "tests/support/bitmap_files.h"
#include "tests/support/file_conditions.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/harness.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::listFile;
using namespace std::string_literals;
using test::FileDialogView;
using test::MessageBoxView;

// Takes int rather than char because values above 127, such as 0xFF, would be a narrowing error in
// a braced list of signed char. Bytes are appended one at a time, so the zero bytes of a list file
// stay inside the string instead of ending it.
std::string hex(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// Two paths, browse directory \WALL, drive C, next index 1: 47 bytes.
const std::string kExample = hex({
    0x02, 0x00,                                                                                     // count 2
    0x12, 0x43, 0x3A, 0x5C, 0x57, 0x41, 0x4C, 0x4C, 0x5C, 0x73, 0x75, 0x6E, 0x73, 0x65, 0x74, 0x2E,  //
    0x62, 0x6D, 0x70,                                                                               // C:\WALL\sunset.bmp
    0x0F, 0x43, 0x3A, 0x5C, 0x57, 0x41, 0x4C, 0x4C, 0x5C, 0x73, 0x65, 0x61, 0x2E, 0x62, 0x6D, 0x70,  // C:\WALL\sea.bmp
    0x05, 0x5C, 0x57, 0x41, 0x4C, 0x4C,                                                             // \WALL
    0x43, 0x00,                                                                                     // drive C
    0x01, 0x00,                                                                                     // index 1
});
// The paths kExample stores, in the same order, 18 and 15 bytes long; the two constants must
// change together. Tests also count on offsets in kExample: the first path ends before 21, the
// second before 37, where the length byte of the browse directory stands; the drive starts at 43
// and the index at 45.
const std::vector<std::string> kExamplePaths = {"C:\\WALL\\sunset.bmp", "C:\\WALL\\sea.bmp"};

const std::string kAppName = "Windows アプリケーション VELMORA"_sj;
const std::string kBadFormat = "予期しないファイル フォーマットです。"_sj;
const std::string kDiskFull = "デスティネーション ディスクはいっぱいです。"_sj;

// The path stands first, on a line of its own, while cannotWrite sets it in mid-sentence. Both
// compare against the text on screen, so callers pass the full DOS path as the program shows it,
// for example C:\MISSING.VM.
std::string notFound(const std::string& path) {
    return path + "\nこのファイルは見つかりません。\nパスとファイル名が正しいことを確認してから設定してください。"_sj;
}
std::string cannotWrite(const std::string& path) {
    return "他のマシンがオープンしたか又は書き込み禁止のため、"_sj + path + " へ書き込むことができません。"_sj;
}

// Dialogs and boxes are modal: they open and close inside the call that triggers them. A test
// therefore queues its expectations first, in the order the windows will appear, then runs the
// command, and checks files, titles and paths once the command has returned.
class ListFilesTest : public test::VelmoraTest {
protected:
    // Gives bare names in the case they have on disk, as a set, so the order of the directory does
    // not matter. Names with a leading dot are included, which lets a comparison with an exact set
    // also catch temporary files left behind by a save. The folder must exist, or the iterator
    // throws.
    std::set<std::string> filesIn(const std::string& folder = "") const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(homePath(folder))) names.insert(entry.path().filename());
        return names;
    }
    // Replaces the whole mode, not just the write bits: afterwards the owner can read and nobody
    // can write.
    void makeReadOnly(const std::string& name) const { fs::permissions(homePath(name), fs::perms::owner_read); }

    std::string title() const { return test::windowText(mainWindow()); }
    // Copied into a std::string, so the result stays valid when the document later changes its
    // path name. It is empty for a list that has no file yet.
    std::string pathName() const { return static_cast<LPCSTR>(document().GetPathName()); }
    // Walks the document's own list from the head; GetNext returns the element at pos and moves
    // pos on, to null after the last one. An empty list has a null head position and gives an
    // empty vector.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        const CWallpaperList& list = document().m_wallpapers;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.emplace_back(list.GetNext(pos));
        return out;
    }

    // A dialog or message box raised by the menu item has been answered by the time this returns.
    // The id is printed on failure because many tests run several commands.
    void command(UINT id) { EXPECT_TRUE(test::pickMenuItem(mainWindow(), id)) << id; }

    // The user types the name from the root of drive C, the home folder, in the next file
    // dialog and presses Enter, with the file type first picked when it is not the first.
    void choose(const std::string& name, int filterIndex = 1) {
        // The lambda runs later, when the dialog opens, so it holds copies of the name and index.
        // File types are counted from 1 here and from 0 in the combo box: filterIndex 2, every
        // file, picks entry 1. A name may hold a folder with a forward slash, as in LISTS/A.VM.
        expectFileDialog([name, filterIndex](FileDialogView& dialog) {
            if (filterIndex != 1) dialog.pickCombo(commdlg::cmb1, filterIndex - 1);
            dialog.enterName("C:\\" + name);
        });
    }
    void cancelFileDialog() {
        expectFileDialog([](FileDialogView& dialog) { dialog.pressKey(VK_ESCAPE); });
    }
    // The answer is queued before the menu item is picked, since the dialog is already over when
    // command returns. A test that expects a failure message calls choose and command itself, to
    // queue the message between them.
    void openThroughDialog(const std::string& name, int filterIndex = 1) {
        choose(name, filterIndex);
        command(ID_FILE_OPEN);
    }
    // The dialog's question before an existing file is replaced, answered Yes.
    void expectReplaceQuestion() {
        expectMessageBox([](MessageBoxView& box) {
            EXPECT_EQ(box.type(), static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
            box.press(IDYES);
        });
    }
    // One of the framework's failure messages, closed with OK.
    void expectFailure(const std::string& text) {
        // The text is copied because the box appears after this function has returned. The owner
        // must be the main window, so this helper does not suit failures at start-up, where there
        // is no main window; those tests set up their own box.
        expectMessageBox([this, text](MessageBoxView& box) {
            EXPECT_EQ(box.text(), text);
            EXPECT_EQ(box.caption(), kAppName);
            EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_EQ(box.owner(), mainWindow());
            box.press(IDOK);
        });
    }
};

// The list is written before the start because the program opens the file named on its command
// line while starting. Saving under a second name compares a fresh file with the input, so a save
// that wrote nothing could not pass.
TEST_F(ListFilesTest, TheExampleListLoadsAndSavesByteForByte) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    EXPECT_EQ(paths(), kExamplePaths);
    EXPECT_EQ(std::string(document().m_wallpapers.m_strDir), "\\WALL");
    EXPECT_EQ(document().m_wallpapers.m_chDrive, 'C');
    EXPECT_EQ(document().m_wallpapers.m_nIndex, 1);
    EXPECT_EQ(title(), "Velmora - A.VM");
    choose("B.VM");
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(readFile(homePath("B.VM")), kExample);
    EXPECT_EQ(title(), "Velmora - B.VM");
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, SaveOnANewListOffersTheSaveDialogWithWplistVm) {
    start<CVelmoraApp>();
    expectFileDialog([this](FileDialogView& dialog) {
        EXPECT_EQ(dialog.caption(), "名前を付けて保存"_sj);
        EXPECT_EQ(dialog.fileTypes(), (std::vector<std::string>{"壁紙リスト (*.vm)"_sj, "すべてのﾌｧｲﾙ (*.*)"_sj}));
        // Entry 0 is the list type, so a new list is offered as a .vm file unless the user picks
        // otherwise.
        EXPECT_EQ(SendMessage(dialog.item(commdlg::cmb1), CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(dialog.name(), "wplist.vm");
        EXPECT_FALSE(IsWindowVisible(dialog.item(commdlg::chx1))) << "no read-only box";
        EXPECT_EQ(GetWindow(dialog.hwnd(), GW_OWNER), mainWindow());
        EXPECT_EQ(dialog.directory(), "c:\\") << "the current directory, the user's own folder";
        dialog.click(IDOK);  // OK on the proposed name
    });
    command(ID_FILE_SAVE);
    // Nothing added, browse directory \ on drive C, index 0.
    EXPECT_EQ(readFile(homePath("wplist.vm")), hex({0x00, 0x00, 0x01, 0x5C, 0x43, 0x00, 0x00, 0x00}));
    // The title shows the name in upper case while the path name, checked next, keeps the case the
    // dialog returned. Both forms are part of the expected behaviour.
    EXPECT_EQ(title(), "Velmora - WPLIST.VM");
    EXPECT_EQ(pathName(), "C:\\wplist.vm") << "as the dialog gave it";
    EXPECT_EQ(finish(), 0);
}

// The added extension is lower case like the typed name, giving list.vm on disk, and the upper
// casing touches the title alone. The exact set also shows that no file called plain list was
// made.
TEST_F(ListFilesTest, ANameTypedWithoutExtensionGetsVmAndTheTitleIsUpperCase) {
    start<CVelmoraApp>();
    choose("list");
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(filesIn(), std::set<std::string>{"list.vm"});
    EXPECT_EQ(title(), "Velmora - LIST.VM");
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, TheOpenDialogOffersListsThenEveryFileAndCancelChangesNothing) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    expectFileDialog([this](FileDialogView& dialog) {
        EXPECT_EQ(dialog.caption(), "開く"_sj);
        EXPECT_EQ(dialog.fileTypes(), (std::vector<std::string>{"壁紙リスト (*.vm)"_sj, "すべてのﾌｧｲﾙ (*.*)"_sj}));
        EXPECT_EQ(dialog.name(), "*.vm") << "no proposed name: the pattern";
        EXPECT_EQ(dialog.files(), std::vector<std::string>{"A.VM"});
        EXPECT_FALSE(IsWindowVisible(dialog.item(commdlg::chx1))) << "no read-only box";
        EXPECT_EQ(GetWindow(dialog.hwnd(), GW_OWNER), mainWindow());
        EXPECT_EQ(dialog.directory(), "c:\\");
        dialog.click(IDCANCEL);
    });
    // Open is cancelled first, then Save As; the checks that follow cover both. Cancelling must
    // leave the list, its path name and the folder as they were.
    command(ID_FILE_OPEN);
    cancelFileDialog();
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(paths(), kExamplePaths);
    EXPECT_EQ(pathName(), "C:\\A.VM");
    EXPECT_EQ(filesIn(), std::set<std::string>{"A.VM"});
    EXPECT_EQ(finish(), 0);
}

// Where stored and saved differ, the program reads a form it does not write: opening is tolerant
// and saving gives the one normal form.
struct RoundTripCase {
    const char* name;
    std::string stored;  // the file opened
    std::string saved;   // what Save As writes from it
};

TEST_F(ListFilesTest, LongPathsDrivesAndExtraBytesComeThroughOpenAndSave) {
    // These lengths sit on both sides of the point where the length form changes. 254 fits in the
    // single byte FE. 255 would be FF, which is the mark for a longer form, so it is stored as FF
    // followed by the word FF 00. 300 is 0x012C and is stored as FF 2C 01.
    const std::string p254 = "C:\\" + std::string(251, 'a');
    const std::string p255 = "C:\\" + std::string(252, 'b');
    const std::string p300 = "C:\\" + std::string(297, 'c');
    // Literals holding zero bytes carry the s suffix, without which they would end at the first
    // zero. listFile({}, "\\", 'C', 0) gives 00 00 01 5C 43 00 00 00: substr(2) drops the count so
    // that a hand-written count and path can go in front, and replace(4, 2, ...) overwrites the
    // drive word. For 63 01 the low byte 63 is kept as c and the high byte is dropped, so 63 00 is
    // saved.
    const RoundTripCase cases[] = {
        {"paths of 254, 255 and 300 bytes",
         "\x03\x00"s + "\xFE" + p254 + "\xFF\xFF\x00"s + p255 + "\xFF\x2C\x01"s + p300 + "\x01\\" + "C\x00\x00\x00"s,
         "\x03\x00"s + "\xFE" + p254 + "\xFF\xFF\x00"s + p255 + "\xFF\x2C\x01"s + p300 + "\x01\\" + "C\x00\x00\x00"s},
        {"drive 63 01 loads as c", listFile({}, "\\", 'c', 0).replace(4, 2, "\x63\x01"), listFile({}, "\\", 'c', 0)},
        {"extra bytes after the index", kExample + "more", kExample},
        {"the long length form for a short path", "\x01\x00\xFF\x05\x00"s + "C:\\AB" + listFile({}, "\\", 'C', 0).substr(2),
         listFile({"C:\\AB"}, "\\", 'C', 0)},
        {"a zero byte ends a stored path", "\x01\x00\x06"s + "C:\\A\0B"s + listFile({}, "\\", 'C', 0).substr(2),
         listFile({"C:\\A"}, "\\", 'C', 0)},
        {"a negative index", listFile({}, "\\", 'C', -1), listFile({}, "\\", 'C', -1)},
    };
    start<CVelmoraApp>();
    int n = 0;
    // One run of the program handles all cases, and every case has its own pair of names, IN0.VM
    // and OUT0.VM, then IN1.VM and OUT1.VM. A reused output name would bring up the replace
    // question, which is not expected here.
    for (const RoundTripCase& c : cases) {
        std::string in = "IN" + std::to_string(n) + ".VM";
        std::string out = "OUT" + std::to_string(n++) + ".VM";
        writeFile(homePath(in), c.stored);
        openThroughDialog(in);
        EXPECT_EQ(title(), "Velmora - " + in) << c.name;
        choose(out);
        command(ID_FILE_SAVE_AS);
        EXPECT_EQ(readFile(homePath(out)), c.saved) << c.name;
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, AFileCutShortAnywhereIsReportedAndTheListStartsAnew) {
    // Directory, drive and index all differ from those in kExample, so after a failed read each
    // field shows whether it came from the cut file or was left from this one.
    const std::string old = listFile({"C:\\OLD.BMP"}, "\\OLD", 'D', 5);
    writeFile(homePath("OLD.VM"), old);
    start<CVelmoraApp>("C:\\OLD.VM");
    // cut is the number of bytes kept, from 0 to 46 of the 47, so the file is short in every
    // round. The old list is opened again each time because the failure before it emptied the
    // document and changed its browse place.
    for (std::size_t cut = 0; cut < kExample.size(); ++cut) {
        writeFile(homePath("CUT.VM"), kExample.substr(0, cut));
        openThroughDialog("OLD.VM");
        ASSERT_EQ(paths(), std::vector<std::string>{"C:\\OLD.BMP"});
        // The first path takes offsets 3 to 20, so 21 bytes hold it whole; the second takes 22 to
        // 36 and needs 37. With cut 30, whole is 1 and the half-read second path must not be in
        // the list.
        std::size_t whole = (cut >= 21) + (cut >= 37);  // the paths read before the end came
        choose("CUT.VM");
        // Capturing by reference is sound here because the box opens and closes inside the command
        // below, while cut and whole are still in scope.
        expectMessageBox([&](MessageBoxView& box) {
            EXPECT_EQ(box.text(), kBadFormat) << cut;
            EXPECT_EQ(box.caption(), kAppName);
            // While the message is up, the document holds what was read.
            EXPECT_EQ(paths(), std::vector<std::string>(kExamplePaths.begin(), kExamplePaths.begin() + whole)) << cut;
            box.press(IDOK);
        });
        command(ID_FILE_OPEN);
        EXPECT_TRUE(paths().empty()) << cut;
        // A failed read leaves a new, untitled list rather than the old one: the old paths are
        // gone, the path name is empty and the modified flag is clear.
        EXPECT_EQ(title(), "Velmora - wplist") << cut;
        EXPECT_EQ(pathName(), "") << cut;
        EXPECT_FALSE(document().IsModified()) << cut;
        // The browse place keeps what was read of it; the index, the last field, stays.
        std::string dir = cut <= 37 ? "\\OLD" : cut < 43 ? kExample.substr(38, cut - 38) : "\\WALL";
        // With cut 37 the length byte at offset 37 is missing and the old directory stays. With 38
        // the length is there but no text, giving an empty directory; with 40 the two bytes \W
        // remain. From 43 on it is whole.
        EXPECT_EQ(std::string(document().m_wallpapers.m_strDir), dir) << cut;
        // The drive is a word at offsets 43 and 44. With 44 bytes just half of it is there and the
        // old D stays; 45 bytes are enough to set C.
        EXPECT_EQ(document().m_wallpapers.m_chDrive, cut >= 45 ? 'C' : 'D') << cut;
        EXPECT_EQ(document().m_wallpapers.m_nIndex, 5) << cut;
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, AFileCutShortAtStartUpEndsTheProgram) {
    // An empty file, half a count, a list ending right after its first path, and one lacking the
    // last byte of the index.
    const std::size_t cuts[] = {0, 1, 21, 46};
    for (std::size_t cut : cuts) {
        writeFile(homePath("CUT.VM"), kExample.substr(0, cut));
        expectMessageBox([cut](MessageBoxView& box) {
            EXPECT_EQ(box.text(), kBadFormat) << cut;
            EXPECT_EQ(box.owner(), nullptr) << "there is no main window";
            box.press(IDOK);
        });
        start<CVelmoraApp>("C:\\CUT.VM");
        // Initialisation still reports success although no window was made, and the exit code is
        // 0: the program ends in the normal way rather than with an error. Each round then starts
        // a fresh run, so finish has to be called inside the loop.
        EXPECT_TRUE(initResult());
        EXPECT_EQ(mainWindow(), nullptr) << cut;
        EXPECT_EQ(finish(), 0) << cut;
    }
}

TEST_F(ListFilesTest, AMissingFileOnTheCommandLineShowsItsFullUpperCasePathAndTheProgramEnds) {
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), notFound("C:\\MISSING.VM"));
        EXPECT_EQ(box.caption(), kAppName);
        EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        box.press(IDOK);
    });
    start<CVelmoraApp>("lists\\..\\missing.vm");
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, OpeningListBAfterListALeavesExactlyB) {
    for (int i = 1; i <= 5; ++i) bitmap(i);
    // The lists differ in paths, directory, index and even the case of the drive letter, so
    // anything left over from A after opening B would show.
    writeFile(homePath("A.VM"), listFile({"C:\\WALL\\B1.BMP", "C:\\WALL\\B2.BMP", "C:\\WALL\\B3.BMP"}, "\\A", 'C', 2));
    writeFile(homePath("B.VM"), listFile({"C:\\WALL\\B4.BMP", "C:\\WALL\\B5.BMP"}, "\\WALL", 'c', 1));
    start<CVelmoraApp>();
    openThroughDialog("A.VM");
    openThroughDialog("B.VM");
    EXPECT_EQ(paths(), (std::vector<std::string>{"C:\\WALL\\B4.BMP", "C:\\WALL\\B5.BMP"}));
    EXPECT_EQ(std::string(document().m_wallpapers.m_strDir), "\\WALL");
    EXPECT_EQ(document().m_wallpapers.m_chDrive, 'c');
    EXPECT_EQ(document().m_wallpapers.m_nIndex, 1);
    // The index counts from 0, so B's index 1 selects B5.BMP. The picture handed to the desktop
    // confirms it: the low byte of its first pixel is 5, where B4.BMP or a picture from A would
    // give another number.
    pressNext();
    ASSERT_EQ(desktop->calls.size(), 1u);
    EXPECT_EQ(desktop->calls[0].picture.pixels.at(0) & 0xFF, 5u) << "B's second path";
    EXPECT_EQ(finish(), 0);
}

// Opening a file that is already open activates its window instead of reading it again. The file
// on disk is changed in between to an empty list, so a second read would be seen as lost paths.
// The window must start as an icon, or the check that it came up would prove nothing.
TEST_F(ListFilesTest, OpeningTheOpenListAgainReadsNothingAndBringsTheWindowUp) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    ASSERT_TRUE(IsIconic(mainWindow()));
    writeFile(homePath("A.VM"), listFile({}, "\\", 'C', 0));  // changed behind the program's back
    openThroughDialog("A.VM");
    EXPECT_EQ(paths(), kExamplePaths);
    EXPECT_FALSE(IsIconic(mainWindow()));
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, AFileWithoutTheListExtensionOpensUnderEveryFile) {
    writeFile(homePath("LIST.TXT"), kExample);
    start<CVelmoraApp>();
    // File type 2 is every file; the name has no .vm ending and must be taken as typed, without an
    // extension added.
    openThroughDialog("LIST.TXT", 2);
    EXPECT_EQ(paths(), kExamplePaths);
    EXPECT_EQ(title(), "Velmora - LIST.TXT");
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, SaveAfterOpenWritesBackWithoutADialog) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    pressNext();  // the index moves on: 1 -> 2
    command(ID_FILE_SAVE);
    // The first 45 bytes are everything before the index, so a save after one step must change the
    // index word and nothing else. The check on the folder shows that no helper file remains
    // beside the list.
    EXPECT_EQ(readFile(homePath("A.VM")), kExample.substr(0, 45) + test::le16(2));
    EXPECT_EQ(filesIn(), (std::set<std::string>{"A.VM"}));
    EXPECT_EQ(title(), "Velmora - A.VM");
    EXPECT_EQ(finish(), 0);
}

// The mode bits are the read-only attribute for every user: the tests may run as root, who
// could write the file all the same, and the list is still read-only to it.
TEST_F(ListFilesTest, AReadOnlyListSendsSaveToTheSaveDialogForEveryUserRootIncluded) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    makeReadOnly("A.VM");
    // Moving the index on makes the list in memory differ from the file, so a write that went
    // through by mistake would change the bytes compared below.
    pressNext();
    expectFileDialog([](FileDialogView& dialog) {
        EXPECT_EQ(dialog.name(), "A.VM") << "the path name";
        dialog.pressKey(VK_ESCAPE);
    });
    command(ID_FILE_SAVE);
    // Picked in the dialog all the same, it cannot be written.
    choose("A.VM");
    // The replace question comes before the attempt to write, and the failure message after it;
    // the expectations must be queued in that order. The document keeps its old path name because
    // the save did not succeed.
    expectReplaceQuestion();
    expectFailure(cannotWrite("C:\\A.VM"));
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(readFile(homePath("A.VM")), kExample);
    EXPECT_EQ(filesIn(), std::set<std::string>{"A.VM"});
    EXPECT_EQ(pathName(), "C:\\A.VM");
    EXPECT_EQ(title(), "Velmora - A.VM");
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, NewEmptiesTheListWithoutAQuestionAndKeepsTheBrowsePlaceAndIndex) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    pressNext();
    // Any countdown under way is dropped by New: the value set here must be back at the full
    // period afterwards, while the browse directory and the index, 2 after the step, are kept.
    document().m_nCountdown = 7;
    command(ID_FILE_NEW);
    EXPECT_TRUE(paths().empty());
    EXPECT_EQ(title(), "Velmora - wplist");
    EXPECT_EQ(pathName(), "");
    EXPECT_EQ(std::string(document().m_wallpapers.m_strDir), "\\WALL");
    EXPECT_EQ(document().m_wallpapers.m_nIndex, 2);
    EXPECT_EQ(document().m_nCountdown, document().m_nPeriod);
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, LeavingWithoutSavingAsksNothingAndChangesNoFile) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    pressNext();
    // Paths and index now both differ from the file, so leaving really does discard changes.
    document().m_wallpapers.AddTail("C:\\WALL\\NEW.BMP");
    EXPECT_EQ(finish(), 0);  // any question would fail the test as unexpected
    EXPECT_EQ(readFile(homePath("A.VM")), kExample);
}

TEST_F(ListFilesTest, OpeningAThenBPutsBFirstInTheRecentFilesWrittenAtExit) {
    writeFile(homePath("A.VM"), kExample);
    writeFile(homePath("B.VM"), kExample);
    start<CVelmoraApp>();
    // The profile is put in place during a first run that opens nothing, and its entries have to
    // survive that run's exit. The second run then pushes A and B in front of them: the last
    // opened comes first, and the old entries move from places 1 and 2 to 3 and 4.
    writeProfile("[Recent File List]\r\nFile1=C:\\OLD1.VM\r\nFile2=C:\\OLD2.VM\r\n");
    EXPECT_EQ(finish(), 0);
    start<CVelmoraApp>();
    openThroughDialog("A.VM");
    openThroughDialog("B.VM");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(readFile(profilePath()),
              "[Recent File List]\r\nFile1=C:\\B.VM\r\nFile2=C:\\A.VM\r\nFile3=C:\\OLD1.VM\r\nFile4=C:\\OLD2.VM\r\n");
}

TEST_F(ListFilesTest, CtrlOCtrlSAndCtrlNWorkAsTheirMenuEntries) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>();
    // The program starts as an icon; the window is restored before keys are sent to it.
    ShowWindow(mainWindow(), SW_RESTORE);
    choose("A.VM");
    test::pressKey(mainWindow(), 'O', Qt::ControlModifier);
    EXPECT_EQ(paths(), kExamplePaths);
    pressNext();
    // This list has a path name, so Ctrl+S writes without a dialog. After Ctrl+N there is no path
    // name, and the same key must bring up the save dialog with the proposed name instead.
    test::pressKey(mainWindow(), 'S', Qt::ControlModifier);
    EXPECT_EQ(readFile(homePath("A.VM")), kExample.substr(0, 45) + test::le16(2));
    test::pressKey(mainWindow(), 'N', Qt::ControlModifier);
    EXPECT_TRUE(paths().empty());
    EXPECT_EQ(title(), "Velmora - wplist");
    expectFileDialog([](FileDialogView& dialog) {
        EXPECT_EQ(dialog.name(), "wplist.vm");
        dialog.pressKey(VK_ESCAPE);
    });
    test::pressKey(mainWindow(), 'S', Qt::ControlModifier);
    EXPECT_EQ(finish(), 0);
}

struct OpenFailureCase {
    const char* name;
    std::string text;
};

TEST_F(ListFilesTest, AFileThatCannotBeOpenedIsReportedAndTheListStaysAsItWas) {
    writeFile(homePath("A.VM"), kExample);
    writeFile(homePath("LOCKED.VM"), kExample);
    fs::permissions(homePath("LOCKED.VM"), fs::perms::none);
    writeFile(homePath("HELD.VM"), kExample);
    // Stays open until the end of the test, when its destructor closes it. Closing it earlier
    // would let HELD.VM open without an error.
    CFile holder;  // another program writing the file, with exclusive access
    ASSERT_TRUE(holder.Open("C:\\HELD.VM", CFile::modeReadWrite | CFile::shareExclusive));
    const OpenFailureCase cases[] = {
        {"LOCKED.VM", "他のマシンがオープンしたため、C:\\LOCKED.VM から読み込むことができません。"_sj},
        {"HELD.VM", "ドキュメントのオープンに失敗しました。"_sj},
    };
    start<CVelmoraApp>("C:\\A.VM");
    // Comes after the start and stays in force for the rest of the test. Mode bits do not stop
    // root, so without it LOCKED.VM could be opened when the tests run as root.
    test::PermissionsEnforced asAnyUser;
    for (const OpenFailureCase& c : cases) {
        choose(c.name);
        expectFailure(c.text);
        command(ID_FILE_OPEN);
        // Unlike a file cut short, a file that cannot be opened fails before anything is read, so
        // the document is not emptied and keeps its paths, path name and title.
        EXPECT_EQ(paths(), kExamplePaths) << c.name;
        EXPECT_EQ(pathName(), "C:\\A.VM") << c.name;
        EXPECT_EQ(title(), "Velmora - A.VM") << c.name;
    }
    EXPECT_EQ(finish(), 0);
}

struct SaveFailureCase {
    const char* name;
    const char* chosen;  // in the save dialog
    bool exists;         // the replace question comes first
    std::string text;
};

TEST_F(ListFilesTest, ASaveThatCannotBeMadeIsReportedAndLeavesNoFile) {
    writeFile(homePath("A.VM"), kExample);
    writeFile(homePath("HELD.VM"), "held");
    // Creating the file also creates the folder, and it has to happen before the next line takes
    // away the right to add entries. Reading and searching stay allowed, so the save fails at
    // making the new file and not at finding the folder.
    writeFile(homePath("LOCKED/.keep"), "");
    fs::permissions(homePath("LOCKED"), fs::perms::owner_read | fs::perms::owner_exec);
    // On Linux every write to /dev/full fails as on a full disk. The link counts as an existing
    // file, so the replace question comes first.
    fs::create_symlink("/dev/full", homePath("FULL.VM"));
    CFile reader;  // another program reading the file, denying writers
    ASSERT_TRUE(reader.Open("C:\\HELD.VM", CFile::modeRead | CFile::shareDenyWrite));
    const SaveFailureCase cases[] = {
        {"file another has open", "HELD.VM", true, cannotWrite("C:\\HELD.VM")},
        {"folder that takes no new file", "LOCKED/NEW.VM", false, cannotWrite("C:\\LOCKED\\NEW.VM")},
        {"full disk", "FULL.VM", true, kDiskFull},
    };
    start<CVelmoraApp>("C:\\A.VM");
    test::PermissionsEnforced asAnyUser;
    for (const SaveFailureCase& c : cases) {
        choose(c.chosen);
        if (c.exists) expectReplaceQuestion();
        expectFailure(c.text);
        command(ID_FILE_SAVE_AS);
        EXPECT_EQ(pathName(), "C:\\A.VM") << c.name;
        EXPECT_EQ(title(), "Velmora - A.VM") << c.name;
    }
    EXPECT_EQ(readFile(homePath("HELD.VM")), "held");
    // A failed save may neither add a file nor remove one: FULL.VM is still there as a link, and
    // the device behind it is checked next, since a save that replaced or deleted its target would
    // have hit that.
    EXPECT_EQ(filesIn(), (std::set<std::string>{"A.VM", "FULL.VM", "HELD.VM", "LOCKED"}));
    EXPECT_EQ(filesIn("LOCKED"), std::set<std::string>{".keep"});
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(finish(), 0);
    // Entries of a folder cannot be deleted without write permission on it, so the rights are
    // given back before the home folder is cleared.
    fs::permissions(homePath("LOCKED"), fs::perms::owner_all);
}

// exists matters just for cases with a chosen name: Save to the path name shows no dialog and so
// asks nothing, whatever the flag says.
struct FullDiskCase {
    const char* name;
    UINT command;
    const char* chosen;  // in the save dialog; none for Save to the path name
    bool exists;
    bool folderTakesNewFiles;
};

TEST_F(ListFilesTest, ASaveOnAFullDiskLeavesEveryListOnDiskAsItWas) {
    const FullDiskCase cases[] = {
        {"Save to the path name", ID_FILE_SAVE, nullptr, true, true},
        {"Save As over another list", ID_FILE_SAVE_AS, "B.VM", true, true},
        {"Save As a new list", ID_FILE_SAVE_AS, "NEW.VM", false, true},
        {"Save in a folder that takes no new file", ID_FILE_SAVE, nullptr, true, false},
    };
    // A list longer than the disk has room for, over a short one.
    const std::string longList = listFile(std::vector<std::string>(20, "C:\\WALL\\PICTURE.BMP"), "\\WALL", 'C', 0);
    // The short list takes 8 bytes. The long one has 20 paths of 19 bytes with a length byte each,
    // 400 bytes, and 12 more for count, directory, drive and index: 412 in all.
    const std::string shortList = listFile({}, "\\", 'C', 0);
    for (const FullDiskCase& c : cases) {
        fs::create_directories(homePath("LISTS"));
        // The last case leaves the folder without write permission until its end; full rights are
        // needed here to clear out the files of the round before and write new ones.
        fs::permissions(homePath("LISTS"), fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(homePath("LISTS"))) fs::remove(entry.path());
        writeFile(homePath("LISTS/A.VM"), longList);
        writeFile(homePath("LISTS/B.VM"), shortList);
        start<CVelmoraApp>("C:\\LISTS\\A.VM");
        // Must follow the start: the program holds the 412-byte list in memory while the disk has
        // the 8-byte one. Damage by a failed save would then show as a change in the short file.
        writeFile(homePath("LISTS/A.VM"), shortList);  // since changed on disk, so the save is the longer
        if (!c.folderTakesNewFiles) fs::permissions(homePath("LISTS"), fs::perms::owner_read | fs::perms::owner_exec);
        if (c.chosen != nullptr) choose(std::string("LISTS/") + c.chosen);
        if (c.exists && c.chosen != nullptr) expectReplaceQuestion();
        expectFailure(kDiskFull);
        {
            test::PermissionsEnforced asAnyUser;
            // The limit is 108 bytes, enough for the short list but not for 412, so the write
            // fails partway with some bytes already out. Both guards end with this block, so that
            // the test's own file work and the program's exit are not held to them.
            test::FileSizeLimit fills(shortList.size() + 100);
            command(c.command);
        }
        EXPECT_EQ(readFile(homePath("LISTS/A.VM")), shortList) << c.name;
        EXPECT_EQ(readFile(homePath("LISTS/B.VM")), shortList) << c.name;
        // Neither a half-written NEW.VM nor a temporary file may remain, also in the case where
        // the folder refuses new files and the list has to be written in place.
        EXPECT_EQ(filesIn("LISTS"), (std::set<std::string>{"A.VM", "B.VM"})) << c.name;
        EXPECT_EQ(pathName(), "C:\\LISTS\\A.VM") << c.name;
        EXPECT_EQ(title(), "Velmora - A.VM") << c.name;
        EXPECT_EQ(finish(), 0);
        fs::permissions(homePath("LISTS"), fs::perms::owner_all);
    }
}

// DOS names ignore case, and so do the dialogs: a name that matches an existing file but for
// case is that file, found by Open, asked about by Save As and written under its own name.
TEST_F(ListFilesTest, TheDialogsFindANameWithoutCase) {
    writeFile(homePath("Keep.vm"), kExample);
    start<CVelmoraApp>();
    openThroughDialog("KEEP.VM");
    EXPECT_EQ(paths(), kExamplePaths);
    EXPECT_EQ(pathName(), "C:\\KEEP.VM");

    pressNext();  // the index moves on: 1 -> 2
    // The message box is expected from inside the dialog's handler because it appears while the
    // dialog is still open. No returns to the dialog, which then needs Escape to close; otherwise
    // the command would not return.
    expectFileDialog([this](FileDialogView& dialog) {
        expectMessageBox([](MessageBoxView& box) {
            EXPECT_EQ(box.text(), "C:\\KEEP.VM は既に存在します。\n上書きしますか?"_sj);
            box.press(IDNO);
        });
        dialog.enterName("keep.vm");
        dialog.pressKey(VK_ESCAPE);
    });
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(readFile(homePath("Keep.vm")), kExample) << "No keeps the file";

    choose("keep.vm");
    expectReplaceQuestion();
    command(ID_FILE_SAVE_AS);
    // One name in the folder proves that the save went to the existing file. On a host file system
    // that tells case apart, writing to keep.vm would have left a second file beside Keep.vm.
    EXPECT_EQ(filesIn(), std::set<std::string>{"Keep.vm"});
    EXPECT_EQ(readFile(homePath("Keep.vm")), kExample.substr(0, 45) + test::le16(2));
    EXPECT_EQ(pathName(), "C:\\Keep.vm") << "the file's own name, as the dialog gave it";
    EXPECT_EQ(title(), "Velmora - KEEP.VM");
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, SavingAnOpenedListUnderItsProposedUpperCaseNameAsksFirst) {
    writeFile(homePath("my list.vm"), kExample);
    start<CVelmoraApp>("C:\\my list.vm");
    // Opening turns the path name to upper case, and the save dialog proposes that form. It
    // differs in case from the name on disk yet means the same file, so pressing OK at once must
    // still ask before replacing it.
    EXPECT_EQ(pathName(), "C:\\MY LIST.VM");
    pressNext();
    expectFileDialog([](FileDialogView& dialog) {
        EXPECT_EQ(dialog.name(), "MY LIST.VM");
        dialog.click(IDOK);  // OK on the proposed name
    });
    expectReplaceQuestion();
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(filesIn(), std::set<std::string>{"my list.vm"});
    EXPECT_EQ(readFile(homePath("my list.vm")), kExample.substr(0, 45) + test::le16(2));
    EXPECT_EQ(finish(), 0);
}

// The Open dialog, and its warning driven with keys where the window system sends them: the
// warning is its own, on top with the keys, and Escape closes the warning before the dialog.
TEST_F(ListFilesTest, AWarningFromTheOpenDialogHasTheKeysAndEscapeClosesItFirst) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>();
    // Keys sent to the screen go to whichever window holds the keyboard, so the main window must
    // be up and not an icon.
    restoreFromIcon();
    expectFileDialog([this](FileDialogView& dialog) {
        EXPECT_EQ(dialog.caption(), "開く"_sj);
        EXPECT_EQ(GetWindow(dialog.hwnd(), GW_OWNER), mainWindow());
        EXPECT_EQ(test::keyboardWindow(), dialog.hwnd());
        expectMessageBox([&dialog](MessageBoxView& box) {
            EXPECT_EQ(box.text(), "C:\\MISSING.VM\n"s + "ファイルが見つかりません。\nファイル名を確認してください。"_sj);
            EXPECT_EQ(box.owner(), dialog.hwnd());
            EXPECT_EQ(test::keyboardWindow(), box.hwnd()) << "the warning has the keys";
            // The warning disables the dialog beneath it. The Escape sent next therefore reaches
            // the warning alone, and the dialog has to be enabled and have the keys again before a
            // second Escape closes it.
            EXPECT_FALSE(IsWindowEnabled(dialog.hwnd()));
            test::pressKeyOnScreen(VK_ESCAPE);
        });
        dialog.enterName("MISSING.VM");
        EXPECT_TRUE(IsWindowEnabled(dialog.hwnd()));
        EXPECT_EQ(test::keyboardWindow(), dialog.hwnd()) << "the dialog has the keys again";
        test::pressKeyOnScreen(VK_ESCAPE);
    });
    command(ID_FILE_OPEN);
    EXPECT_TRUE(paths().empty());
    // The program still listens: Ctrl+O where the keyboard is opens the dialog again.
    EXPECT_EQ(test::keyboardWindow(), mainWindow());
    choose("A.VM");
    test::pressKeyOnScreen('O', Qt::ControlModifier);
    EXPECT_EQ(paths(), kExamplePaths);
    EXPECT_EQ(finish(), 0);
}

// The window system activates a window as a click on it, Alt+Tab or a taskbar does.
void activateAsTheWindowSystemDoes(HWND hwnd) {
    user::widgetOf(hwnd)->window()->activateWindow();
    // Activation reaches the program as queued events; they are handled here so that callers can
    // check the result at once.
    user::pumpMessages();
}

// A window that a modal dialog or box disables hands the activation, and the keys with it,
// on to the enabled window on top of it, however it was activated.
TEST_F(ListFilesTest, ADisabledWindowThatIsActivatedHandsTheKeysToTheWindowOnTop) {
    start<CVelmoraApp>();
    restoreFromIcon();
    expectFileDialog([this](FileDialogView& dialog) {
        expectMessageBox([this, &dialog](MessageBoxView& box) {
            // Both windows are disabled while the box is up: the main window by the dialog, the
            // dialog by the box. Activating either must end at the box, even from the main window,
            // two levels down.
            for (HWND under : {mainWindow(), dialog.hwnd()}) {
                activateAsTheWindowSystemDoes(under);
                EXPECT_EQ(test::keyboardWindow(), box.hwnd()) << "the box has the keys";
                EXPECT_EQ(GetActiveWindow(), box.hwnd());
            }
            test::pressKeyOnScreen(VK_RETURN);
        });
        dialog.enterName("MISSING.VM");
        // With the box gone, the dialog is the enabled window on top, so the same activation now
        // ends there. After the dialog closes, the main window keeps it.
        activateAsTheWindowSystemDoes(mainWindow());
        EXPECT_EQ(test::keyboardWindow(), dialog.hwnd()) << "then the dialog has them";
        test::pressKeyOnScreen(VK_ESCAPE);
    });
    command(ID_FILE_OPEN);
    activateAsTheWindowSystemDoes(mainWindow());
    EXPECT_EQ(test::keyboardWindow(), mainWindow()) << "an enabled window keeps the activation";
    EXPECT_EQ(finish(), 0);
}

// The replace question stands over its dialog until it is answered: neither the dialog nor
// the main window beneath can be closed under it, and No goes back to the dialog.
TEST_F(ListFilesTest, TheReplaceQuestionNeverOutlivesItsDialog) {
    writeFile(homePath("A.VM"), kExample);
    start<CVelmoraApp>("C:\\A.VM");
    restoreFromIcon();
    pressNext();
    expectFileDialog([this](FileDialogView& dialog) {
        expectMessageBox([this, &dialog](MessageBoxView& box) {
            EXPECT_EQ(box.owner(), dialog.hwnd());
            EXPECT_EQ(test::keyboardWindow(), box.hwnd());
            // Both closes are tried while the question is up, and the pump delivers them before
            // the checks; otherwise the windows might look open just because the requests were
            // still waiting.
            dialog.close();
            user::widgetOf(mainWindow())->window()->close();
            user::pumpMessages();
            EXPECT_TRUE(IsWindowVisible(box.hwnd()));
            EXPECT_TRUE(dialog.isOpen());
            EXPECT_TRUE(IsWindow(mainWindow()));
            box.press(IDNO);
        });
        dialog.enterName("A.VM");
        EXPECT_TRUE(dialog.isOpen()) << "No goes back to the dialog";
        // The same call that had no effect under the question closes the dialog now that the
        // question has been answered.
        dialog.close();
    });
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(readFile(homePath("A.VM")), kExample);
    EXPECT_EQ(GetActiveWindow(), mainWindow());
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, ASaveInPlaceKilledMidwayIsUndoneAtTheNextStart) {
    writeFile(homePath("LISTS/A.VM"), kExample);
    // With no new file allowed in the folder, a save has to overwrite the list itself, which is
    // the case where a kill can leave it half old and half new.
    fs::permissions(homePath("LISTS"), fs::perms::owner_read | fs::perms::owner_exec);
    // The save of a longer list into the folder that takes no new file, killed halfway.
    const std::string longList = listFile(std::vector<std::string>(20, "C:\\WALL\\PICTURE.BMP"), "\\WALL", 'C', 0);
    // Stops after 206 of the 412 bytes, well past the 47 bytes of the old list, so none of the old
    // content is left in the file and it has to come back from elsewhere.
    ASSERT_TRUE(test::killedWritingInPlace(homePath("LISTS/A.VM"), longList, longList.size() / 2));
    ASSERT_NE(readFile(homePath("LISTS/A.VM")), kExample) << "the kill damaged the list";
    // A start that opens another list, or none, still mends it.
    start<CVelmoraApp>();
    EXPECT_EQ(readFile(homePath("LISTS/A.VM")), kExample);
    openThroughDialog("LISTS/A.VM");
    EXPECT_EQ(paths(), kExamplePaths);
    // The old bytes are kept outside the list's folder, and undoing the save leaves nothing extra
    // beside the list.
    EXPECT_EQ(filesIn("LISTS"), std::set<std::string>{"A.VM"});
    EXPECT_EQ(finish(), 0);
    fs::permissions(homePath("LISTS"), fs::perms::owner_all);
}

TEST_F(ListFilesTest, AListRewrittenAfterAKilledSaveIsLeftAloneAndTheUserIsToldOnceWhereTheOldOneIs) {
    writeFile(homePath("LISTS/A.VM"), kExample);
    fs::permissions(homePath("LISTS"), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string longList = listFile(std::vector<std::string>(20, "C:\\WALL\\PICTURE.BMP"), "\\WALL", 'C', 0);
    ASSERT_TRUE(test::killedWritingInPlace(homePath("LISTS/A.VM"), longList, longList.size() / 2));
    // Another program wrote a newer list over it, in place, before the next start.
    fs::permissions(homePath("LISTS"), fs::perms::owner_all);
    const std::string newer = listFile({"C:\\WALL\\NEWER.BMP"}, "\\WALL", 'C', 0);
    // The file now matches neither the old list nor the interrupted save. Putting the old bytes
    // back would destroy this newer work, so the start has to leave it alone.
    writeFile(homePath("LISTS/A.VM"), newer);
    // The old list stays under the program's state folder, not beside A.VM. The message gives this
    // place as a DOS path, so the host path is converted for the comparison.
    const std::string kept = temp().state() + "/velmora/old-bytes/A.VM.1";
    expectMessageBox([&](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "C:\\LISTS\\A.VM"s + " は保存が中断された後に書き換えられていたため、元に戻しませんでした。以前の内容は "_sj +
                                  *kernel::hostToDosPath(kept) + " にあります。"_sj);
        EXPECT_EQ(box.caption(), kAppName);
        EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        box.press(IDOK);
    });
    start<CVelmoraApp>("C:\\LISTS\\A.VM");
    EXPECT_EQ(readFile(homePath("LISTS/A.VM")), newer);
    EXPECT_EQ(paths(), std::vector<std::string>{"C:\\WALL\\NEWER.BMP"});
    EXPECT_EQ(readFile(kept), kExample);
    EXPECT_EQ(finish(), 0);
    // The next start has nothing more to tell.
    start<CVelmoraApp>("C:\\LISTS\\A.VM");
    EXPECT_EQ(paths(), std::vector<std::string>{"C:\\WALL\\NEWER.BMP"});
    EXPECT_EQ(finish(), 0);
}

TEST_F(ListFilesTest, UnderAFileSizeLimitASaveGivesTheFullDiskMessageAndKeepsTheList) {
    // As a shell's `ulimit -f` leaves it: a write past the limit raises SIGXFSZ, which ends
    // a program that takes no care of it.
    std::signal(SIGXFSZ, SIG_DFL);
    const std::string longList = listFile(std::vector<std::string>(20, "C:\\WALL\\PICTURE.BMP"), "\\WALL", 'C', 0);
    const std::string shortList = listFile({}, "\\", 'C', 0);
    writeFile(homePath("LISTS/A.VM"), longList);
    // Has to come after the signal is put back to its default: what the program sets up for
    // SIGXFSZ while starting is what the save relies on later.
    start<CVelmoraApp>("C:\\LISTS\\A.VM");
    writeFile(homePath("LISTS/A.VM"), shortList);
    expectFailure(kDiskFull);
    {
        // The signal handling set up by the program stays in force under this limit of 108 bytes.
        // With the default action the signal would end the test process itself; otherwise the
        // write returns an error for a file too large, which must lead to the same message as a
        // full disk.
        test::FileSizeLimit fills(shortList.size() + 100, test::FileSizeLimit::Signal::asTheProgramSetIt);
        command(ID_FILE_SAVE);
    }
    EXPECT_EQ(readFile(homePath("LISTS/A.VM")), shortList);
    EXPECT_EQ(filesIn("LISTS"), std::set<std::string>{"A.VM"});
    EXPECT_EQ(finish(), 0);
}

}  // namespace
