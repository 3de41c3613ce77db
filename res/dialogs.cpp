// DIALOG templates: the NEXT panel, the About box, the wallpaper list editor and the
// display options, in dialog units of the 10-point System font.
#include "res/velmora_resources.h"

#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window_styles.h"
#include "res/resource.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModal = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kListBox = kChild | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

}  // namespace

const DialogTemplate& NextFormTemplate() {
    static const DialogTemplate form = {
        WS_CHILD | DS_SETFONT, 0, 0, 117, 18, "", 10, "system",
        {
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 75, 3, 33, 14, IDC_NEXT, "BUTTON", "NEXT"},
            {kChild | SS_LEFT | WS_GROUP, 9, 6, 65, 8, 147, "STATIC", "CLICK HERE FOR"},
        },
    };
    return form;
}

const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate about = {
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 34, 22, 165, 55,
        "About Velmora", 10, "System",
        {
            {kChild | SS_ICON, 10, 10, 18, 20, -1, "STATIC", "#2"},
            {kChild | SS_LEFT | WS_GROUP, 40, 8, 90, 8, IDC_VERSION_TEXT, "STATIC", "Velmora Version 1.0"},
            {kChild | SS_LEFT | WS_GROUP, 40, 19, 119, 8, -1, "STATIC", "壁紙を自動で張り替えます"_sj},
            {kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 65, 35, 32, 14, IDOK, "BUTTON", "OK"},
        },
    };
    return about;
}

const DialogTemplate& EditListTemplate() {
    static const DialogTemplate editor = {
        kModal, 0, 0, 232, 144, "壁紙リストの編集"_sj, 10, "system",
        {
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 160, 125, 30, 14, IDOK, "BUTTON", "OK"},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 195, 125, 30, 14, IDCANCEL, "BUTTON", "取消"_sj},
            {kListBox, 5, 15, 70, 100, IDC_WALLPAPER_LIST, "LISTBOX", ""},
            {kChild | SS_LEFT | WS_GROUP, 5, 5, 70, 8, 125, "STATIC", "壁紙リスト"_sj},
            {kChild | SS_LEFT | WS_GROUP, 80, 5, 65, 8, 124, "STATIC", "壁紙ファイル"_sj},
            {kListBox | LBS_SORT, 155, 15, 70, 75, IDC_DIR_LIST, "LISTBOX", ""},
            {kChild | SS_LEFT | WS_GROUP, 155, 5, 70, 8, 116, "STATIC", "ディレクトリ"_sj},
            {kChild | SS_LEFT | WS_GROUP, 155, 95, 70, 8, 118, "STATIC", "ドライブ"_sj},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 5, 125, 25, 14, IDC_ADD, "BUTTON", "追加"_sj},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 35, 125, 25, 14, IDC_DELETE, "BUTTON", "削除"_sj},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 65, 125, 25, 14, IDC_MOVE_UP, "BUTTON", "上に"_sj},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 95, 125, 25, 14, IDC_MOVE_DOWN, "BUTTON", "下に"_sj},
            {kListBox | LBS_SORT | LBS_EXTENDEDSEL, 80, 15, 70, 100, IDC_FILE_LIST, "LISTBOX", ""},
            {kChild | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 155, 105, 70, 30, IDC_DRIVE_COMBO,
             "COMBOBOX", ""},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 125, 125, 30, 14, IDC_SELECT_ALL, "BUTTON", "全選択"_sj},
        },
    };
    return editor;
}

const DialogTemplate& DisplayTemplate() {
    static const DialogTemplate display = {
        kModal, 0, 0, 212, 74, "表示の仕方"_sj, 10, "system",
        {
            {kChild | BS_GROUPBOX, 5, 5, 95, 25, -1, "BUTTON", " 表示の順番 "_sj},
            {kChild | BS_AUTORADIOBUTTON | WS_GROUP, 10, 15, 35, 10, IDC_ORDER_SEQUENTIAL, "BUTTON", "順番"_sj},
            {kChild | BS_AUTORADIOBUTTON, 55, 15, 40, 10, IDC_ORDER_RANDOM, "BUTTON", "ランダム"_sj},
            {kChild | BS_GROUPBOX, 110, 5, 95, 25, -1, "BUTTON", " 表示の仕方 "_sj},
            {kChild | BS_AUTORADIOBUTTON | WS_GROUP, 115, 15, 35, 10, IDC_PLACE_CENTER, "BUTTON", "中央"_sj},
            {kChild | BS_AUTORADIOBUTTON, 160, 15, 35, 10, IDC_PLACE_TILE, "BUTTON", "並べる"_sj},
            {kChild | BS_GROUPBOX, 5, 40, 95, 25, -1, "BUTTON", " 自動張り替え"_sj},
            {kChild | BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 35, 10, IDC_AUTO_ON, "BUTTON", "する"_sj},
            {kChild | BS_AUTORADIOBUTTON, 55, 50, 35, 10, IDC_AUTO_OFF, "BUTTON", "しない"_sj},
            {kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 175, 37, 30, 12, IDC_PERIOD, "EDIT", ""},
            {kChild | SS_LEFT | WS_GROUP, 110, 40, 65, 8, IDC_PERIOD_LABEL, "STATIC", "張り替え間隔(秒)"_sj},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 110, 55, 45, 14, IDOK, "BUTTON", "OK"},
            {kChild | BS_PUSHBUTTON | WS_TABSTOP, 160, 55, 45, 14, IDCANCEL, "BUTTON", "取消"_sj},
        },
    };
    return display;
}
