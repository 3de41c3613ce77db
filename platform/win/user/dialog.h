// Dialog boxes: templates as data laid out in the dialog units of their font, modeless and
// modal creation, the dialog manager's keyboard rules and the dialog item helpers.
#pragma once

#include "platform/win/user/messages.h"
#include "platform/win/win_types.h"

#include <vector>

struct DialogItemTemplate {
    DWORD style;
    short x, y, cx, cy;  // dialog units
    int id;
    LPCSTR className;  // "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX" or a registered class
    LPCSTR text;       // code page 932; "#2" names icon 2 for an SS_ICON static
};

struct DialogTemplate {
    DWORD style;
    short x, y, cx, cy;  // dialog units; the size is that of the client area
    LPCSTR caption;      // code page 932
    WORD pointSize;      // with DS_SETFONT
    LPCSTR faceName;     // with DS_SETFONT; "System" is the system dialog font
    std::vector<DialogItemTemplate> items;
};

// The class name of dialog windows.
inline constexpr const char* WC_DIALOG = "#32770";

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Modeless; with WS_CHILD in the template's style the dialog is a child of `parent`.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                               HWND parent, DLGPROC proc, LPARAM initParam);
// Runs the dialog modally with its owner disabled meanwhile; returns the code given to
// EndDialog, or -1 when the dialog could not be created.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                               HWND owner, DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

// The dialog manager: Tab and Shift+Tab, arrows within a group, Enter and Escape. Every
// message for the dialog or its controls is dispatched here; TRUE when it was for them.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
// Dialog units to pixels with the base units of the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);
