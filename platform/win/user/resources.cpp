/*
 * Resolves resource names and ids against the one registered ResourceSet and turns the entries
 * into strings, menus, accelerator tables, dialogs and icons. A lookup checks the instance handle,
 * reduces the name to a 16-bit id and searches the matching list of the set. Results then go to
 * the menu, accelerator and dialog code, while icons are drawn once into a cache keyed by handle,
 * from which imageOf and iconOf answer. Until setProgramResources has supplied a set, every lookup
 * finds nothing.
 */
#include "platform/win/user/resources.h"

#include "platform/win/text/cp932.h"
#include "platform/win/user/accel.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/menu.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace user {
namespace {

// Borrowed, not copied: strings and templates handed out point to the set's own data, so the set
// must outlive their use.
const ResourceSet* g_resources = nullptr;

// Loaded icons by handle value. Windows loads an icon resource once and hands out the same
// handle; handle values are never reused, so a handle from an earlier resource set stays dead.
struct LoadedIcon {
    const ResourceSet* set;
    WORD id;
    QImage image;
    // Made at the first showing and kept: Qt caches the pixmaps an icon draws under the
    // icon's own key, so a new QIcon at every showing would add a cache entry each time.
    QIcon icon;
};
std::map<std::uintptr_t, LoadedIcon>& loadedIcons() {
    static std::map<std::uintptr_t, LoadedIcon> icons;
    return icons;
}
// Starts at 1 so that no icon gets the null handle, and is not reset when the cache is cleared.
std::uintptr_t g_nextIcon = 1;

const ResourceSet* resourcesOf(HINSTANCE hInstance) {
    if (hInstance != nullptr && hInstance != programInstance()) return nullptr;
    return g_resources;
}

// MAKEINTRESOURCE(id) or "#id"; any other name matches nothing, since every resource of
// ours is numbered.
std::optional<WORD> resourceId(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return LOWORD(reinterpret_cast<std::uintptr_t>(name));
    if (name[0] != '#') return std::nullopt;
    const char* end = name + std::strlen(name);
    WORD id = 0;
    // The digits must fill the whole name and fit a WORD: "#12" gives 12, while "#", "#12x" and
    // "#70000" match nothing.
    auto [rest, error] = std::from_chars(name + 1, end, id);
    if (error != std::errc() || rest != end || rest == name + 1) return std::nullopt;
    return id;
}

// The first of several entries with the same id wins. The result points into the vector and is
// valid only while that vector is unchanged.
template <typename Entry>
const Entry* findById(const std::vector<Entry>& entries, WORD id) {
    auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

// `list` selects which vector of the set to search, so menus, accelerators, dialogs and icons
// share one lookup.
template <typename Entry>
const Entry* findByName(HINSTANCE hInstance, LPCSTR name, std::vector<Entry> ResourceSet::*list) {
    const ResourceSet* set = resourcesOf(hInstance);
    std::optional<WORD> id = resourceId(name);
    if (set == nullptr || !id) return nullptr;
    return findById(set->*list, *id);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The image starts fully transparent, so short, null or absent rows leave their pixels clear, and
// rows beyond the height are ignored.
QImage pictureOf(const IconResource& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    int rows = std::min<int>(icon.height, static_cast<int>(icon.rows.size()));
    for (int y = 0; y < rows; ++y) {
        const char* row = icon.rows[y] != nullptr ? icon.rows[y] : "";
        for (int x = 0; x < icon.width && row[x] != '\0'; ++x) {
            int index = hexDigit(row[x]);
            // Palette entries carry no alpha, so it is set here: 0xFF0000 is stored as the opaque
            // 0xFFFF0000.
            if (index >= 0) image.setPixel(x, y, 0xFF000000u | icon.palette[index]);
        }
    }
    return image;
}

}  // namespace

// Clearing the cache makes every icon handle given out earlier resolve to a null image or icon,
// even when the same set is registered again.
void setProgramResources(const ResourceSet* resources) {
    g_resources = resources;
    loadedIcons().clear();
}

const ResourceSet* programResources() { return g_resources; }

HINSTANCE programInstance() {
    // The program is its only module, so one fixed nonzero value names it.
    return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x1F0E});
}

