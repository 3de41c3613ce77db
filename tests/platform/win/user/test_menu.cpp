/*
 * Checks menus first as plain data and then as the bar of a real window. A flat resource table
 * goes through LoadMenuIndirect into a tree of menus, which the first tests read and change by
 * position or by command id. The window tests hand the same tree to CreateWindow, look at the Qt
 * actions made from it and pick items with pickMenuItem. A pick sends WM_INITMENUPOPUP at once but
 * posts WM_COMMAND, so a test has to pump messages before it can see the command.
 */
#include "platform/win/user/menu.h"

#include "platform/win/host/qt_text.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Command ids for the items in the table below. A search with MF_BYCOMMAND goes down into the
// pop-ups, so each id is used just once in the whole menu.
constexpr WORD ID_NEW = 57600;
constexpr WORD ID_SAVE = 57603;
constexpr WORD ID_EXIT = 57665;
constexpr WORD ID_EDIT_LIST = 32770;
constexpr WORD ID_DISPLAY = 32771;
constexpr WORD ID_ABOUT = 57664;

// The three texts with the Japanese double mnemonic.
const char kFileText[] = "\xCC\xA7\xB2\xD9(\x1E" "F\x1F\xCC)";
// The byte 0x1E marks the Latin mnemonic and 0x1F the kana one. The literal is split after \x1E
// because a following hex digit, such as the F of the file text, would otherwise be read as part
// of the escape.
const char kExitText[] = "\x8F\x49\x97\xB9(\x1E" "X\x1F\xD8)";
const char kHelpText[] = "\xCD\xD9\xCC\xDF(\x1E" "H\x1F\xCD)";

// The tree is written flat. An MF_POPUP entry opens a level, the entries after it belong to that
// level, and MF_END marks the last one. A pop-up that carries MF_END itself, as the third title
// does, is the last on the bar, yet its own items still follow it. The result is three titles with
// 4, 2 and 1 items.
const std::vector<MenuItemResource>& mainMenu() {
    static const std::vector<MenuItemResource> items{
        {MF_POPUP, 0, kFileText},
        {0, ID_NEW, "壁紙リスト新規作成(&N)"_sj},
        {0, ID_SAVE, "壁紙リスト保存(&S)"_sj},
        {0, 0, ""},
        {MF_END, ID_EXIT, kExitText},
        {MF_POPUP, 0, "壁紙(&W)"_sj},
        {0, ID_EDIT_LIST, "壁紙リストの編集(&E)"_sj},
        {MF_END | MF_GRAYED, ID_DISPLAY, "表示の仕方(&A)"_sj},
        {MF_POPUP | MF_END, 0, kHelpText},
        {MF_END, ID_ABOUT, "Velmora について"_sj},
    };
    return items;
}

class MenuTest : public ::testing::Test {
protected:
    // Each test gets a fresh menu because some of them change item states. Destroying the bar
    // takes its pop-ups along.
    void SetUp() override { menu = LoadMenuIndirect(mainMenu()); }
    void TearDown() override { DestroyMenu(menu); }

    // Every read also checks that the returned length matches the copied text. The buffer starts
    // uninitialised, so even an empty text must come back with its terminator.
    std::string menuString(HMENU m, UINT item, UINT flags) {
        char buf[64];
        int length = GetMenuString(m, item, buf, sizeof buf, flags);
        EXPECT_EQ(length, static_cast<int>(std::strlen(buf)));
        return buf;
    }

    HMENU menu = nullptr;
};

TEST_F(MenuTest, TheResourceGivesTheBarAndItsPopups) {
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    const int popupSizes[] = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
        HMENU popup = GetSubMenu(menu, i);
        ASSERT_NE(popup, nullptr) << i;
        EXPECT_EQ(GetMenuItemCount(popup), popupSizes[i]) << i;
        // A title that opens a pop-up has no command id and reports all bits set, while the
        // separator in the list below reports 0.
        EXPECT_EQ(GetMenuItemID(menu, i), 0xFFFFFFFFu) << i;
    }
    const UINT fileIds[] = {ID_NEW, ID_SAVE, 0, ID_EXIT};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), i), fileIds[i]) << i;
    // An ordinary item has no pop-up, and index 3 is one past the last title; both give null.
    EXPECT_EQ(GetSubMenu(GetSubMenu(menu, 0), 0), nullptr);
    EXPECT_EQ(GetSubMenu(menu, 3), nullptr);
}

