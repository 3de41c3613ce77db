/*
 * Checks how keyboard accelerators are found and turned into commands, in two layers. The lookup
 * tests build a table from resource entries and ask user::findAccelerator which command a message,
 * key and set of held modifiers select, without needing a window. The parameterised tests go
 * through a real window with a menu: a simulated key click passes a message filter that calls
 * TranslateAccelerator, and a recorder shows which menu and command messages reach the window.
 * Both layers share the kFrameKeys table, so the command numbers expected in the cases must stay
 * in step with it.
 */
#include "platform/win/user/accel.h"

#include "platform/win/user/menu.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr BYTE kCtrl = FVIRTKEY | FNOINVERT | FCONTROL;
constexpr BYTE kShift = FVIRTKEY | FNOINVERT | FSHIFT;
constexpr BYTE kAlt = FVIRTKEY | FNOINVERT | FALT;
constexpr BYTE kPlain = FVIRTKEY | FNOINVERT;

// The editing and file keys of a typical frame, in resource order.
const AccelResource kFrameKeys[] = {
    {kCtrl, 'C', 57634},       {kCtrl, 'N', 57600},          {kCtrl, 'O', 57601},
    {kCtrl, 'S', 57603},       {kCtrl, 'V', 57637},          {kAlt, VK_BACK, 57643},
    {kShift, VK_DELETE, 57635}, {kPlain, VK_F6, 57680},      {kShift, VK_F6, 57681},
    {kCtrl, VK_INSERT, 57634}, {kShift, VK_INSERT, 57637},   {kCtrl, 'X', 57635},
    {kCtrl | ACCEL_END, 'Z', 57643},
};

constexpr user::KeyModifiers kNone{};
constexpr user::KeyModifiers kCtrlHeld{.control = true};
constexpr user::KeyModifiers kShiftHeld{.shift = true};
constexpr user::KeyModifiers kAltHeld{.alt = true};
constexpr user::KeyModifiers kCtrlShiftHeld{.shift = true, .control = true};

// One lookup: the message and key as they arrive, the modifiers held, and the command expected. An
// empty cmd means that no entry may match, which differs from a match whose command is 0.
struct KeyCase {
    UINT message;
    WPARAM key;
    user::KeyModifiers modifiers;
    std::optional<WORD> cmd;
};

