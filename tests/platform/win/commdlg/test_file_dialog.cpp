#include "platform/win/commdlg/file_dialog.h"

#include "platform/win/host/modal.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_host.h"
#include "tests/support/window_actions.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The filters of the program's list files, as the framework passes them.
const std::string kFilters = std::string("壁紙リスト (*.vm)"_sj) + '\0' + "*.vm" + '\0' +
                             "すべてのﾌｧｲﾙ (*.*)"_sj + '\0' + "*.*" + '\0' + '\0';

struct ShownBox {
    std::string text;
    std::string caption;
    UINT type;
};

// Acts as the user: answers each file dialog from a queue (nullopt is Cancel) and each
// message box with the next button of another.
class DialogUser final : public host::ModalObserver {
public:
    std::deque<std::optional<host::FileDialogAnswer>> answers;
    std::deque<int> buttons;
    std::vector<host::FileDialogRequest> requests;
    std::vector<ShownBox> boxes;
    std::vector<bool> ownerEnabled;

    void modalStarted(HWND window, host::ModalKind kind) override {
        ASSERT_EQ(kind, host::ModalKind::MessageBox);
        char text[512];
        char caption[128];
        GetDlgItemText(window, IDC_MESSAGEBOX_TEXT, text, sizeof text);
        GetWindowText(window, caption, sizeof caption);
        boxes.push_back({text, caption, user::messageBoxType(window)});
        int button = IDCANCEL;
        if (buttons.empty()) {
            ADD_FAILURE() << "unexpected message box: " << text;
        } else {
            button = buttons.front();
            buttons.pop_front();
        }
        EndDialog(window, button);
    }

    std::optional<host::FileDialogAnswer> fileDialog(const host::FileDialogRequest& request) override {
        requests.push_back(request);
        ownerEnabled.push_back(request.owner != nullptr && IsWindowEnabled(request.owner));
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void idle() override { ADD_FAILURE() << "a loop waits with nothing to do"; }
};

class FileDialogTest : public testing_support::HostFixture {
protected:
    void SetUp() override {
        testing_support::HostFixture::SetUp();
        user::registerStandardControls();
        m_temp.emplace();
        temp().makeDir("home/lists");
        temp().writeFile("home/lists/spring.vm", "list");
        temp().writeFile("home/lists/README", "text");
        temp().writeFile("home/lists/odd.", "text");
        host::setModalObserver(&user);
    }
    void TearDown() override {
        host::setModalObserver(nullptr);
        m_temp.reset();
        testing_support::HostFixture::TearDown();
    }

    // A fresh request with no proposed name.
    OPENFILENAME openRequest(DWORD flags) {
        file[0] = '\0';
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilters.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrTitle = "開く"_sj;
        ofn.Flags = flags;
        return ofn;
    }

    OPENFILENAME saveRequest(DWORD flags) {
        OPENFILENAME ofn = openRequest(flags);
        ofn.lpstrTitle = "名前を付けて保存"_sj;
        ofn.lpstrDefExt = "vm";
        return ofn;
    }

    void answer(const std::string& path, int filterIndex = 1) { user.answers.push_back(host::FileDialogAnswer{path, filterIndex}); }
    void cancel() { user.answers.push_back(std::nullopt); }