// One lookup with GetMenuState: how to find the item, and the state bits expected for it.
struct StateCase {
    UINT item;
    UINT flags;
    UINT state;
};

TEST_F(MenuTest, ItemStatesAreThoseOfTheResource) {
    // For a pop-up the high byte holds its item count and the low byte its flags, so the first
    // title with its 4 items gives (4 << 8) | MF_POPUP. MF_END belongs to the resource format
    // alone and does not show in the state of the third title or of ID_DISPLAY. Command id 0 finds
    // the separator, not a title, and a missing item gives 0xFFFFFFFF.
    const StateCase cases[] = {
        {0, MF_BYPOSITION, (4u << 8) | MF_POPUP},
        {2, MF_BYPOSITION, (1u << 8) | MF_POPUP},
        {3, MF_BYPOSITION, 0xFFFFFFFF},
        {ID_NEW, MF_BYCOMMAND, MF_ENABLED},
        {ID_DISPLAY, MF_BYCOMMAND, MF_GRAYED},
        {0, MF_BYCOMMAND, MF_SEPARATOR},
        {12345, MF_BYCOMMAND, 0xFFFFFFFF},
    };
    for (const StateCase& c : cases) {
        EXPECT_EQ(GetMenuState(menu, c.item, c.flags), c.state) << c.item << " " << c.flags;
    }
}

TEST_F(MenuTest, MenuStringsAreTheStoredBytes) {
    EXPECT_EQ(menuString(menu, 0, MF_BYPOSITION), kFileText);
    EXPECT_EQ(menuString(menu, 2, MF_BYPOSITION), kHelpText);
    EXPECT_EQ(menuString(menu, ID_EXIT, MF_BYCOMMAND), kExitText);
    EXPECT_EQ(menuString(GetSubMenu(menu, 1), 1, MF_BYPOSITION), "表示の仕方(&A)"_sj);
    // Command id 0 reaches the separator, whose text is empty.
    EXPECT_EQ(menuString(menu, 0, MF_BYCOMMAND), "");
    char buf[4] = "xyz";
    EXPECT_EQ(GetMenuString(menu, 999, buf, sizeof buf, MF_BYCOMMAND), 0);
    // Without a buffer the call just reports the length in bytes: 8 for "Velmora " and 2 for each
    // of the four Japanese characters, 16 in all.
    EXPECT_EQ(GetMenuString(menu, ID_ABOUT, nullptr, 0, MF_BYCOMMAND), 16);
    // A buffer of 4 bytes takes 3 of text and the terminator. The cut counts bytes, so it could
    // also fall inside a two-byte character.
    EXPECT_EQ(GetMenuString(menu, ID_ABOUT, buf, sizeof buf, MF_BYCOMMAND), 3);
    EXPECT_STREQ(buf, "Vel");
}

TEST_F(MenuTest, EnableAndCheckReturnThePreviousState) {
    // The casts give both sides of the comparison the same type, as the functions return BOOL or
    // DWORD.
    EXPECT_EQ(EnableMenuItem(menu, ID_DISPLAY, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, ID_DISPLAY, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, ID_DISPLAY, MF_BYCOMMAND | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(menu, ID_DISPLAY, MF_BYCOMMAND), MF_DISABLED);
    // The previous state is returned without the item count and MF_POPUP, although GetMenuState
    // includes both for the same title.
    EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), (2u << 8) | MF_POPUP | MF_GRAYED);
    // A missing item gives -1, which differs from MF_ENABLED, the 0 returned for an item that was
    // enabled before.
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), -1);

    EXPECT_EQ(CheckMenuItem(menu, ID_SAVE, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(menu, ID_SAVE, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, ID_SAVE, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST(MenuResource, TheEndMarkClosesEachLevel) {
    // Entries after the bar's last one are not part of the menu; a missing mark ends with the data.
    const std::vector<MenuItemResource> items{
        {MF_POPUP, 0, "&A"}, {MF_END, 1, "one"}, {MF_END, 2, "bar item"}, {0, 3, "beyond the end"},
    };
    // The pop-up opened by "&A" ends with "one", and the mark on "bar item" ends the bar. The bar
    // therefore has two items, and the fourth entry is ignored.
    HMENU menu = LoadMenuIndirect(items);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 1), 2u);
    DestroyMenu(menu);

    // With no mark at all, both items stay in the level opened last: the bar has one title and its
    // pop-up two items.
    const std::vector<MenuItemResource> unterminated{{MF_POPUP, 0, "&A"}, {0, 1, "one"}, {0, 2, "two"}};
    menu = LoadMenuIndirect(unterminated);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 2);
    DestroyMenu(menu);

    // No entries give an empty but live menu; a destroyed one would count -1.
    menu = LoadMenuIndirect({});
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    DestroyMenu(menu);
}

