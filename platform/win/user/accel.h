// Accelerator tables and their translation: a key message that matches an entry becomes
// WM_COMMAND for the window, as the message loop applies it before dispatching.
#pragma once

#include "platform/win/user/messages.h"
#include "platform/win/user/resources.h"

#include <optional>

// Accelerators.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// The table ends at the entry marked ACCEL_END, or after `count` entries.
HACCEL CreateAcceleratorTable(const AccelResource* entries, int count);

// For WM_KEYDOWN or WM_SYSKEYDOWN (and WM_CHAR or WM_SYSCHAR for character entries) that
// match an entry with the Shift, Ctrl and Alt keys as they were with the message: sends
// WM_COMMAND(MAKEWPARAM(cmd, 1), 0) to hwnd and returns 1. As in Windows, nothing is sent
// while hwnd is disabled, nor for a command of hwnd's menu that is grayed or disabled or
// while hwnd is minimised; the key is consumed all the same. Returns 0 for any other message.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

namespace user {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// The command of the first entry of `table` that the key message matches.
std::optional<WORD> findAccelerator(HACCEL table, UINT message, WPARAM key, KeyModifiers modifiers);

}  // namespace user