TEST(Accelerators, KeysMatchOnTheKeyAndExactlyTheModifiersHeld) {
    // The count bounds the table along with ACCEL_END, which kFrameKeys carries on its last entry,
    // Ctrl+Z. A key appended after that entry would not be found unless the mark moves with it.
    HACCEL table = CreateAcceleratorTable(kFrameKeys, static_cast<int>(std::size(kFrameKeys)));
    const KeyCase cases[] = {
        {WM_KEYDOWN, 'N', kCtrlHeld, 57600},
        {WM_KEYDOWN, 'O', kCtrlHeld, 57601},
        {WM_KEYDOWN, 'S', kCtrlHeld, 57603},
        {WM_KEYDOWN, 'Z', kCtrlHeld, 57643},
        {WM_KEYDOWN, 'N', kNone, std::nullopt},
        {WM_KEYDOWN, 'N', kCtrlShiftHeld, std::nullopt},
        {WM_KEYDOWN, 'N', kShiftHeld, std::nullopt},
        {WM_SYSKEYDOWN, VK_BACK, kAltHeld, 57643},
        {WM_KEYDOWN, VK_BACK, kNone, std::nullopt},
        {WM_KEYDOWN, VK_DELETE, kShiftHeld, 57635},
        {WM_KEYDOWN, VK_DELETE, kNone, std::nullopt},
        {WM_KEYDOWN, VK_F6, kNone, 57680},
        {WM_KEYDOWN, VK_F6, kShiftHeld, 57681},
        {WM_KEYDOWN, VK_F6, kCtrlHeld, std::nullopt},
        {WM_KEYDOWN, VK_INSERT, kCtrlHeld, 57634},
        {WM_KEYDOWN, VK_INSERT, kShiftHeld, 57637},
        // A minimised window gets its keys as WM_SYSKEYDOWN without Alt.
        {WM_SYSKEYDOWN, 'N', kCtrlHeld, 57600},
        {WM_KEYUP, 'N', kCtrlHeld, std::nullopt},
        {WM_SYSKEYUP, VK_BACK, kAltHeld, std::nullopt},
        {WM_CHAR, 'N', kCtrlHeld, std::nullopt},
        {WM_COMMAND, 'N', kCtrlHeld, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(user::findAccelerator(table, c.message, c.key, c.modifiers), c.cmd)
            << std::hex << "message " << c.message << " key " << c.key;
    }
}

TEST(Accelerators, CharacterEntriesMatchTheCharacterTyped) {
    // Entries without FVIRTKEY are compared with character messages, not key-downs. Case counts,
    // so 'Q' misses an entry for 'q'. Shift is not compared, since WM_CHAR 'q' with Shift held
    // still gives 1, but Alt is: WM_SYSCHAR 'q' with Alt passes over entry 1 and gives 2. The
    // control character 0x11 matches with Ctrl held although its entry has no FCONTROL.
    const AccelResource keys[] = {{0, 'q', 1}, {FALT, 'q', 2}, {ACCEL_END, 0x11, 3}};
    HACCEL table = CreateAcceleratorTable(keys, 3);
    const KeyCase cases[] = {
        {WM_CHAR, 'q', kNone, 1},         {WM_CHAR, 'q', kShiftHeld, 1}, {WM_SYSCHAR, 'q', kAltHeld, 2},
        {WM_CHAR, 'Q', kNone, std::nullopt}, {WM_KEYDOWN, 'q', kNone, std::nullopt},
        {WM_CHAR, 0x11, kCtrlHeld, 3},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(user::findAccelerator(table, c.message, c.key, c.modifiers), c.cmd)
            << std::hex << "message " << c.message << " key " << c.key;
    }
}

TEST(Accelerators, TheFirstMatchingEntryWinsAndTheEndMarkEndsTheTable) {
    // Entries 1 and 2 have the same key and modifiers, so the lookup order decides between them.
    // Entry 3 lies behind the end mark, and although the count passed is 3, Ctrl+B finds nothing.
    const AccelResource keys[] = {
        {kCtrl, 'A', 1}, {kCtrl | ACCEL_END, 'A', 2}, {kCtrl, 'B', 3},
    };
    HACCEL table = CreateAcceleratorTable(keys, 3);
    EXPECT_EQ(user::findAccelerator(table, WM_KEYDOWN, 'A', kCtrlHeld), 1);
    EXPECT_EQ(user::findAccelerator(table, WM_KEYDOWN, 'B', kCtrlHeld), std::nullopt);
}

TEST(Accelerators, NoTableOrNoWindowTranslatesNothing) {
    // An empty or absent entry list gives a null table rather than an empty one, and the lookup
    // takes a null table as having no match.
    EXPECT_EQ(CreateAcceleratorTable(kFrameKeys, 0), nullptr);
    EXPECT_EQ(CreateAcceleratorTable(nullptr, 3), nullptr);
    EXPECT_EQ(user::findAccelerator(nullptr, WM_KEYDOWN, 'N', kCtrlHeld), std::nullopt);
    HACCEL table = CreateAcceleratorTable(kFrameKeys, 1);
    MSG msg{nullptr, WM_KEYDOWN, 'C', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(nullptr, table, &msg), 0) << "no window, no translation";
    EXPECT_EQ(TranslateAccelerator(nullptr, nullptr, &msg), 0);
}

using test::Expected;
using test::sent;

// These repeat the command numbers of Ctrl+N, Ctrl+S and Ctrl+C in kFrameKeys. The menu built in
// the test holds the first two but not ID_COPY, which makes Ctrl+C the case of a command outside
// the menu.
constexpr WORD ID_NEW = 57600;
constexpr WORD ID_SAVE = 57603;
constexpr WORD ID_COPY = 57634;

enum class Window { Normal, Disabled, Minimised };

struct TranslateCase {
    // Also the source of the test's name, so two cases must still differ once spaces and
    // punctuation are dropped.
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Window window;
    bool saveGrayed;
    std::vector<Expected> messages;  // WM_INITMENU, WM_INITMENUPOPUP and WM_COMMAND as the window gets them
    // Whether TranslateAccelerator reports the key as handled. This is separate from a command
    // being sent: a grayed item, a disabled window and a menu item of a minimised window take the
    // key yet send no WM_COMMAND.
    bool keyConsumed;
};

class TranslateAcceleratorTest : public test::HostFixture,
                                 public ::testing::WithParamInterface<TranslateCase> {};

TEST_P(TranslateAcceleratorTest, TheKeyBecomesTheCommandAsWindowsSendsIt) {
    const TranslateCase& c = GetParam();
    // The items are a flat list in resource order. MF_POPUP makes the next items children of File,
    // and MF_END closes the level it stands in: on File it ends the menu bar, on Save it ends the
    // popup.
    const std::vector<MenuItemResource> items{
        {MF_POPUP | MF_END, 0, "&File"}, {0, ID_NEW, "&New"}, {MF_END, ID_SAVE, "&Save"}};
    HMENU menu = LoadMenuIndirect(items);
    HACCEL table = CreateAcceleratorTable(kFrameKeys, static_cast<int>(std::size(kFrameKeys)));
    HWND hwnd = CreateWindow(test::recordingClass(), "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                             nullptr, menu, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, c.window == Window::Minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    if (c.saveGrayed) EnableMenuItem(menu, ID_SAVE, MF_BYCOMMAND | MF_GRAYED);
    std::vector<LRESULT> translated;
    // The filter sees messages before they are dispatched, and returning true withholds them from
    // the window. Translation is tried on whatever message passes, but only the results for
    // key-downs are kept, because the checks below count key-downs.
    user::ScopedMessageFilter accelerators([&](MSG& msg) {
        // A disabled window gets no keys, but its accelerators may still be tried.
        if (c.window == Window::Disabled) EnableWindow(hwnd, FALSE);
        int result = TranslateAccelerator(hwnd, table, &msg);
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) translated.push_back(result);
        return result != 0;
    });
    // Starts after the window is created and shown, so that the messages of that setup do not mix
    // with those the key causes.
    test::MessageRecorder recorder;
    QTest::keyClick(user::widgetOf(hwnd), c.key, c.modifiers);
    user::pumpMessages();

    EXPECT_TRUE(test::sequenceIs(recorder.of(hwnd, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}), c.messages));
    ASSERT_FALSE(translated.empty());
    // QTest presses a held modifier before the key itself, so the last result is the one that
    // belongs to the key. For Ctrl+N the results are zero for Ctrl and then nonzero for N: two
    // key-downs were seen, and 2 - 1 = 1 is dispatched.
    EXPECT_EQ(translated.back() != 0, c.keyConsumed);
    EXPECT_EQ(recorder.of(hwnd, {WM_KEYDOWN, WM_SYSKEYDOWN}).size(), translated.size() - (c.keyConsumed ? 1 : 0))
        << "a translated key is not dispatched";
    DestroyWindow(hwnd);
}