TEST(MenuObjects, AppendBuildsMenusAndDestroyTakesThePopupsAlong) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 10, "&Ten"));
    EXPECT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(popup, MF_STRING | MF_CHECKED, 11, "Eleven"));
    // With MF_POPUP the id argument carries the handle of the pop-up, which from then on belongs
    // to the bar.
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(popup), "&Numbers"));
    // Both calls must be refused: the first number is no menu handle, and a menu placed inside
    // itself would give a walk down its pop-ups no end. The count of 1 below shows that neither
    // left an item behind.
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 12345, "not a menu"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(bar), "itself"));

    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, 11, MF_BYCOMMAND), MF_CHECKED);

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    // The pop-up went with the bar, so its handle is dead as well and a second destroy fails.
    EXPECT_EQ(GetMenuItemCount(popup), -1);
    EXPECT_FALSE(DestroyMenu(popup));
    EXPECT_FALSE(AppendMenu(bar, MF_STRING, 1, "gone"));
}

// A menu text as the resource stores it and the text Qt is to be given, both as Shift-JIS bytes.
struct DisplayCase {
    std::string stored;
    std::string shown;
};

TEST(MenuDisplayText, TheDoubleMnemonicShowsItsLetter) {
    // 0x1E turns into "&", and 0x1F goes together with the character after it: "(", 0x1E, "X",
    // 0x1F, kana, ")" becomes "(&X)". A text with an ordinary "&" passes unchanged. The cut-off
    // cases end right after a mark or after the first byte of a two-byte character, and that lone
    // byte is dropped too.
    const DisplayCase cases[] = {
        {kFileText, "\xCC\xA7\xB2\xD9(&F)"},
        {kExitText, "\x8F\x49\x97\xB9(&X)"},
        {kHelpText, "\xCD\xD9\xCC\xDF(&H)"},
        {"壁紙(&W)"_sj, "壁紙(&W)"_sj},
        {"A&&B", "A&&B"},
        {"Velmora について"_sj, "Velmora について"_sj},
        // A full-width kana after 0x1F goes as a whole.
        {"W(\x1E" "F\x1F" + std::string("フ"_sj) + ")", "W(&F)"},
        {"cut short\x1E", "cut short&"},
        {"cut short\x1F", "cut short"},
        {"cut short\x1F\x83", "cut short"},
        {"", ""},
    };
    for (const DisplayCase& c : cases) EXPECT_EQ(user::menuDisplayText(c.stored), c.shown) << c.stored;
}

using test::Expected;
using test::posted;
using test::sent;

// A recording window whose procedure can also change its menu when a pop-up opens.
std::function<void(HMENU popup)> g_onInitMenuPopup;

// The hook runs before the message is recorded, while its sender still waits. Whatever it changes
// in the menu is therefore in place when the pick goes on. It sits in a global because a window
// procedure is a plain function and can capture nothing.
LRESULT menuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP && g_onInitMenuPopup) g_onInitMenuPopup(reinterpret_cast<HMENU>(wParam));
    return test::recordingProc(hwnd, message, wParam, lParam);
}

// The class is registered on the first call alone, since a second registration under the same name
// would fail; later calls reuse the stored result.
LPCSTR menuWindowClass() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = menuWindowProc;
        wc.lpszClassName = "TestMenuWindow";
        return RegisterClass(&wc) != 0;
    }();
    return registered ? "TestMenuWindow" : nullptr;
}

