/*
 * Keeps menus as lists of entries in one process-wide table and gives callers only handles, which
 * are looked up again on each use. Building appends entries to a menu, either one at a time or
 * recursively from a flat resource list. Queries and state changes go through findMenuItem, which
 * turns a command id or a position into the menu that holds the item and its index there; entryAt
 * then gives the entry itself. Pop-ups are separate menus linked by handle, so searching and
 * destroying follow those links.
 */
#include "platform/win/user/menu.h"

#include "platform/win/text/cp932.h"
#include "platform/win/user/menu_object.h"
#include "platform/win/user/window.h"

#include <cstring>
#include <map>
#include <memory>

namespace user {
namespace {

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;
// Flags outside this mask, such as MF_END and MF_BYPOSITION, direct a call or a resource read and
// are not kept in an entry.
constexpr UINT kStoredFlags = kStateFlags | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK;
constexpr UINT kNoItem = 0xFFFFFFFF;

// Menus by handle value; values are never reused, so a destroyed handle stays dead.
std::map<std::uintptr_t, std::unique_ptr<MenuObject>>& menus() {
    static std::map<std::uintptr_t, std::unique_ptr<MenuObject>> objects;
    return objects;
}
// Counting starts at 1 so that a null HMENU never names a menu.
std::uintptr_t g_nextMenu = 1;

HMENU newMenu() {
    std::uintptr_t handle = g_nextMenu++;
    menus().emplace(handle, std::make_unique<MenuObject>());
    return reinterpret_cast<HMENU>(handle);
}

// The position must be in range, as findMenuItem ensures. The pointer refers into the entries
// vector, so it must not be kept across an append to that menu or its destruction.
MenuEntry* entryAt(MenuItemPlace place) {
    return place.menu == nullptr ? nullptr : &menuObject(place.menu)->entries[place.position];
}

// Reads the entries of one level, up to and including the one marked MF_END (or to the
// end of the resource when the mark is missing).
void readLevel(const std::vector<MenuItemResource>& items, std::size_t& next, MenuObject& level) {
    // `next` is shared by all levels of the recursion, because a pop-up's entries directly follow
    // it in the list. With File (MF_POPUP and MF_END), Open, Exit (MF_END), the inner call
    // consumes Open and Exit, and the outer one then ends on File's own mark.
    while (next < items.size()) {
        const MenuItemResource& item = items[next++];
        std::string text = item.text != nullptr ? item.text : "";
        UINT flags = item.flags & kStoredFlags;
        if (flags & MF_POPUP) {
            HMENU popup = newMenu();
            readLevel(items, next, *menuObject(popup));
            level.entries.push_back({flags, 0, text, popup});
        } else if ((flags & MF_SEPARATOR) || (item.id == 0 && text.empty())) {
            // The resource compiler writes a separator as an item with no id and no text.
            level.entries.push_back({MF_SEPARATOR, 0, "", nullptr});
        } else {
            level.entries.push_back({flags, item.id, text, nullptr});
        }
        // The mark is read from the resource item, since the mask has already removed it from
        // `flags`.
        if (item.flags & MF_END) return;
    }
}

bool findPath(HMENU menu, UINT id, std::vector<int>& path) {
    MenuObject* object = menuObject(menu);
    if (object == nullptr) return false;
    for (int i = 0; i < static_cast<int>(object->entries.size()); ++i) {
        const MenuEntry& entry = object->entries[i];
        path.push_back(i);
        // The search goes depth first and the first match wins. A pop-up is searched but never
        // matched by id itself; `path` keeps the indexes on success and drops the last one after a
        // miss.
        if (entry.flags & MF_POPUP ? findPath(entry.popup, id, path) : entry.id == id) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

MenuObject* menuObject(HMENU menu) {
    auto it = menus().find(reinterpret_cast<std::uintptr_t>(menu));
    return it == menus().end() ? nullptr : it->second.get();
}

std::vector<int> menuPathTo(HMENU menu, UINT id) {
    std::vector<int> path;
    findPath(menu, id, path);
    return path;
}

MenuItemPlace findMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuObject* object = menuObject(menu);
    if (object == nullptr) return {};
    if (flags & MF_BYPOSITION) {
        // A negative position from GetSubMenu or GetMenuItemID arrives as a huge unsigned value
        // and is refused here too.
        if (item >= object->entries.size()) return {};
        return {menu, static_cast<int>(item)};
    }
    std::vector<int> path = menuPathTo(menu, item);
    if (path.empty()) return {};
    HMENU holder = menu;
    // Follows every index but the last: the path {0, 2} ends in the pop-up of entry 0, at position
    // 2.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) holder = menuObject(holder)->entries[path[i]].popup;
    return {holder, path.back()};
}

}  // namespace user

using user::MenuEntry;

HMENU CreateMenu() { return user::newMenu(); }

HMENU CreatePopupMenu() { return user::newMenu(); }

BOOL DestroyMenu(HMENU menu) {
    auto it = user::menus().find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == user::menus().end()) return FALSE;
    // The object leaves the table before its pop-ups are destroyed, so the recursion can erase
    // other elements freely, and meeting this handle again just returns FALSE.
    std::unique_ptr<user::MenuObject> object = std::move(it->second);
    user::menus().erase(it);
    for (const MenuEntry& entry : object->entries) {
        if (entry.flags & MF_POPUP) DestroyMenu(entry.popup);
    }
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t idNewItem, LPCSTR text) {
    user::MenuObject* object = user::menuObject(menu);
    if (object == nullptr) return FALSE;
    flags &= user::kStoredFlags;
    if (flags & MF_SEPARATOR) {
        object->entries.push_back({MF_SEPARATOR, 0, "", nullptr});
        return TRUE;
    }
    std::string stored = text != nullptr ? text : "";
    if (flags & MF_POPUP) {
        auto popup = reinterpret_cast<HMENU>(idNewItem);
        // A pop-up has to be a live menu and cannot be appended to itself; on refusal nothing is
        // added.
        if (user::menuObject(popup) == nullptr || popup == menu) return FALSE;
        object->entries.push_back({flags, 0, stored, popup});
    } else {
        object->entries.push_back({flags, static_cast<UINT>(idNewItem), stored, nullptr});
    }
    return TRUE;
}

HMENU LoadMenuIndirect(const std::vector<MenuItemResource>& items) {
    HMENU menu = user::newMenu();
    std::size_t next = 0;
    // Reading stops at the end of the top level, and an empty list gives a valid menu without
    // entries.
    user::readLevel(items, next, *user::menuObject(menu));
    return menu;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuEntry* entry = user::entryAt(user::findMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION));
    return entry != nullptr && (entry->flags & MF_POPUP) ? entry->popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    user::MenuObject* object = user::menuObject(menu);
    return object == nullptr ? -1 : static_cast<int>(object->entries.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuEntry* entry = user::entryAt(user::findMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION));
    return entry == nullptr || (entry->flags & MF_POPUP) ? user::kNoItem : entry->id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buf, int max, UINT flags) {
    MenuEntry* entry = user::entryAt(user::findMenuItem(menu, item, flags));
    if (entry == nullptr) return 0;
    int length = static_cast<int>(entry->text.size());
    if (buf == nullptr) return length;
    if (max <= 0) return 0;
    // `max` includes the terminating zero: "&Open" with max 5 stores "&Ope" and returns 4. A null
    // buffer has already returned the full length above.
    if (length > max - 1) length = max - 1;
    std::memcpy(buf, entry->text.data(), static_cast<std::size_t>(length));
    buf[length] = '\0';
    return length;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuEntry* entry = user::entryAt(user::findMenuItem(menu, item, flags));
    if (entry == nullptr) return user::kNoItem;
    if (entry->flags & MF_POPUP) {
        auto count = static_cast<UINT>(GetMenuItemCount(entry->popup));
        // A grayed pop-up with 3 entries gives 0x0311: the count above, MF_POPUP and MF_GRAYED
        // below. The mask keeps higher flags from mixing with the count.
        return (count << 8) | (entry->flags & 0xFF);
    }
    return entry->flags;
}

