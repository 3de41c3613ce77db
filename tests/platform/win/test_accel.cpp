#include "platform/win/accel.h"

#include <gtest/gtest.h>

#include <optional>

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

constexpr host::KeyModifiers kNone{};
constexpr host::KeyModifiers kCtrlHeld{.control = true};
constexpr host::KeyModifiers kShiftHeld{.shift = true};
constexpr host::KeyModifiers kAltHeld{.alt = true};
constexpr host::KeyModifiers kCtrlShiftHeld{.shift = true, .control = true};

struct KeyCase {
    UINT message;
    WPARAM key;
    host::KeyModifiers modifiers;
    std::optional<WORD> cmd;
};

TEST(Accelerators, KeysMatchOnTheKeyAndExactlyTheModifiersHeld) {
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
        EXPECT_EQ(host::findAccelerator(table, c.message, c.key, c.modifiers), c.cmd)
            << std::hex << "message " << c.message << " key " << c.key;
    }
}

TEST(Accelerators, CharacterEntriesMatchTheCharacterTyped) {
    const AccelResource keys[] = {{0, 'q', 1}, {FALT, 'q', 2}, {ACCEL_END, 0x11, 3}};
    HACCEL table = CreateAcceleratorTable(keys, 3);
    const KeyCase cases[] = {
        {WM_CHAR, 'q', kNone, 1},         {WM_CHAR, 'q', kShiftHeld, 1}, {WM_SYSCHAR, 'q', kAltHeld, 2},
        {WM_CHAR, 'Q', kNone, std::nullopt}, {WM_KEYDOWN, 'q', kNone, std::nullopt},
        {WM_CHAR, 0x11, kCtrlHeld, 3},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(host::findAccelerator(table, c.message, c.key, c.modifiers), c.cmd)
            << std::hex << "message " << c.message << " key " << c.key;
    }
}

TEST(Accelerators, TheFirstMatchingEntryWinsAndTheEndMarkEndsTheTable) {
    const AccelResource keys[] = {
        {kCtrl, 'A', 1}, {kCtrl | ACCEL_END, 'A', 2}, {kCtrl, 'B', 3},
    };
    HACCEL table = CreateAcceleratorTable(keys, 3);
    EXPECT_EQ(host::findAccelerator(table, WM_KEYDOWN, 'A', kCtrlHeld), 1);
    EXPECT_EQ(host::findAccelerator(table, WM_KEYDOWN, 'B', kCtrlHeld), std::nullopt);
}

TEST(Accelerators, NoTableMatchesNothing) {
    EXPECT_EQ(CreateAcceleratorTable(kFrameKeys, 0), nullptr);
    EXPECT_EQ(CreateAcceleratorTable(nullptr, 3), nullptr);
    EXPECT_EQ(host::findAccelerator(nullptr, WM_KEYDOWN, 'N', kCtrlHeld), std::nullopt);
}

}  // namespace