    // Made once the fixture has set its folders, so the drives are this host's.
    std::optional<test::TempHost> m_temp;
    test::TempHost& temp() { return *m_temp; }
    DialogUser user;
    char file[MAX_PATH] = "";
    char title[64] = "";
};

TEST_F(FileDialogTest, TheOpenDialogAsksWithTheCallersTextsAndGivesTheDrivePath) {
    OPENFILENAME ofn = openRequest(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    answer("lists/spring.vm");
    ASSERT_TRUE(GetOpenFileName(&ofn));

    ASSERT_EQ(user.requests.size(), 1u);
    const host::FileDialogRequest& request = user.requests[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "開く"_sj);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0], std::make_pair(std::string("壁紙リスト (*.vm)"_sj), std::string("*.vm")));
    EXPECT_EQ(request.filters[1], std::make_pair(std::string("すべてのﾌｧｲﾙ (*.*)"_sj), std::string("*.*")));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.proposedName, "");
    EXPECT_EQ(request.defaultExt, "");
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    EXPECT_EQ(request.initialHostDir, temp().home());

    // The answer was relative to the folder shown, which is the home folder on drive C.
    EXPECT_STREQ(file, "C:\\lists\\spring.vm");
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(FileDialogTest, TheResultCarriesItsOffsetsFilterAndTitle) {
    struct Case {
        std::string answer;
        int filterIndex;
        std::string path;
        WORD fileOffset;
        WORD extension;
        DWORD filterOut;
    };
    temp().writeFile("home/lists/" + std::string("表.vm"), "list");
    const Case cases[] = {
        {"lists/spring.vm", 1, "C:\\lists\\spring.vm", 9, 16, 1},
        {"lists/README", 2, "C:\\lists\\README", 9, 15, 2},
        {"lists/odd.", 2, "C:\\lists\\odd.", 9, 0, 2},
        // 表 ends in the byte 0x5C, which is no separator inside the character.
        {"lists/表.vm", 1, "C:\\lists\\" + std::string("表.vm"_sj), 9, 12, 1},
        {temp().home() + "/lists/spring.vm", 7, "C:\\lists\\spring.vm", 9, 16, 1},
        // DOS names ignore case: the file is found, and given back spelled as it is.
        {"LISTS/SPRING.VM", 1, "C:\\lists\\spring.vm", 9, 16, 1},
    };
    for (const Case& c : cases) {
        OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
        answer(c.answer, c.filterIndex);
        ASSERT_TRUE(GetOpenFileName(&ofn)) << c.answer;
        EXPECT_EQ(std::string(file), c.path) << c.answer;
        EXPECT_EQ(ofn.nFileOffset, c.fileOffset) << c.answer;
        EXPECT_EQ(ofn.nFileExtension, c.extension) << c.answer;
        EXPECT_EQ(ofn.nFilterIndex, c.filterOut) << c.answer;
        EXPECT_EQ(std::string(title), c.path.substr(c.fileOffset)) << c.answer;
    }
}