LPCSTR findString(HINSTANCE hInstance, UINT id) {
    const ResourceSet* set = resourcesOf(hInstance);
    if (set == nullptr) return nullptr;
    auto it = std::find_if(set->strings.begin(), set->strings.end(),
                           [id](const StringResource& s) { return s.id == id; });
    return it == set->strings.end() ? nullptr : it->text;
}

const DialogTemplate* findDialogTemplate(HINSTANCE hInstance, LPCSTR name) {
    const DialogResource* found = findByName(hInstance, name, &ResourceSet::dialogs);
    return found == nullptr ? nullptr : found->dialog;
}

QImage imageOf(HICON icon) {
    auto it = loadedIcons().find(reinterpret_cast<std::uintptr_t>(icon));
    return it == loadedIcons().end() ? QImage() : it->second.image;
}

QIcon iconOf(HICON icon) {
    auto it = loadedIcons().find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == loadedIcons().end()) return QIcon();
    LoadedIcon& loaded = it->second;
    // The pixmap waits until here because QPixmap needs the Qt application, whereas the QImage
    // drawn by LoadIcon does not.
    if (loaded.icon.isNull()) loaded.icon = QIcon(QPixmap::fromImage(loaded.image));
    return loaded.icon;
}

}  // namespace user

// On a missing string, null buffer or non-positive size, buf is left untouched. With size 1 only
// the terminator is written and the result is 0.
int LoadString(HINSTANCE hInstance, UINT id, LPSTR buf, int size) {
    LPCSTR text = user::findString(hInstance, id);
    if (text == nullptr || buf == nullptr || size <= 0) return 0;
    int length = 0;
    while (text[length] != '\0' && length < size - 1) {
        // A double-byte character that does not fit is left out whole.
        if (IsDBCSLeadByte(static_cast<BYTE>(text[length]))) {
            // With size 5, one single-byte and two double-byte characters stop at length 3, as the
            // last would need 5 of the 4 usable bytes. A lead byte at the very end also stops the
            // scan, which keeps it from stepping over the terminator.
            if (text[length + 1] == '\0' || length + 2 > size - 1) break;
            length += 2;
        } else {
            ++length;
        }
    }
    std::memcpy(buf, text, static_cast<std::size_t>(length));
    buf[length] = '\0';
    return length;
}

HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name) {
    const MenuResource* menu = user::findByName(hInstance, name, &ResourceSet::menus);
    return menu == nullptr ? nullptr : LoadMenuIndirect(menu->items);
}

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name) {
    const AcceleratorResource* table = user::findByName(hInstance, name, &ResourceSet::accelerators);
    if (table == nullptr) return nullptr;
    return CreateAcceleratorTable(table->entries.data(), static_cast<int>(table->entries.size()));
}

// An icon without a positive width and height counts as missing, so pictureOf is never asked for
// an empty image.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
    const IconGroupResource* found = user::findByName(hInstance, name, &ResourceSet::icons);
    if (found == nullptr || found->icon.width <= 0 || found->icon.height <= 0) return nullptr;
    auto& icons = user::loadedIcons();
    // The map is ordered by handle, so finding an icon already loaded means scanning it for the
    // set and id.
    for (const auto& [handle, loaded] : icons) {
        if (loaded.set == user::g_resources && loaded.id == found->id) return reinterpret_cast<HICON>(handle);
    }
    std::uintptr_t handle = user::g_nextIcon++;
    icons.emplace(handle, user::LoadedIcon{user::g_resources, found->id, user::pictureOf(found->icon), QIcon()});
    return reinterpret_cast<HICON>(handle);
}

// -1 tells a missing template apart from the result a dialog procedure passes to EndDialog, where
// 0 is an ordinary value.
INT_PTR DialogBoxParam(HINSTANCE hInstance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* dialog = user::findDialogTemplate(hInstance, name);
    return dialog == nullptr ? -1 : DialogBoxIndirectParam(hInstance, dialog, owner, proc, param);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* dialog = user::findDialogTemplate(hInstance, name);
    return dialog == nullptr ? nullptr : CreateDialogIndirectParam(hInstance, dialog, parent, proc, param);
}
