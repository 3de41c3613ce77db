// The open and save dialogs driven as a person drives them: typing in the file name line,
// Enter, clicks and double-clicks in the lists, picks in the drop-down boxes, the keyboard's
// Tab and mnemonics, and the boxes the dialog raises over itself.
#include "platform/win/commdlg/file_dialog.h"

#include "platform/win/commdlg/file_dialog_template.h"
#include "platform/win/commdlg/file_name.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window.h"
#include "tests/support/window_actions.h"
#include "tests/support/host_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace commdlg;
using test::FileDialogView;
using test::MessageBoxView;
using Entries = std::vector<std::string>;

// The filters of the program's list files, as the framework passes them.
const std::string kFilters = std::string("壁紙リスト (*.vm)"_sj) + '\0' + "*.vm" + '\0' +
                             "すべてのﾌｧｲﾙ (*.*)"_sj + '\0' + "*.*" + '\0' + '\0';

// These texts begin with a line break because the box shows the full path on its first line and
// the message below it; the tests put the path in front.
const std::string kFileMissing = "\nファイルが見つかりません。\nファイル名を確認してください。"_sj;
const std::string kPathMissing = "\nパスが見つかりません。\nパスを確認してください。"_sj;
const std::string kInvalidName = "\nこのファイル名は正しくありません。"_sj;

// GetOpenFileName and GetSaveFileName return only when the dialog has closed. Each test therefore
// first queues what the user will do with inDialog and inBox, then makes the call, and looks at
// the buffers afterwards.
class FileDialogTest : public test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The standard controls have to be registered before the owner is made below, since it is
        // a STATIC window.
        user::registerStandardControls();
        temp().makeDir("home/lists/spring");
        temp().makeDir("home/lists/Summer");
        temp().writeFile("home/lists/Keep.vm", "list");
        temp().writeFile("home/lists/other.vm", "list");
        temp().writeFile("home/lists/notes.txt", "text");
        // A name with an empty extension; it shows that *.* matches it and that its final dot is
        // kept in the list.
        temp().writeFile("home/lists/odd.", "text");
        temp().writeFile("home/lists/spring/april.vm", "list");
        // The program browses from C:\LISTS, the home folder being drive C.
        temp().enter(temp().home() + "/lists");
        // Reset only after the folder has been entered, so that drive C starts out with C:\LISTS
        // as its current directory.
        kernel::resetDosState();
        owner = CreateWindow("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner);
        // The dialogs change the current drive and directories, and that state would otherwise
        // carry over into the next test.
        kernel::resetDosState();
        HostFixture::TearDown();
    }

    // The structure points into the fixture's own buffers, so it is good only while the test runs,
    // and requests made in one test share the same buffers. file works both ways: it carries the
    // proposed name in and the chosen path out.
    OPENFILENAME request(DWORD flags, const char* title) {
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = kFilters.c_str();
        // Filters are counted from 1 here, while the file type box counts its entries from 0.
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = fileTitle;
        ofn.nMaxFileTitle = sizeof fileTitle;
        ofn.lpstrTitle = title;
        ofn.Flags = flags;
        return ofn;
    }
    // What the framework asks for a list to open, and to save.
    OPENFILENAME openRequest() { return request(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "開く"_sj); }
    OPENFILENAME saveRequest(const char* proposed = "") {
        // The proposal is copied into the buffer before the request is made and is cut to fit it.
        // With no proposal this empties the buffer.
        lstrcpyn(file, proposed, sizeof file);
        OPENFILENAME ofn = request(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, "名前を付けて保存"_sj);
        // Given without a dot, and added to a typed name that has no extension: list becomes
        // list.vm.
        ofn.lpstrDefExt = "vm";
        return ofn;
    }

    // What the user does in the next dialog, and in each box it raises, in order.
    void inDialog(std::function<void(FileDialogView&)> action) {
        // The action is captured by value because it runs later, from inside the dialog call.
        // Actions are used up in the order they were queued, and the check of the kind reports a
        // box that comes where a dialog was expected.
        modal.expectModal([action](HWND window, host::ModalKind kind) {
            EXPECT_EQ(kind, host::ModalKind::Dialog);
            FileDialogView dialog(window);
            action(dialog);
        });
    }
    // Queue this after inDialog, as the dialog opens first. The box's action runs in the middle of
    // the dialog's action, while the step that raised the box is still waiting.
    void inBox(std::function<void(MessageBoxView&)> action) {
        modal.expectModal([action](HWND window, host::ModalKind kind) {
            EXPECT_EQ(kind, host::ModalKind::MessageBox);
            MessageBoxView box(window);
            action(box);
        });
    }
    // The box a name gets, closed with OK; the dialog stays, and Escape then cancels it.
    void expectWarning(const std::string& text) {
        // The text is copied into the action, since callers pass a temporary string that is gone
        // by the time the box opens.
        inBox([this, text](MessageBoxView& box) {
            EXPECT_EQ(box.text(), text);
            EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_NE(box.owner(), owner) << "owned by the dialog";
            EXPECT_EQ(box.caption(), test::windowText(box.owner()));
            box.press(IDOK);
        });
    }

    HWND owner = nullptr;
    char file[MAX_PATH] = "";
    char fileTitle[64] = "";
};