// Ctrl+C, whose command no menu item holds: the command alone reaches the window, whether
// it is shown or an icon.
const std::vector<Expected> kCopyCommand = {{WM_COMMAND, sent, MAKEWPARAM(ID_COPY, 1), 0}};

// In a WM_COMMAND from an accelerator the high word of wParam is 1 and lParam is 0. For a command
// in the menu, WM_INITMENU and WM_INITMENUPOPUP come first, which lets the window update the
// item's state; the grayed case stops after those two.
INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateAcceleratorTest,
    ::testing::Values(
        TranslateCase{"menu item", Qt::Key_N, Qt::ControlModifier, Window::Normal, false,
                      {{WM_INITMENU, sent}, {WM_INITMENUPOPUP, sent, {}, MAKELPARAM(0, FALSE)},
                       {WM_COMMAND, sent, MAKEWPARAM(ID_NEW, 1), 0}},
                      true},
        TranslateCase{"not in the menu", Qt::Key_C, Qt::ControlModifier, Window::Normal, false,
                      kCopyCommand, true},
        TranslateCase{"grayed item", Qt::Key_S, Qt::ControlModifier, Window::Normal, true,
                      {{WM_INITMENU, sent}, {WM_INITMENUPOPUP, sent}}, true},
        TranslateCase{"minimised, menu item", Qt::Key_N, Qt::ControlModifier, Window::Minimised, false, {}, true},
        TranslateCase{"minimised, not in the menu", Qt::Key_C, Qt::ControlModifier, Window::Minimised, false,
                      kCopyCommand, true},
        TranslateCase{"disabled window", Qt::Key_N, Qt::ControlModifier, Window::Disabled, false, {}, true},
        TranslateCase{"no entry", Qt::Key_N, Qt::NoModifier, Window::Normal, false, {}, false},
        TranslateCase{"Alt", Qt::Key_Backspace, Qt::AltModifier, Window::Normal, false,
                      {{WM_COMMAND, sent, MAKEWPARAM(57643, 1), 0}}, true},
        TranslateCase{"Shift", Qt::Key_F6, Qt::ShiftModifier, Window::Normal, false,
                      {{WM_COMMAND, sent, MAKEWPARAM(57681, 1), 0}}, true}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p != '\0'; ++p) {
            // Test names may hold only letters, digits and underscores, so "minimised, menu item"
            // becomes "minimisedmenuitem". The cast is needed because isalnum is undefined for
            // negative char values.
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

}  // namespace