// Gives each test a window that owns a fresh copy of the menu. TearDown does not destroy the menu
// itself, because the window takes its menu along when it is destroyed.
class MenuBarTest : public test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        menu = LoadMenuIndirect(mainMenu());
        hwnd = CreateWindow(menuWindowClass(), "Velmora", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, menu,
                            nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override {
        // The hook is cleared first so that a lambda from one test cannot run during the teardown
        // or in the next test. The IsWindow check is for a test that has already destroyed its
        // window.
        g_onInitMenuPopup = nullptr;
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        HostFixture::TearDown();
    }

    // Asked for anew on each use, because SetMenu can take the bar away; null means that the
    // window has none.
    QMenuBar* bar() { return user::menuBarOf(hwnd); }
    // WM_INITMENU is in the filter although no expectation lists it, so a pick that produced one
    // would fail the comparison.
    std::vector<test::Recorded> menuMessages() {
        return recorder.of(hwnd, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
    }

    test::MessageRecorder recorder;
    HMENU menu = nullptr;
    HWND hwnd = nullptr;
};

QString shown(const std::string& stored) { return host::toQString(user::menuDisplayText(stored)); }

TEST_F(MenuBarTest, AWindowMadeWithAMenuShowsItsBar) {
    EXPECT_EQ(GetMenu(hwnd), menu);
    ASSERT_NE(bar(), nullptr);
    QList<QAction*> titles = bar()->actions();
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[0]->text(), shown(kFileText));
    // The line above compares with the result of menuDisplayText itself; this one pins the title
    // to fixed bytes.
    EXPECT_EQ(titles[0]->text(), host::toQString("\xCC\xA7\xB2\xD9(&F)"));
    EXPECT_EQ(titles[1]->text(), host::toQString("壁紙(&W)"_sj));
    EXPECT_EQ(titles[2]->text(), host::toQString("\xCD\xD9\xCC\xDF(&H)"));
    for (QAction* title : titles) EXPECT_NE(title->menu(), nullptr);
}

TEST_F(MenuBarTest, APickPreparesThePopupThenPostsTheCommand) {
    ASSERT_TRUE(user::pickMenuItem(hwnd, ID_SAVE));
    HMENU file = GetSubMenu(menu, 0);
    // Nothing has been pumped yet, so only the sent message is there. Its lParam holds the index
    // of the pop-up in the bar, 0 here and 2 for the help menu below, and FALSE because it is not
    // the window's system menu.
    EXPECT_TRUE(test::sequenceIs(
        menuMessages(), {{WM_INITMENUPOPUP, sent, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE)}}));
    user::pumpMessages();
    EXPECT_TRUE(test::sequenceIs(
        menuMessages(), {{WM_INITMENUPOPUP, sent, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE)},
                         {WM_COMMAND, posted, MAKEWPARAM(ID_SAVE, 0), 0}}));

    recorder.clear();
    ASSERT_TRUE(user::pickMenuItem(hwnd, ID_ABOUT));
    user::pumpMessages();
    EXPECT_TRUE(test::sequenceIs(
        menuMessages(), {{WM_INITMENUPOPUP, sent, reinterpret_cast<WPARAM>(GetSubMenu(menu, 2)), MAKELPARAM(2, FALSE)},
                         {WM_COMMAND, posted, MAKEWPARAM(ID_ABOUT, 0), 0}}));
}

TEST_F(MenuBarTest, AnOpenPopupShowsItsItemsAsTheyAreNow) {
    // The check mark is set after the bar was made, so the test fails if an opening pop-up shows
    // its items as they were at creation.
    CheckMenuItem(menu, ID_NEW, MF_BYCOMMAND | MF_CHECKED);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    QMenu* file = bar()->actions()[0]->menu();
    bar()->setActiveAction(bar()->actions()[0]);
    QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), host::toQString("壁紙リスト新規作成(&N)"_sj));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), host::toQString("\x8F\x49\x97\xB9(&X)"));
    file->hide();
}