TEST_F(FileDialogTest, AMissingFileSendsTheUserBackWithAMessage) {
    OPENFILENAME ofn = openRequest(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    answer("lists/summer.vm");
    user.buttons.push_back(IDOK);
    answer("lists/spring.vm");
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\spring.vm");
    ASSERT_EQ(user.requests.size(), 2u);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, "C:\\lists\\summer.vm\n" + std::string("ファイルが見つかりません。\nファイル名を確認してください。"_sj));
    EXPECT_EQ(user.boxes[0].caption, "開く"_sj);
    EXPECT_EQ(user.boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(FileDialogTest, WithoutTheMustExistOptionsAMissingFileIsTaken) {
    OPENFILENAME ofn = openRequest(OFN_HIDEREADONLY);
    answer("lists/summer.vm");
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\summer.vm");
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(FileDialogTest, CancelGivesFalseAndLeavesTheBufferAlone) {
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    std::strcpy(file, "keep");
    cancel();
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "keep");
}

TEST_F(FileDialogTest, APathTooLongForTheBufferGivesFalse) {
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    ofn.nMaxFile = 18;  // "C:\lists\spring.vm" needs 19 bytes with its zero
    answer("lists/spring.vm");
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

TEST_F(FileDialogTest, TheSaveDialogAddsTheDefaultExtensionToANameWithout) {
    struct Case {
        std::string answer;
        std::string path;
    };
    const Case cases[] = {
        {"lists/autumn", "C:\\lists\\autumn.vm"},
        {"lists/autumn.txt", "C:\\lists\\autumn.txt"},
        {"lists/autumn.", "C:\\lists\\autumn."},
    };
    for (const Case& c : cases) {
        OPENFILENAME ofn = saveRequest(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
        answer(c.answer);
        ASSERT_TRUE(GetSaveFileName(&ofn)) << c.answer;
        EXPECT_EQ(std::string(file), c.path);
    }
    ASSERT_FALSE(user.requests.empty());
    EXPECT_TRUE(user.requests[0].save);
    EXPECT_EQ(user.requests[0].defaultExt, "vm");
    EXPECT_EQ(user.requests[0].title, "名前を付けて保存"_sj);
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedFirstAndNoReturnsToTheDialog) {
    OPENFILENAME ofn = saveRequest(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
    answer("lists/spring");
    user.buttons.push_back(IDNO);
    answer("lists/spring.vm");
    user.buttons.push_back(IDYES);
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\spring.vm");
    EXPECT_EQ(user.requests.size(), 2u);
    ASSERT_EQ(user.boxes.size(), 2u);
    for (const ShownBox& box : user.boxes) {
        EXPECT_EQ(box.text, "C:\\lists\\spring.vm は既に存在します。\n上書きしますか?"_sj);
        EXPECT_EQ(box.caption, "名前を付けて保存"_sj);
        EXPECT_EQ(box.type, MB_YESNO | MB_ICONEXCLAMATION);
    }
}

TEST_F(FileDialogTest, WithoutTheReplaceOptionAnExistingFileIsTakenAsItIs) {
    OPENFILENAME ofn = saveRequest(OFN_PATHMUSTEXIST);
    answer("lists/spring.vm");
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(FileDialogTest, AMissingFolderSendsTheUserBack) {
    OPENFILENAME ofn = saveRequest(OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
    answer("winter/list");
    user.buttons.push_back(IDOK);
    cancel();
    EXPECT_FALSE(GetSaveFileName(&ofn));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, "C:\\winter\\list.vm\n" + std::string("パスが見つかりません。\nパスを確認してください。"_sj));
}

TEST_F(FileDialogTest, AFolderIsNoFileToOpen) {
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    answer("lists");
    user.buttons.push_back(IDOK);
    cancel();
    EXPECT_FALSE(GetOpenFileName(&ofn));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, "C:\\lists\n" + std::string("ファイルが見つかりません。\nファイル名を確認してください。"_sj));
}

TEST_F(FileDialogTest, AFileTheCodePageCannotNameComesByItsShortName) {
    temp().writeFile("home/lists/\xF0\x9F\x98\x80.vm", "list");  // an emoji
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    answer("lists/\xF0\x9F\x98\x80.vm");
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\_~9BW4T.VM");
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(FileDialogTest, ANameWithoutADrivePathCountsAsMissing) {
    // A name code page 932 cannot hold has a short name only once it exists, so a new one
    // cannot be shown in the message either.
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    answer("lists/\xF0\x9F\x98\x80.vm");
    user.buttons.push_back(IDOK);
    cancel();
    EXPECT_FALSE(GetOpenFileName(&ofn));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, "ファイルが見つかりません。\nファイル名を確認してください。"_sj);
}

TEST_F(FileDialogTest, TheDialogStartsInTheProposedFolderElseTheInitialOneElseHome) {
    temp().makeDir("home/walls");
    struct Case {
        std::string proposed;
        LPCSTR initialDir;
        std::string folder;
        std::string name;
    };
    const Case cases[] = {
        {"C:\\LISTS\\wplist.vm", nullptr, temp().home() + "/lists", "wplist.vm"},
        {"C:\\LISTS\\wplist.vm", "C:\\walls", temp().home() + "/lists", "wplist.vm"},
        {"wplist.vm", "C:\\walls", temp().home() + "/walls", "wplist.vm"},
        {"C:\\nowhere\\wplist.vm", "C:\\walls", temp().home() + "/walls", "wplist.vm"},
        {"wplist.vm", "C:\\nowhere", temp().home(), "wplist.vm"},
        {"", nullptr, temp().home(), ""},
    };
    for (const Case& c : cases) {
        OPENFILENAME ofn = saveRequest(OFN_PATHMUSTEXIST);
        std::strcpy(file, c.proposed.c_str());
        ofn.lpstrInitialDir = c.initialDir;
        cancel();
        EXPECT_FALSE(GetSaveFileName(&ofn));
        ASSERT_FALSE(user.requests.empty());
        EXPECT_EQ(user.requests.back().initialHostDir, c.folder) << c.proposed;
        EXPECT_EQ(user.requests.back().proposedName, c.name) << c.proposed;
    }
}

TEST_F(FileDialogTest, TheOwnerIsDisabledWhileTheDialogIsUp) {
    HWND owner = CreateWindow(testing_support::recordingClass(), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    ofn.hwndOwner = owner;
    cancel();
    EXPECT_FALSE(GetOpenFileName(&ofn));
    ASSERT_EQ(user.ownerEnabled.size(), 1u);
    EXPECT_FALSE(user.ownerEnabled[0]);
    EXPECT_EQ(user.requests[0].owner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// Acts as a person at the screen: the real dialogs open, and each window that opens (a file
// dialog or a message box) gets the next action, in the order they open.
class ScreenUser final : public host::ModalObserver {
public:
    using Action = std::function<void(HWND window)>;
    std::deque<Action> actions;
    std::vector<HWND> boxes;  // every message box that opened

    bool showsFileDialog(const host::FileDialogRequest&) override { return true; }

    void modalStarted(HWND window, host::ModalKind kind) override {
        if (kind == host::ModalKind::MessageBox) boxes.push_back(window);
        m_open.push_back(window);
        if (actions.empty()) {
            ADD_FAILURE() << "unexpected " << (kind == host::ModalKind::MessageBox ? "message box" : "window");
            close(window);
            return;
        }
        Action action = std::move(actions.front());
        actions.pop_front();
        action(window);
    }

    std::optional<host::FileDialogAnswer> fileDialog(const host::FileDialogRequest&) override {
        ADD_FAILURE() << "the real dialog was not shown";
        return std::nullopt;
    }

    void idle() override {
        std::erase_if(m_open, [](HWND h) { return !IsWindow(h); });
        ADD_FAILURE() << "a window waits for input the test never gave";
        if (m_open.empty()) {
            PostQuitMessage(-1);
        } else {
            close(m_open.back());
        }
    }

    static void close(HWND window) {
        if (!EndDialog(window, IDCANCEL)) PostMessage(window, WM_CLOSE, 0, 0);
    }

private:
    std::vector<HWND> m_open;
};

QFileDialog* qtDialogOf(HWND window) { return dynamic_cast<QFileDialog*>(user::widgetOf(window)); }

std::string boxText(HWND box) {
    char text[512] = "";
    GetDlgItemText(box, IDC_MESSAGEBOX_TEXT, text, sizeof text);
    return text;
}

// A text in Qt's Japanese, not its English.
void expectJapanese(const QString& shown, const char* english) {
    EXPECT_NE(shown, QString::fromLatin1(english));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
        << shown.toStdString();
}

class RealFileDialogTest : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        host::setModalObserver(&screen);
    }

    void whenOpens(ScreenUser::Action action) { screen.actions.push_back(std::move(action)); }

    static void enterName(HWND window, const char* name) { testing_support::FileDialogView(window).enterName(name); }

    ScreenUser screen;
};

TEST_F(RealFileDialogTest, ShowsTheCallersTextsBesideQtsOwnInJapanese) {
    OPENFILENAME ofn = openRequest(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    ofn.nFilterIndex = 2;
    whenOpens([this](HWND window) {
        EXPECT_EQ(testing_support::keyboardWindow(), window);
        char caption[64] = "";
        GetWindowText(window, caption, sizeof caption);
        EXPECT_STREQ(caption, "開く"_sj);
        QFileDialog* dialog = qtDialogOf(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(QDir(dialog->directory()).absolutePath().toStdString(), temp().home());
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), QString::fromUtf8("壁紙リスト (*.vm)"));
        EXPECT_EQ(types->itemText(1), QString::fromUtf8("すべてのﾌｧｲﾙ (*.*)"));
        EXPECT_EQ(types->currentIndex(), 1);
        // Qt's own labels and buttons speak the program's language, whatever the locale.
        const std::pair<const char*, const char*> labels[] = {
            {"lookInLabel", "Look in:"}, {"fileNameLabel", "File &name:"}, {"fileTypeLabel", "Files of type:"}};
        for (const auto& [name, english] : labels) {
            auto* label = dialog->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            expectJapanese(label->text(), english);
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        expectJapanese(buttons->button(QDialogButtonBox::Cancel)->text(), "Cancel");
        enterName(window, "lists/spring.vm");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\spring.vm");
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(RealFileDialogTest, NoToTheReplaceQuestionKeepsTheDialogOpen) {
    OPENFILENAME ofn = saveRequest(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
    std::strcpy(file, "C:\\lists\\wplist.vm");
    std::string question;
    whenOpens([&](HWND window) {
        auto* edit = qtDialogOf(window)->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "wplist.vm");
        whenOpens([&](HWND box) {
            question = boxText(box);
            EndDialog(box, IDNO);
        });
        enterName(window, "spring");
        EXPECT_TRUE(IsWindowVisible(window));
        enterName(window, "autumn");
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(question, "C:\\lists\\spring.vm は既に存在します。\n上書きしますか?"_sj);
    EXPECT_STREQ(file, "C:\\lists\\autumn.vm");
}

TEST_F(RealFileDialogTest, EscapeIsCancel) {
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    whenOpens([](HWND) { testing_support::pressKeyOnScreen(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

TEST_F(RealFileDialogTest, AWarningOwnedByTheDialogHasTheKeysAndEscapeClosesItFirst) {
    OPENFILENAME ofn = openRequest(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    bool dialogStayed = false;
    whenOpens([&](HWND window) {
        whenOpens([window](HWND box) {
            EXPECT_EQ(GetWindow(box, GW_OWNER), window);
            EXPECT_EQ(testing_support::keyboardWindow(), box) << "the warning has the keys";
            EXPECT_FALSE(IsWindowEnabled(window)) << "modal to the dialog";
            // Escape answers the warning, not the dialog beneath it.
            testing_support::pressKeyOnScreen(VK_ESCAPE);
        });
        enterName(window, "summer.vm");
        ASSERT_EQ(screen.boxes.size(), 1u);
        EXPECT_FALSE(IsWindow(screen.boxes[0]));
        dialogStayed = IsWindowVisible(window) && IsWindowEnabled(window) && testing_support::keyboardWindow() == window;
        testing_support::pressKeyOnScreen(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_TRUE(dialogStayed) << "the dialog is back with the keys";
}

TEST_F(RealFileDialogTest, EnterAgainAnswersTheWarningInsteadOfRaisingAnother) {
    OPENFILENAME ofn = openRequest(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    whenOpens([this](HWND window) {
        whenOpens([](HWND) { testing_support::pressKeyOnScreen(VK_RETURN); });
        enterName(window, "summer.vm");
        enterName(window, "lists/spring.vm");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\spring.vm");
    EXPECT_EQ(screen.boxes.size(), 1u) << "one warning at a time";
}

TEST_F(RealFileDialogTest, TheReplaceQuestionNeverOutlivesItsDialog) {
    HWND owner = CreateWindow(testing_support::recordingClass(), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                              100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    OPENFILENAME ofn = saveRequest(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
    ofn.hwndOwner = owner;
    whenOpens([&](HWND window) {
        whenOpens([&](HWND box) {
            // The window manager's close of the dialog under its question does nothing...
            testing_support::FileDialogView(window).close();
            EXPECT_TRUE(qtDialogOf(window)->isVisible());
            EXPECT_TRUE(IsWindow(box));
            // ...and when the dialog goes all the same, with its owner, the question goes first.
            DestroyWindow(owner);
            EXPECT_FALSE(IsWindow(box));
            EXPECT_FALSE(IsWindow(window));
        });
        enterName(window, "lists/spring");
    });
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(screen.boxes.size(), 1u);
}

TEST_F(RealFileDialogTest, AFolderTypedWithoutCaseOpensInTheDialog) {
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    whenOpens([this](HWND window) {
        enterName(window, "LISTS");
        EXPECT_EQ(QDir(qtDialogOf(window)->directory()).absolutePath().toStdString(), temp().home() + "/lists");
        enterName(window, "SPRING.VM");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "C:\\lists\\spring.vm");
    EXPECT_TRUE(screen.boxes.empty());
}

TEST_F(RealFileDialogTest, ClosingTheDialogIsCancel) {
    OPENFILENAME ofn = openRequest(OFN_FILEMUSTEXIST);
    whenOpens([](HWND window) {
        testing_support::FileDialogView(window).close();
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

}  // namespace
