/*
 * Runs the program through its menu bar, accelerators, About box and file dialogs, and checks what
 * a person would see. A test starts the program through the fixture, acts on the main window, then
 * reads window text, the document's list and its countdown, and ends with finish() returning 0. A
 * box or dialog that should appear is announced with a handler before the action that opens it,
 * and reportUnusedExpectations() follows the action. Where a command can be reached in several
 * ways, a table of named actions holds them all to the same result.
 */
#include "core/velmora_doc.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/menu.h"
#include "platform/win/user/qt_windows.h"
#include "res/resource.h"
#include "res/velmora_resources.h"
#include "tests/app/velmora_fixture.h"
#include "tests/support/harness.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test::DialogView;
using test::pressKey;

const std::string kAboutCaption = "About Velmora";

class MenusAboutTest : public test::VelmoraTest {
protected:
    // Starts Velmora with a new list and restores its window from the icon, as a person
    // does before using its menu.
    void startRestored() {
        startVelmora();
        // A fatal assertion leaves just this helper: without a window the restore is skipped, but
        // the calling test carries on.
        ASSERT_NE(mainWindow(), nullptr);
        restoreFromIcon();
    }

    // Looked up afresh on each call, because a test may start the program more than once and so
    // get a new main window.
    QMenuBar* menuBar() const { return user::menuBarOf(mainWindow()); }
};

// What a person sees of a menu entry: its text as shown (the mnemonic after "&"), or a line.
struct ShownEntry {
    QString text;  // empty for the separator
    bool separator = false;
};

// Opens the pop-up, reads its entries as shown, and closes it again.
std::vector<ShownEntry> openAndRead(QMenuBar* bar, QAction* popupAction, std::vector<QAction*>* actions) {
    // The action must have a menu; the caller asserts that before coming here.
    QMenu* popup = popupAction->menu();
    // popup() returns at once, where exec() would wait for a choice, so the entries can be read
    // while the menu is open. It is placed under its own title in the bar.
    popup->popup(bar->mapToGlobal(bar->actionGeometry(popupAction).bottomLeft()));
    user::pumpMessages();
    std::vector<ShownEntry> entries;
    for (QAction* action : popup->actions()) {
        // A separator's text is forced to empty, so it compares equal to the empty string in the
        // expected table.
        entries.push_back({action->isSeparator() ? QString() : action->text(), action->isSeparator()});
        // Appended in step with entries, so one index serves both vectors. Nothing is cleared
        // first: the caller must pass an empty vector.
        actions->push_back(action);
    }
    popup->hide();
    user::pumpMessages();
    return entries;
}

TEST_F(MenusAboutTest, TheMenuBarShowsThreePopupsWithTheirLettersAndEveryItemEnabledAndUnchecked) {
    startRestored();
    QMenuBar* bar = menuBar();
    ASSERT_NE(bar, nullptr);
    // Pop-up title first, then its entries in order. An empty string means a separator, so the
    // first pop-up counts six entries with the line as the fifth.
    const std::vector<std::pair<QString, std::vector<QString>>> expected = {
        {"ﾌｧｲﾙ(&F)",
         {"壁紙リスト新規作成(&N)", "壁紙リスト読み込み(&O)", "壁紙リスト保存(&S)", "名前を付けて保存(&A)", "",
          "終了(&X)"}},
        {"壁紙(&W)", {"壁紙リストの編集(&E)", "表示の仕方(&A)"}},
        {"ﾍﾙﾌﾟ(&H)", {"Velmora について"}},
    };
    QList<QAction*> popups = bar->actions();
    // Fatal, because the loop indexes popups by the positions in the expected table.
    ASSERT_EQ(popups.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QAction* popupAction = popups[static_cast<qsizetype>(i)];
        EXPECT_EQ(popupAction->text(), expected[i].first);
        EXPECT_TRUE(popupAction->isEnabled());
        ASSERT_NE(popupAction->menu(), nullptr) << expected[i].first.toStdString();
        std::vector<QAction*> actions;
        std::vector<ShownEntry> entries = openAndRead(bar, popupAction, &actions);
        // A pop-up with fewer or more entries stops here, which keeps the index j valid for the
        // entries, the actions and the expected texts alike.
        ASSERT_EQ(entries.size(), expected[i].second.size()) << expected[i].first.toStdString();
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const QString& text = expected[i].second[j];
            EXPECT_EQ(entries[j].separator, text.isEmpty()) << text.toStdString();
            EXPECT_EQ(entries[j].text, text);
            EXPECT_TRUE(actions[j]->isEnabled()) << text.toStdString();
            EXPECT_FALSE(actions[j]->isChecked()) << text.toStdString();
        }
    }
    EXPECT_EQ(finish(), 0);
}