// `enable` carries both the way to find the item and its new state. Only those two state bits
// change: an entry with 0x0009 set to MF_ENABLED keeps MF_CHECKED and returns 0x0001. A menu bar
// already on screen shows the change to its own items after DrawMenuBar.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuEntry* entry = user::entryAt(user::findMenuItem(menu, item, enable));
    if (entry == nullptr) return -1;
    UINT previous = entry->flags & (MF_GRAYED | MF_DISABLED);
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuEntry* entry = user::entryAt(user::findMenuItem(menu, item, check));
    if (entry == nullptr) return user::kNoItem;
    UINT previous = entry->flags & MF_CHECKED;
    // Only the check mark is replaced, so graying and the other flags survive.
    entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

namespace user {

std::string menuDisplayText(std::string_view stored) {
    // The markers and "&" lie below 0x40, where no trail byte does, so a byte scan finds them.
    std::string shown;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        if (c == '\x1E') {
            // The letter after 0x1E is the mnemonic for alphanumeric input.
            shown += '&';
        } else if (c == '\x1F') {
            // The character after 0x1F is the kana mnemonic, which only kana input uses.
            if (i + 1 < stored.size() && IsDBCSLeadByte(static_cast<BYTE>(stored[i + 1]))) ++i;
            // Together with the loop's own step this passes the marker and its whole character,
            // one byte or two. A marker at the very end simply finishes the loop.
            ++i;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace user
