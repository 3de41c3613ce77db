// MENU IDR_MAINFRAME: the File, Wallpaper and Help pop-ups of the main frame. Three texts use
// the double mnemonic of the Japanese edition: 0x1E, the letter, 0x1F, the kana.
#include "res/velmora_resources.h"

#include "platform/afx/afx_res.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/menu.h"
#include "res/resource.h"

const std::vector<MenuItemResource>& VelmoraMainMenu() {
    static const std::vector<MenuItemResource> menu = {
        {MF_POPUP, 0, "ﾌｧｲﾙ(\x1E" "F\x1Fﾌ)"_sj},
        {MF_STRING, ID_FILE_NEW, "壁紙リスト新規作成(&N)"_sj},
        {MF_STRING, ID_FILE_OPEN, "壁紙リスト読み込み(&O)"_sj},
        {MF_STRING, ID_FILE_SAVE, "壁紙リスト保存(&S)"_sj},
        {MF_STRING, ID_FILE_SAVE_AS, "名前を付けて保存(&A)"_sj},
        {MF_STRING, 0, ""},  // separator
        {MF_END, ID_APP_EXIT, "終了(\x1EX\x1Fﾘ)"_sj},
        {MF_POPUP, 0, "壁紙(&W)"_sj},
        {MF_STRING, ID_WALLPAPER_EDIT_LIST, "壁紙リストの編集(&E)"_sj},
        {MF_END, ID_WALLPAPER_DISPLAY, "表示の仕方(&A)"_sj},
        {MF_POPUP | MF_END, 0, "ﾍﾙﾌﾟ(\x1EH\x1Fﾍ)"_sj},
        {MF_END, ID_APP_ABOUT, "Velmora について"_sj},
    };
    return menu;
}
