// The menu objects behind HMENU handles, shared by the menu functions and the menu bar.
#pragma once

#include "platform/win/win_types.h"

#include <string>
#include <vector>

namespace user {

struct MenuEntry {
    UINT flags;        // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, breaks
    UINT id;           // the command; 0 for separators and pop-ups
    std::string text;  // the stored bytes, code page 932
    HMENU popup;       // the pop-up of an MF_POPUP entry
};

struct MenuObject {
    std::vector<MenuEntry> entries;
};

// The object of a live menu, or nullptr.
MenuObject* menuObject(HMENU menu);

// Where an item sits: the menu that holds it and its position there.
struct MenuItemPlace {
    HMENU menu = nullptr;
    int position = -1;
};
// Finds an item by command (depth first, pop-ups included) or by position.
MenuItemPlace findMenuItem(HMENU menu, UINT item, UINT flags);

// The positions that lead from `menu` to command `id`: those of the pop-ups on the way,
// then that of the item. Empty when no item of `menu` or its pop-ups has that command.
std::vector<int> menuPathTo(HMENU menu, UINT id);

}  // namespace user
