// Menus: menu objects behind HMENU handles, built item by item or from a menu resource, and
// the menu bar of a top-level window, where a pick becomes WM_COMMAND for the window.
#pragma once

#include "platform/win/user/resources.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Menus.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_END = 0x0080;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

class QMenuBar;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every pop-up in it.
BOOL DestroyMenu(HMENU menu);
// With MF_POPUP, idNewItem is the pop-up's HMENU, which then belongs to `menu`.
BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t idNewItem, LPCSTR text);
// Builds a menu bar and its pop-ups from entries in resource order.
HMENU LoadMenuIndirect(const std::vector<MenuItemResource>& items);

// Item queries and changes take MF_BYCOMMAND (searching pop-ups too, as Windows does) or
// MF_BYPOSITION.
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);  // -1 for a handle that is not a menu
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a pop-up or no item
// Copies the stored bytes (markers included) and returns their length; 0 when no item.
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int max, UINT flags);
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, breaks; a pop-up has its item
// count in the high byte. 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Both return the previous state, or -1 (0xFFFFFFFF) when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// The menu bar of a top-level window. The window's menu is destroyed with the window.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Shows changes made to the bar's own items.
BOOL DrawMenuBar(HWND hwnd);

namespace user {

// The text a menu shows for stored bytes: "&N" stays the mnemonic N, and the Japanese
// double mnemonic "(\x1E L \x1F kana)" becomes "(&L)", the letter as mnemonic.
std::string menuDisplayText(std::string_view stored);

// The Qt menu bar of a window, or nullptr.
QMenuBar* menuBarOf(HWND hwnd);
// Picks the item with command `id` from the window's menu bar as a person would: opens
// each pop-up on the way (WM_INITMENUPOPUP first) and chooses the item. False when there is
// no such item or it is grayed or disabled, which does nothing.
bool pickMenuItem(HWND hwnd, UINT id);

}  // namespace user