TEST_F(FileDialogTest, OpenShowsThePatternTheListsAndTheDirectoryAsDosHasThem) {
    OPENFILENAME ofn = openRequest();
    inDialog([this](FileDialogView& d) {
        EXPECT_EQ(d.caption(), "開く"_sj);
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(d.name(), "*.vm") << "no proposed name: the pattern";
        EXPECT_EQ(GetFocus(), d.item(edt1));
        EXPECT_EQ(d.directory(), "c:\\lists");
        // The first filter hides notes.txt and odd. from the list. Names are sorted without regard
        // to case, which is why [spring] comes before [Summer] in the directories; in byte order
        // the capital S would come first.
        EXPECT_EQ(d.files(), (Entries{"Keep.vm", "other.vm"}));
        EXPECT_EQ(d.directories(), (Entries{"[..]", "[spring]", "[Summer]"}));
        EXPECT_EQ(d.fileTypes(), (Entries{"壁紙リスト (*.vm)"_sj, "すべてのﾌｧｲﾙ (*.*)"_sj}));
        EXPECT_EQ(SendMessage(d.item(cmb1), CB_GETCURSEL, 0, 0), 0);
        Entries drives = d.drives();
        EXPECT_EQ(drives.front(), "c:");
        EXPECT_EQ(drives.back(), "z:");
        auto current = static_cast<std::size_t>(SendMessage(d.item(cmb2), CB_GETCURSEL, 0, 0));
        EXPECT_EQ(drives.at(current), "c:");
        EXPECT_FALSE(IsWindowVisible(d.item(chx1))) << "OFN_HIDEREADONLY";
        // Must be the last step, because an accepted name closes the dialog and its controls can't
        // be asked any more.
        d.enterName("other.vm");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\other.vm");
    EXPECT_STREQ(fileTitle, "other.vm");
    EXPECT_EQ(ofn.nFileOffset, 9);
    EXPECT_EQ(ofn.nFileExtension, 15);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    // The owner was disabled while the dialog was open and must be usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// Each row types its texts one after the other, each ended with Enter, and finds the
// dialog still open where the last one led.
struct TypingCase {
    const char* name;
    std::vector<const char*> typed;
    const char* directory;  // shown over the directory list
    Entries files;
    const char* line;  // the file name line afterwards
};

TEST_F(FileDialogTest, TypedWildcardsDirectoriesAndDrivesMoveTheDialog) {
    // Gives the root of the drive a file to list, for the row that goes up to the parent.
    temp().writeFile("home/top.vm", "list");
    const TypingCase cases[] = {
        {"a wildcard lists what it matches", {"*.*"}, "c:\\lists", {"Keep.vm", "notes.txt", "odd.", "other.vm"}, "*.*"},
        {"another wildcard", {"*.txt"}, "c:\\lists", {"notes.txt"}, "*.txt"},
        {"a directory without case", {"SPRING"}, "c:\\lists\\spring", {"april.vm"}, "*.vm"},
        {"the parent", {"..\\"}, "c:\\", {"top.vm"}, "*.vm"},
        {"a whole path", {"..", "c:\\lists\\spring"}, "c:\\lists\\spring", {"april.vm"}, "*.vm"},
        {"a wildcard with a path", {"spring\\a*.*"}, "c:\\lists\\spring", {"april.vm"}, "a*.*"},
        {"a drive goes to its current directory", {"spring", "z:", "c:"}, "c:\\lists\\spring", {"april.vm"}, "*.vm"},
    };
    for (const TypingCase& c : cases) {
        // Every row starts from C:\LISTS again; the directories and drives visited by the row
        // before would otherwise still be current.
        kernel::resetDosState();
        OPENFILENAME ofn = openRequest();
        inDialog([&](FileDialogView& d) {
            // A directory resets the line to the filter's pattern, while a typed wildcard stays
            // there: spring\a*.* goes to spring and leaves a*.*. Each drive keeps a current
            // directory of its own, so after spring, z: and c: the dialog is back in
            // c:\lists\spring.
            for (const char* text : c.typed) d.enterName(text);
            EXPECT_TRUE(d.isOpen()) << c.name;
            EXPECT_EQ(d.directory(), c.directory) << c.name;
            EXPECT_EQ(d.files(), c.files) << c.name;
            EXPECT_EQ(d.name(), c.line) << c.name;
            d.pressKey(VK_ESCAPE);
        });
        // The row ended with Escape, and cancelling gives FALSE.
        EXPECT_FALSE(GetOpenFileName(&ofn)) << c.name;
    }
}

TEST_F(FileDialogTest, TheMouseEntersDirectoriesAndTakesFiles) {
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) {
        d.doubleClickListEntry(lst2, 1);  // [spring]
        EXPECT_EQ(d.directory(), "c:\\lists\\spring");
        EXPECT_EQ(d.directories().front(), "[..]");
        // Inside spring the entry [..] is at place 0, so this leads back up to the folder the test
        // began in.
        d.doubleClickListEntry(lst2, 0);
        EXPECT_EQ(d.directory(), "c:\\lists");
        d.selectListEntry(lst1, 0);
        EXPECT_EQ(d.name(), "Keep.vm") << "a click on a file names it";
        // Place 1 is other.vm. A double-click takes the file and closes the dialog, while the
        // single click before it only filled in the name.
        d.doubleClickListEntry(lst1, 1);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\other.vm");
}

TEST_F(FileDialogTest, TheFileTypeAndTheDriveBoxRefillTheLists) {
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) {
        d.pickCombo(cmb1, 1);
        EXPECT_EQ(d.name(), "*.*");
        EXPECT_EQ(d.files(), (Entries{"Keep.vm", "notes.txt", "odd.", "other.vm"}));
        Entries drives = d.drives();
        // The last entry is used because the number of drives in between isn't fixed by the test.
        d.pickCombo(cmb2, static_cast<int>(drives.size()) - 1);  // z:
        EXPECT_EQ(d.directory().substr(0, 2), "z:");
        d.pickCombo(cmb2, 0);  // back to c:, where it was
        EXPECT_EQ(d.directory(), "c:\\lists");
        d.enterName("notes.txt");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\notes.txt");
    // Entry 1 of the box is filter 2 of the request; the choice made in the dialog is written back
    // to the caller.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, NamesAreFoundWithoutCaseAndGivenBackAsTheyAreSpelled) {
    OPENFILENAME ofn = openRequest();
    // The typed capitals find Keep.vm, and the result has the spelling on disk, which matters on a
    // host file system that tells case apart.
    inDialog([](FileDialogView& d) { d.enterName("KEEP.VM"); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\Keep.vm");
    EXPECT_STREQ(fileTitle, "Keep.vm");
}

// A name code page 932 cannot hold is listed, picked and given back by its short name, as
// the editor lists it.
TEST_F(FileDialogTest, AFileTheCodePageCannotNameComesByItsShortName) {
    temp().writeFile("home/lists/\xF0\x9F\x98\x80.vm", "list");  // an emoji
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) {
        // The short name takes the first place in the list, so the double-click on entry 0 picks
        // the file with the emoji.
        EXPECT_EQ(d.files(), (Entries{"_~9BW4T.VM", "Keep.vm", "other.vm"}));
        d.doubleClickListEntry(lst1, 0);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\_~9BW4T.VM");
}

TEST_F(FileDialogTest, OpenWarnsOfAMissingFileAndStaysOpen) {
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) {
        d.enterName("nope.vm");
        EXPECT_TRUE(d.isOpen());
        EXPECT_EQ(GetFocus(), d.item(edt1)) << "the dialog has the keys again";
        // A missing directory gets the path message and not the file message, although the open
        // request sets only OFN_FILEMUSTEXIST and not OFN_PATHMUSTEXIST.
        d.enterName("nodir\\x.vm");
        d.pressKey(VK_ESCAPE);
    });
    // The warnings are queued in the order in which the names are typed. They show the full path
    // in capitals, not in the spelling typed.
    expectWarning("C:\\LISTS\\NOPE.VM" + kFileMissing);
    expectWarning("C:\\LISTS\\NODIR\\X.VM" + kPathMissing);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "") << "the buffer is left alone";
}

TEST_F(FileDialogTest, SaveAsProposesItsNameAddsTheExtensionAndNeedsTheDirectory) {
    OPENFILENAME ofn = saveRequest("wplist.vm");
    inDialog([](FileDialogView& d) {
        EXPECT_EQ(d.caption(), "名前を付けて保存"_sj);
        EXPECT_EQ(d.name(), "wplist.vm");
        // Rejected, as the one queued warning shows: its path ends in LIST.VM, so the extension is
        // added before the directory is checked. The next name has an existing directory and
        // closes the dialog.
        d.enterName("nodir\\list");
        d.enterName("spring\\list");
    });
    expectWarning("C:\\LISTS\\NODIR\\LIST.VM" + kPathMissing);
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\spring\\list.vm");
}

TEST_F(FileDialogTest, AProposedPathOpensTheDialogInItsDirectory) {
    OPENFILENAME ofn = saveRequest("C:\\LISTS\\SPRING\\APRIL.VM");
    inDialog([](FileDialogView& d) {
        // The proposed path is split at its last backslash: the front part becomes the directory
        // shown, in lower case, and the rest goes into the name line with the case it was given
        // in.
        EXPECT_EQ(d.directory(), "c:\\lists\\spring");
        EXPECT_EQ(d.name(), "APRIL.VM");
        d.pressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetSaveFileName(&ofn));
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedOverTheDialogAndEscapeDoesNotAnswer) {
    OPENFILENAME ofn = saveRequest();
    inDialog([](FileDialogView& d) {
        // This name raises the first queued box, which is answered with No. The second try leaves
        // out the extension, which is added, and so meets the same file and the second box,
        // answered with Yes.
        d.enterName("keep.vm");
        EXPECT_TRUE(d.isOpen()) << "No keeps the dialog open";
        d.enterName("keep");
    });
    inBox([this](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "C:\\LISTS\\KEEP.VM は既に存在します。\n上書きしますか?"_sj);
        EXPECT_EQ(box.type(), static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
        EXPECT_NE(box.owner(), owner);
        EXPECT_FALSE(IsWindowEnabled(box.owner())) << "its dialog waits for it";
        // With only Yes and No there is no cancel answer for Escape to give, so the box has to
        // stay until the letter N below answers it.
        test::pressKey(box.hwnd(), VK_ESCAPE);
        EXPECT_TRUE(IsWindow(box.hwnd())) << "a Yes/No box has no Escape";
        test::pressKey('N');
    });
    inBox([](MessageBoxView& box) { box.press(IDYES); });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\Keep.vm") << "the file that is there";
}

struct InvalidCase {
    const char* name;
    std::string typed;
    std::string shown;
};

TEST_F(FileDialogTest, NamesWindowsRejectsGetItsMessageAndNoFile) {
    // 260 letters are over the limit even before the directory and the extension are added.
    const std::string longName(260, 'a');
    const InvalidCase cases[] = {
        {"angle brackets and a bar", "<>|.vm", "C:\\LISTS\\<>|.VM"},
        {"a quotation mark", "a\"b.vm", "C:\\LISTS\\A\"B.VM"},
        {"a path past 259 bytes", longName, upperCase(longName + ".vm")},
    };
    for (const InvalidCase& c : cases) {
        OPENFILENAME ofn = saveRequest();
        inDialog([&](FileDialogView& d) {
            d.enterName(c.typed);
            EXPECT_TRUE(d.isOpen()) << c.name;
            d.pressKey(VK_ESCAPE);
        });
        inBox([&](MessageBoxView& box) {
            // The comparison starts at the first line break, so it covers the message and not the
            // name above it. A text without any line break would make substr throw.
            EXPECT_EQ(box.text().substr(box.text().find('\n')), kInvalidName) << c.name;
            box.press(IDOK);
        });
        EXPECT_FALSE(GetSaveFileName(&ofn)) << c.name;
    }
    // The fixture's readFile answers "<missing>" for a file that isn't there, so the rejected name
    // has left nothing on disk.
    EXPECT_EQ(temp().readFile("home/lists/<>|.vm"), "<missing>");
}

TEST_F(FileDialogTest, TabGoesThroughTheControlsInTheTemplatesOrder) {
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) {
        // The dialog opens with the focus in edt1, so the seven steps make a full round and end
        // where they began. The hidden read-only box is passed over.
        const int order[] = {lst1, lst2, cmb1, cmb2, IDOK, IDCANCEL, edt1};
        for (int id : order) {
            d.pressKey(VK_TAB);
            EXPECT_EQ(GetFocus(), d.item(id)) << id;
        }
        d.pressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

TEST_F(FileDialogTest, MnemonicsChooseTheirControlWithAltOrAloneWhereNoCharactersAreTaken) {
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) {
        d.pressKey('T', Qt::AltModifier);
        EXPECT_EQ(GetFocus(), d.item(cmb1)) << "Alt+T: the file type";
        d.pressKey('D', Qt::AltModifier);
        EXPECT_EQ(GetFocus(), d.item(lst2)) << "Alt+D: the directories";
        // The focus goes to a button first because the name line would take a plain letter as
        // text; a button takes no characters, so the letter alone works as a mnemonic.
        SetFocus(d.item(IDCANCEL));
        d.pressKey('V');
        EXPECT_EQ(GetFocus(), d.item(cmb2)) << "V alone from a button: the drives";
        SetFocus(d.item(IDOK));
        d.pressKey('N');
        EXPECT_EQ(GetFocus(), d.item(edt1)) << "N alone from a button: the file name";
        // The line held *.vm. Had its text not been selected on arrival, the letters would have
        // been added to it instead of replacing it.
        d.typeInto(edt1, "dn", false);
        EXPECT_EQ(GetFocus(), d.item(edt1)) << "the file name line takes its letters";
        EXPECT_EQ(d.name(), "dn") << "chosen by its label, the line had its text selected";
        d.pressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

TEST_F(FileDialogTest, CloseIsCancelAndATooSmallBufferGivesFalse) {
    OPENFILENAME ofn = openRequest();
    inDialog([](FileDialogView& d) { SendMessage(d.hwnd(), WM_CLOSE, 0, 0); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // C:\lists\other.vm needs 17 characters and a closing zero, which 8 bytes can't hold, so the
    // call gives FALSE although the user did choose a file.
    ofn.nMaxFile = 8;
    inDialog([](FileDialogView& d) { d.enterName("other.vm"); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

}  // namespace