TEST_F(MenuBarTest, AGrayedItemDoesNothingUntilEnabled) {
    // The resource grays this item, and a refused pick must not post a command either.
    EXPECT_FALSE(user::pickMenuItem(hwnd, ID_DISPLAY));
    user::pumpMessages();
    EXPECT_TRUE(recorder.of(hwnd, {WM_COMMAND}).empty());

    // An item inside a pop-up needs no DrawMenuBar; the next pick already sees the change.
    EnableMenuItem(menu, ID_DISPLAY, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(user::pickMenuItem(hwnd, ID_DISPLAY));
    user::pumpMessages();
    EXPECT_TRUE(test::sequenceIs(recorder.of(hwnd, {WM_COMMAND}),
                                            {{WM_COMMAND, posted, MAKEWPARAM(ID_DISPLAY, 0), 0}}));
    EXPECT_FALSE(user::pickMenuItem(hwnd, 999));
}

TEST_F(MenuBarTest, TheWindowMayGrayAnItemAsItsPopupOpens) {
    // ID_SAVE is enabled when the pick begins and is grayed during WM_INITMENUPOPUP. The pick has
    // to look at the state after sending that message, or the command would still be posted.
    g_onInitMenuPopup = [](HMENU popup) { EnableMenuItem(popup, ID_SAVE, MF_BYCOMMAND | MF_GRAYED); };
    EXPECT_FALSE(user::pickMenuItem(hwnd, ID_SAVE));
    user::pumpMessages();
    EXPECT_TRUE(recorder.of(hwnd, {WM_COMMAND}).empty());
    EXPECT_EQ(GetMenuState(menu, ID_SAVE, MF_BYCOMMAND), MF_GRAYED);
}

TEST_F(MenuBarTest, DrawMenuBarShowsChangesToTheBarItself) {
    EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
    // Unlike the items of a pop-up, the titles on the bar keep their old look until DrawMenuBar is
    // called.
    EXPECT_TRUE(bar()->actions()[1]->isEnabled());
    EXPECT_TRUE(DrawMenuBar(hwnd));
    EXPECT_FALSE(bar()->actions()[1]->isEnabled());
    // The item itself is still enabled; its grayed title alone puts it out of reach.
    EXPECT_FALSE(user::pickMenuItem(hwnd, ID_EDIT_LIST));

    AppendMenu(menu, MF_STRING, 77, "&Go");
    EXPECT_TRUE(DrawMenuBar(hwnd));
    ASSERT_EQ(bar()->actions().size(), 4);
    EXPECT_EQ(bar()->actions()[3]->text(), "&Go");
    // An item placed directly on the bar, without a pop-up, posts its command in the same way.
    EXPECT_TRUE(user::pickMenuItem(hwnd, 77));
    user::pumpMessages();
    EXPECT_TRUE(test::sequenceIs(recorder.of(hwnd, {WM_COMMAND}), {{WM_COMMAND, posted, MAKEWPARAM(77, 0), 0}}));
}

TEST_F(MenuBarTest, AltAndTheLetterOpenTheDoubleMnemonicPopup) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    QWidget* client = user::widgetOf(hwnd);
    client->window()->activateWindow();
    // The key press is sent once the window is active, since Qt matches shortcuts against the
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(client->window()));
    QTest::keyClick(client, Qt::Key_F, Qt::AltModifier);
    user::pumpMessages();
    QMenu* file = bar()->actions()[0]->menu();
    EXPECT_TRUE(file->isVisible());
    EXPECT_TRUE(test::sequenceIs(
        recorder.of(hwnd, {WM_INITMENUPOPUP}), {{WM_INITMENUPOPUP, sent, reinterpret_cast<WPARAM>(GetSubMenu(menu, 0))}}));
    file->hide();
}

TEST_F(MenuBarTest, SetMenuReplacesTheBarAndTheOldMenuStaysTheCallers) {
    HMENU other = CreateMenu();
    AppendMenu(other, MF_STRING, 5, "&Only");
    EXPECT_TRUE(SetMenu(hwnd, other));
    EXPECT_EQ(GetMenu(hwnd), other);
    ASSERT_EQ(bar()->actions().size(), 1);
    // The replaced menu still has its three titles, so SetMenu did not destroy it.
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_TRUE(SetMenu(hwnd, nullptr));
    EXPECT_EQ(GetMenu(hwnd), nullptr);
    EXPECT_EQ(bar(), nullptr);
    // Neither menu is attached to the window any more, so the test has to free both. The dead
    // handle is then refused by the next call.
    DestroyMenu(menu);
    DestroyMenu(other);
    EXPECT_FALSE(SetMenu(hwnd, other));
    EXPECT_FALSE(SetMenu(nullptr, nullptr));
}

TEST_F(MenuBarTest, TheMenuGoesWithItsWindow) {
    // The pop-up's handle is fetched beforehand, as it could not be looked up through a destroyed
    // menu.
    HMENU file = GetSubMenu(menu, 0);
    DestroyWindow(hwnd);
    // Runs the deletions Qt has put off with deleteLater, which would otherwise wait for an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetMenu(hwnd), nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetMenuItemCount(file), -1);
}

}  // namespace
