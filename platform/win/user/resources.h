// The resources a program supplies (strings, menus, accelerators, dialogs, icons and the
// version block) as typed data that reads like its resource script, and the loaders that
// find them by id as Windows finds them in the executable.
#pragma once

#include "platform/win/win_types.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class QIcon;
class QImage;
struct DialogTemplate;

// One entry of the string table.
struct StringResource {
    UINT id;
    LPCSTR text;  // code page 932
};

// One entry of a menu in resource order, as the binary menu format stores it: a pop-up
// (MF_POPUP, no id) is followed by its own entries; MF_END marks the last entry of each
// level. An item with id 0 and an empty text is a separator.
struct MenuItemResource {
    WORD flags;
    WORD id;
    LPCSTR text;  // code page 932, "&" before the mnemonic
};

// One entry of an accelerator table; ACCEL_END marks the last.
struct AccelResource {
    BYTE flags;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    WORD key;    // a virtual key with FVIRTKEY, else a character code
    WORD cmd;
};
constexpr BYTE ACCEL_END = 0x80;

// A 16-colour icon image. Each row is a string of one hexadecimal digit per pixel, the
// index into the palette; any other character is a transparent pixel (the icon's mask).
struct IconResource {
    int width;
    int height;
    std::array<DWORD, 16> palette;  // 0xRRGGBB
    std::vector<LPCSTR> rows;       // from the top
};

// The version block: the fixed part, then one string block with its ordered pairs.
struct VersionResource {
    std::array<WORD, 4> fileVersion;     // most significant first: 1, 0, 0, 1 is 1.0.0.1
    std::array<WORD, 4> productVersion;
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    DWORD fileDateMS;
    DWORD fileDateLS;
    LPCSTR stringBlock;  // language and code page in hexadecimal, "040904E4"
    std::vector<std::pair<LPCSTR, LPCSTR>> strings;
    WORD translationLanguage;
    WORD translationCodePage;
};

constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;
constexpr DWORD VOS_DOS_WINDOWS16 = 0x00010001;
constexpr DWORD VFT_APP = 0x00000001;
constexpr DWORD VFT2_UNKNOWN = 0x00000000;

struct MenuResource {
    WORD id;
    std::vector<MenuItemResource> items;
};

struct AcceleratorResource {
    WORD id;
    std::vector<AccelResource> entries;
};

struct DialogResource {
    WORD id;
    const DialogTemplate* dialog;
};

struct IconGroupResource {
    WORD id;
    IconResource icon;
};

// Every resource of one program.
struct ResourceSet {
    std::vector<StringResource> strings;
    std::vector<MenuResource> menus;
    std::vector<AcceleratorResource> accelerators;
    std::vector<DialogResource> dialogs;
    std::vector<IconGroupResource> icons;
    VersionResource version;
};

// Resource names are MAKEINTRESOURCE(id) or the text "#id", as in Windows. The handle
// passed is the program's instance (or nullptr, which also means the program).

// Copies string `id` into buf (at most size - 1 bytes, never half a double-byte character)
// and returns the bytes copied; 0 when there is no such string.
int LoadString(HINSTANCE hInstance, UINT id, LPSTR buf, int size);
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name);
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name);
// The same icon resource always gives the same handle; nullptr when there is none.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);

// Modal and modeless dialogs on the program's templates; -1 and nullptr when the template is
// missing, as in Windows.
INT_PTR DialogBoxParam(HINSTANCE hInstance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);

namespace user {

// The program registers its resources once, before any window exists; tests register their own.
void setProgramResources(const ResourceSet* resources);
const ResourceSet* programResources();
// The instance handle of the program: what WinMain receives and the loaders resolve.
HINSTANCE programInstance();

// The stored text of string `id` (any length), or nullptr when there is none.
LPCSTR findString(HINSTANCE hInstance, UINT id);
const DialogTemplate* findDialogTemplate(HINSTANCE hInstance, LPCSTR name);

// The picture of a loaded icon for window icons and static icon controls; null when the
// handle is not an icon.
QImage imageOf(HICON icon);
QIcon iconOf(HICON icon);

}  // namespace user