// The picture a label shows, or a null image.
QImage pictureOf(QWidget* widget) {
    // The cast gives null for a null widget as well as for one that is not a label, so both end in
    // the null image.
    auto* label = qobject_cast<QLabel*>(widget);
    return label != nullptr ? label->pixmap().toImage() : QImage();
}

struct AboutOpening {
    const char* name;
    std::function<void(HWND main)> open;
};

// The close action runs inside the dialog's handler, while the box is still open.
struct AboutClosing {
    const char* name;
    std::function<void(DialogView&)> close;
};

TEST_F(MenusAboutTest, TheAboutBoxOpensFromTheHelpMenuAndClosesEveryWayWhileTheCountdownRuns) {
    const AboutOpening openings[] = {
        {"the Help menu", [](HWND main) { EXPECT_TRUE(test::pickMenu(main, {"ﾍﾙﾌﾟ(\x1EH\x1Fﾍ)"_sj, "Velmora について"_sj})); }},
        {"Alt+H, Enter",
         [](HWND main) {
             // Alt+H drops the help pop-up and Enter takes its single entry. The second key names
             // no window.
             pressKey(main, 'H', Qt::AltModifier);
             pressKey(VK_RETURN);
         }},
    };
    const AboutClosing closings[] = {
        {"OK", [](DialogView& d) { d.click(IDOK); }},
        {"Enter", [](DialogView& d) { d.pressKey(VK_RETURN); }},
        {"Escape", [](DialogView& d) { d.pressKey(VK_ESCAPE); }},
        {"Close", [](DialogView& d) {
             // Closes the top-level widget, as the title bar would, then lets the pending messages
             // run.
             user::widgetOf(d.hwnd())->window()->close();
             user::pumpMessages();
         }},
    };
    startRestored();
    QImage icon = user::imageOf(LoadIcon(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME)));
    ASSERT_FALSE(icon.isNull());
    for (const AboutOpening& opening : openings) {
        for (const AboutClosing& closing : closings) {
            SCOPED_TRACE(std::string("opened by ") + opening.name + ", closed by " + closing.name);
            HWND about = nullptr;
            // Read again in each round, as the countdown is not reset in between. Two openings by
            // four closings make eight rounds of 4 ticks, 32 in all, so a countdown from 180 does
            // not run out.
            std::int16_t before = document().m_nCountdown;
            // The handler captures this round's locals by reference, so it has to run before the
            // round ends.
            expectDialog(kAboutCaption, [&](DialogView& d) {
                about = d.hwnd();
                EXPECT_EQ(GetWindow(about, GW_OWNER), mainWindow());
                EXPECT_EQ(d.itemText(IDC_VERSION_TEXT), "Velmora Version 1.0");
                EXPECT_EQ(d.itemText(IDOK), "OK");
                QImage shown;
                // Text labels have no pixmap and are passed over; the label with one supplies the
                // picture.
                for (QLabel* label : user::widgetOf(about)->findChildren<QLabel*>()) {
                    if (!label->pixmap().isNull()) shown = pictureOf(label);
                }
                // Both sides are brought to one pixel format, so that a difference in storage does
                // not count as a difference in picture.
                EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), icon.convertToFormat(QImage::Format_ARGB32))
                    << "the box shows the program's icon";
                // The countdown goes on while the box is open.
                advance(3);
                EXPECT_EQ(document().m_nCountdown, before - 3);
                closing.close(d);
            });
            opening.open(mainWindow());
            reportUnusedExpectations();
            // Proves that the handler ran. Without this the next check would pass on a null
            // handle, which is no window either.
            EXPECT_NE(about, nullptr);
            EXPECT_FALSE(IsWindow(about)) << "the box is gone";
            ASSERT_NE(mainWindow(), nullptr);
            EXPECT_TRUE(IsWindowEnabled(mainWindow())) << "the main window takes input again";
            advance(1);
            // Three ticks with the box open and one after it make four: from 180 the value goes to
            // 177, then 176. Closing the box neither stops nor restarts the countdown.
            EXPECT_EQ(document().m_nCountdown, before - 4);
        }
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(MenusAboutTest, WithoutItsTemplateTheAboutCommandShowsNothingAndTheProgramGoesOn) {
    // A copy, so that removing the template does not touch the set other tests use. It is handed
    // over by address and lives until after finish().
    ResourceSet withoutAbout = VelmoraResources();
    std::erase_if(withoutAbout.dialogs, [](const DialogResource& d) { return d.id == IDD_ABOUTBOX; });
    useResources(&withoutAbout);
    startRestored();
    std::int16_t before = document().m_nCountdown;
    // Any dialog or message box opening here fails the test.
    EXPECT_TRUE(test::pickMenuItem(mainWindow(), ID_APP_ABOUT));
    // A modal box disables its owner while it is open; an attempt that fails must not leave the
    // main window disabled.
    EXPECT_TRUE(IsWindowEnabled(mainWindow()));
    advance(2);
    EXPECT_EQ(document().m_nCountdown, before - 2);
    EXPECT_EQ(finish(), 0);
}

