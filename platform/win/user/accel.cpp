/*
 * Turns key messages into WM_COMMAND by way of accelerator tables held in one map for the whole
 * process. CreateAcceleratorTable copies the caller's entries into the map and returns the map key
 * as the HACCEL. TranslateAccelerator reads the modifier keys, has findAccelerator look up the
 * first matching entry, and hands the command to sendCommand, which consults the window's menu
 * before it sends anything.
 */
#include "platform/win/user/accel.h"

#include "platform/win/user/menu.h"
#include "platform/win/user/menu_object.h"
#include "platform/win/user/window.h"

#include <cstdint>
#include <map>
#include <vector>

namespace user {
namespace {

constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

std::map<std::uintptr_t, std::vector<AccelResource>>& tables() {
    static std::map<std::uintptr_t, std::vector<AccelResource>> loaded;
    return loaded;
}
// Starts at 1 because 0 would be the null HACCEL that CreateAcceleratorTable returns on failure.
std::uintptr_t g_nextTable = 1;

bool isKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool isCharacter(UINT message) { return message == WM_CHAR || message == WM_SYSCHAR; }

bool matches(const AccelResource& entry, UINT message, WPARAM key, KeyModifiers modifiers) {
    if (entry.key != key) return false;
    if (entry.flags & FVIRTKEY) {
        // The modifiers must match exactly: Shift and Ctrl held give 0x04 | 0x08 = 0x0C, so an
        // entry with FCONTROL alone (0x08) is passed over. The mask keeps FVIRTKEY and FNOINVERT
        // out of the comparison.
        BYTE held = (modifiers.shift ? FSHIFT : 0) | (modifiers.control ? FCONTROL : 0) |
                    (modifiers.alt ? FALT : 0);
        return isKeyDown(message) && (entry.flags & kModifierFlags) == held;
    }
    // A character entry matches the character typed; only Alt counts with it.
    return isCharacter(message) && ((entry.flags & FALT) != 0) == modifiers.alt;
}

// Windows lets the window prepare its menu first, as if the user opened it, and sends no
// command for an item that is then grayed or disabled, nor for a menu item while the window
// is an icon (its menu cannot be open then).
void sendCommand(HWND hwnd, WORD cmd) {
    HMENU menu = GetMenu(hwnd);
    std::vector<int> path = menuPathTo(menu, cmd);
    // An empty path skips the menu checks, so such a command goes out even while the window is
    // minimised.
    if (!path.empty()) {
        if (IsIconic(hwnd)) return;
        SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        HMENU level = menu;
        // Stops before the last position, which is the item itself: a path of 1, 0, 2 prepares the
        // popup at 1 and the one at 0 inside it.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            HMENU popup = GetSubMenu(level, path[i]);
            if (popup == nullptr) return;
            SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                        MAKELPARAM(static_cast<WORD>(path[i]), FALSE));
            level = popup;
        }
        // Read only after the messages above, since their handlers may gray or enable the item.
        // 0xFFFFFFFF means that the item no longer exists.
        UINT state = GetMenuState(menu, cmd, MF_BYCOMMAND);
        if (state == 0xFFFFFFFF || (state & (MF_GRAYED | MF_DISABLED))) return;
    }
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
}

}  // namespace

std::optional<WORD> findAccelerator(HACCEL table, UINT message, WPARAM key, KeyModifiers modifiers) {
    auto it = tables().find(reinterpret_cast<std::uintptr_t>(table));
    if (it == tables().end()) return std::nullopt;
    for (const AccelResource& entry : it->second) {
        if (matches(entry, message, key, modifiers)) return entry.cmd;
    }
    return std::nullopt;
}

}  // namespace user

HACCEL CreateAcceleratorTable(const AccelResource* entries, int count) {
    if (entries == nullptr || count <= 0) return nullptr;
    std::vector<AccelResource> table;
    for (int i = 0; i < count; ++i) {
        table.push_back(entries[i]);
        // Tested after the copy, so the marked entry still belongs to the table.
        if (entries[i].flags & ACCEL_END) break;
    }
    std::uintptr_t handle = user::g_nextTable++;
    user::tables().emplace(handle, std::move(table));
    return reinterpret_cast<HACCEL>(handle);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    if (msg == nullptr || !IsWindow(hwnd)) return 0;
    // GetKeyState sets the high bit of its 16-bit result for a held key, which makes the value
    // negative.
    user::KeyModifiers held{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
    std::optional<WORD> cmd = user::findAccelerator(table, msg->message, msg->wParam, held);
    if (!cmd) return 0;
    if (IsWindowEnabled(hwnd)) user::sendCommand(hwnd, *cmd);
    return 1;
}
