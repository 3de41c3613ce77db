// 275 by 134 dialog units, as the Windows 3.1 dialog is: two columns of 100 units with a
// label, a line and a list each, the two drop-down boxes under them, and the buttons beside.
#include "platform/win/commdlg/file_dialog_template.h"

#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window_styles.h"

namespace commdlg {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kList = kChild | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropDown = kChild | CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kButton = kChild | WS_GROUP | WS_TABSTOP;

}  // namespace

DialogTemplate fileDialogTemplate(LPCSTR caption) {
    return DialogTemplate{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 36, 24, 275, 134, caption, 10, "System",
        {
            {kLabel, 6, 6, 100, 9, stc3, "STATIC", "ファイル名(&N):"_sj},
            {kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 100, 12, edt1, "EDIT", ""},
            {kList, 6, 32, 100, 68, lst1, "LISTBOX", ""},
            {kLabel, 114, 6, 100, 9, -1, "STATIC", "ディレクトリ(&D):"_sj},
            {kLabel | SS_NOPREFIX, 114, 18, 100, 9, stc1, "STATIC", ""},
            {kList, 114, 32, 100, 68, lst2, "LISTBOX", ""},
            {kLabel, 6, 104, 100, 9, stc2, "STATIC", "ファイルの種類(&T):"_sj},
            {kDropDown, 6, 114, 100, 36, cmb1, "COMBOBOX", ""},
            {kLabel, 114, 104, 100, 9, stc4, "STATIC", "ドライブ(&V):"_sj},
            {kDropDown | CBS_SORT, 114, 114, 100, 68, cmb2, "COMBOBOX", ""},
            {kButton | BS_DEFPUSHBUTTON, 220, 6, 50, 14, IDOK, "BUTTON", "OK"},
            {kButton | BS_PUSHBUTTON, 220, 24, 50, 14, IDCANCEL, "BUTTON", "キャンセル"_sj},
            {kButton | BS_AUTOCHECKBOX, 220, 68, 50, 12, chx1, "BUTTON", "読み取り専用(&R)"_sj},
        },
    };
}

}  // namespace commdlg