TEST_F(MenusAboutTest, TheWindowAndItsIconShowTheProgramsIcon) {
    startRestored();
    QImage icon = user::imageOf(LoadIcon(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME)));
    // Fixes the size first, so the 32 by 32 pixmap requested below can be compared pixel by pixel.
    ASSERT_EQ(icon.size(), QSize(32, 32));
    QIcon windowIcon = user::widgetOf(mainWindow())->window()->windowIcon();
    ASSERT_FALSE(windowIcon.isNull());
    EXPECT_EQ(windowIcon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              icon.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(finish(), 0);
}

TEST_F(MenusAboutTest, TheFrameworksMessagesTakeTheApplicationNameAsCaption) {
    std::string caption;
    UINT type = 0;
    expectMessageBox([&](test::MessageBoxView& box) {
        caption = box.caption();
        type = box.type();
        // Just the presence of a text is checked; the caption and the type are what this test pins
        // down.
        EXPECT_FALSE(box.text().empty());
        box.press(IDOK);
    });
    startVelmora("C:\\MISSING.VM");
    reportUnusedExpectations();
    EXPECT_EQ(caption, "Windows アプリケーション VELMORA"_sj);
    EXPECT_EQ(type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(mainWindow(), nullptr) << "without its first list the program ends";
    EXPECT_EQ(finish(), 0);
}

struct ExitWay {
    const char* name;
    std::function<void(HWND main)> act;
};

TEST_F(MenusAboutTest, TheExitEntryEndsTheProgramAsCloseDoes) {
    const ExitWay ways[] = {
        {"the exit entry", [](HWND main) { EXPECT_TRUE(test::pickMenuItem(main, ID_APP_EXIT)); }},
        {"Alt+F, X",
         [](HWND main) {
             // Alt+F opens the file pop-up, and X is the letter marked in its last entry.
             pressKey(main, 'F', Qt::AltModifier);
             pressKey('X');
         }},
        {"Close on the title bar",
         [](HWND main) {
             user::widgetOf(main)->window()->close();
             user::pumpMessages();
         }},
    };
    for (const ExitWay& way : ways) {
        SCOPED_TRACE(way.name);
        // Started anew for each way, since the one before has ended the program.
        startRestored();
        // Kept from before the action, because mainWindow() gives null once the window is gone.
        HWND main = mainWindow();
        way.act(main);
        EXPECT_FALSE(IsWindow(main)) << "the main window is destroyed, without a question";
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_EQ(finish(), 0) << "the message loop ends at once";
    }
}

struct QuietKey {
    const char* name;
    UINT key;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(MenusAboutTest, TheEditingAndPaneAcceleratorsDoNothing) {
    const QuietKey keys[] = {
        {"Ctrl+C", 'C', Qt::ControlModifier},          {"Ctrl+X", 'X', Qt::ControlModifier},
        {"Ctrl+V", 'V', Qt::ControlModifier},          {"Ctrl+Z", 'Z', Qt::ControlModifier},
        {"Ctrl+Insert", VK_INSERT, Qt::ControlModifier}, {"Shift+Insert", VK_INSERT, Qt::ShiftModifier},
        {"Shift+Delete", VK_DELETE, Qt::ShiftModifier}, {"Alt+Backspace", VK_BACK, Qt::AltModifier},
        {"F6", VK_F6, Qt::NoModifier},                 {"Shift+F6", VK_F6, Qt::ShiftModifier},
    };
    startRestored();
    // One entry and five ticks set the state apart from a fresh one: a key that cleared the list
    // would leave 0 entries, and one that restarted the countdown would leave 180 instead of 175.
    document().m_wallpapers.AddTail("C:\\WALLPAPER\\SEA.BMP");
    advance(5);
    HWND focus = GetFocus();
    // The keys below name no window, so the test first makes sure where the focus is. NEXT is a
    // child of the view, which is the frame's first child.
    ASSERT_EQ(focus, GetDlgItem(GetWindow(mainWindow(), GW_CHILD), IDC_NEXT)) << "NEXT has the focus";
    for (const QuietKey& key : keys) {
        SCOPED_TRACE(key.name);
        pressKey(key.key, key.modifiers);
        EXPECT_EQ(test::windowText(mainWindow()), "Velmora - wplist");
        EXPECT_EQ(document().m_wallpapers.GetCount(), 1);
        EXPECT_EQ(document().m_nCountdown, 175);
        EXPECT_EQ(GetFocus(), focus);
        EXPECT_FALSE(IsIconic(mainWindow()));
    }
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_EQ(finish(), 0);
}

struct NewWay {
    const char* name;
    std::function<void(HWND main)> act;
};

TEST_F(MenusAboutTest, CtrlNStartsANewListAsTheMenuEntryDoes) {
    const NewWay ways[] = {
        {"the menu entry", [](HWND main) { EXPECT_TRUE(test::pickMenuItem(main, ID_FILE_NEW)); }},
        {"Ctrl+N", [](HWND) { pressKey('N', Qt::ControlModifier); }},
    };
    startRestored();
    for (const NewWay& way : ways) {
        SCOPED_TRACE(way.name);
        // Both rounds share one run of the program, so the list is filled and the countdown moved
        // to 175 again before each way is tried.
        document().m_wallpapers.AddTail("C:\\WALLPAPER\\SEA.BMP");
        advance(5);
        way.act(mainWindow());
        EXPECT_EQ(test::windowText(mainWindow()), "Velmora - wplist");
        EXPECT_EQ(document().m_wallpapers.GetCount(), 0) << "the new list is empty";
        EXPECT_EQ(document().m_nCountdown, 180) << "the countdown starts again";
    }
    EXPECT_EQ(finish(), 0);
}

// One file command with its menu id, the letter pressed with Ctrl, and what its dialog must show.
struct FileCommandCase {
    const char* name;
    UINT command;
    UINT key;
    std::string title;         // code page 932
    std::string proposedName;  // the name line: the pattern, or the name a new list is offered as
};


TEST_F(MenusAboutTest, CtrlOAndCtrlSOpenTheDialogsOfTheirMenuEntries) {
    const FileCommandCase cases[] = {
        {"Open", ID_FILE_OPEN, 'O', "開く"_sj, "*.vm"},
        {"Save on a new list", ID_FILE_SAVE, 'S', "名前を付けて保存"_sj, "wplist.vm"},
    };
    startRestored();
    for (const FileCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // What each dialog shows as it opens: its title, owner, name line and file types.
        std::vector<std::vector<std::string>> shown;
        // Used for both openings; each adds one row of caption, name, directory and then the file
        // types. Escape leaves the list as it was, so the second opening starts from the same
        // state.
        auto cancel = [&](test::FileDialogView& dialog) {
            shown.push_back({dialog.caption(), dialog.name(), dialog.directory()});
            for (const std::string& type : dialog.fileTypes()) shown.back().push_back(type);
            EXPECT_EQ(GetWindow(dialog.hwnd(), GW_OWNER), mainWindow());
            dialog.pressKey(VK_ESCAPE);
        };
        expectFileDialog(cancel);
        EXPECT_TRUE(test::pickMenuItem(mainWindow(), c.command));
        // An expectation covers one dialog, so the key needs its own.
        expectFileDialog(cancel);
        pressKey(c.key, Qt::ControlModifier);
        reportUnusedExpectations();
        // Fatal, as both rows are indexed below.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0][0], c.title);
        EXPECT_EQ(shown[0][1], c.proposedName);
        // Compares the whole row, so the directory and the file types must agree too, though they
        // have no expected value in the table.
        EXPECT_EQ(shown[1], shown[0]) << "the key opens the menu entry's dialog";
        EXPECT_EQ(test::windowText(mainWindow()), "Velmora - wplist") << "Cancel keeps the new list";
    }
    EXPECT_EQ(finish(), 0);
}

}  // namespace
