/*
 * Compares the program's built-in resources with values written out by hand: menu, accelerators,
 * strings, version block, dialogs and icon. The tests read them through VelmoraResources() or
 * VelmoraIcon(), and where two lists are walked by one index their sizes are asserted equal first,
 * so no index runs past the shorter one. Texts are compared in their stored encoding; shown()
 * converts them for failure messages only. The string test also registers the resources with the
 * loader and clears them again at its end. The test of the icon files needs the environment
 * variable VELMORA_SOURCE_DIR.
 */
#include "res/velmora_resources.h"

#include "platform/afx/afx_res.h"
#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/menu.h"
#include "platform/win/user/window_styles.h"
#include "res/resource.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A code page 932 text as the failure output shows it: readable, with its bytes.
std::string shown(const std::string& text) {
    std::ostringstream out;
    // A text that cannot be converted prints as "?", so the bytes after it are then the only clue
    // to what was stored.
    out << '"' << text::cp932ToUtf8(text).value_or("?") << "\" [";
    // The loop variable is unsigned so that bytes from 80 up do not turn negative, and the cast to
    // int makes the stream print a number instead of a character. Values are not padded: byte 0x08
    // prints as 8.
    for (unsigned char c : text) out << ' ' << std::hex << std::uppercase << static_cast<int>(c);
    out << " ]";
    return out.str();
}

// Builds a text from raw byte values. Taking unsigned char lets values above 0x7F stand in the
// braces without a narrowing error, and the iterator pair keeps every byte, a zero included.
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

// Splits at line feeds and keeps empty fields, so n line feeds give n + 1 fields: "a\n\nb" gives
// "a", "" and "b". An empty text gives one empty field, never an empty vector.
std::vector<std::string> fieldsOf(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        fields.push_back(text.substr(start, end - start));
    }
    fields.push_back(text.substr(start));
    return fields;
}

// One entry of the menu as the resource stores it: a flat list in which the flags alone carry the
// nesting.
struct MenuRow {
    WORD flags;
    WORD id;
    std::string text;
};

// MF_POPUP opens a submenu whose items follow directly, and MF_END marks the last entry of its
// level. Entry 0 opens the first popup and entry 6 closes it; entry 10 has 0x0090, MF_POPUP (0x10)
// with MF_END (0x80), because it is a popup and also the last one on the bar. Moving a row or
// dropping a flag therefore changes the tree, not just the order. The row with flags 0, id 0 and
// no text is a separator.
TEST(ResourceScriptTest, TheMainMenuHoldsItsPopupsAndItemsInResourceOrder) {
    const MenuRow expected[] = {
        {MF_POPUP, 0, bytes({0xCC, 0xA7, 0xB2, 0xD9, 0x28, 0x1E, 0x46, 0x1F, 0xCC, 0x29})},
        {0, 57600, "壁紙リスト新規作成(&N)"_sj},
        {0, 57601, "壁紙リスト読み込み(&O)"_sj},
        {0, 57603, "壁紙リスト保存(&S)"_sj},
        {0, 57604, "名前を付けて保存(&A)"_sj},
        {0, 0, ""},
        {MF_END, 57665, bytes({0x8F, 0x49, 0x97, 0xB9, 0x28, 0x1E, 0x58, 0x1F, 0xD8, 0x29})},
        {MF_POPUP, 0, "壁紙(&W)"_sj},
        {0, 32770, "壁紙リストの編集(&E)"_sj},
        {MF_END, 32771, "表示の仕方(&A)"_sj},
        {0x0090, 0, bytes({0xCD, 0xD9, 0xCC, 0xDF, 0x28, 0x1E, 0x48, 0x1F, 0xCD, 0x29})},
        {MF_END, 57664, "Velmora について"_sj},
    };
    const ResourceSet& resources = VelmoraResources();
    ASSERT_EQ(resources.menus.size(), 1u);
    EXPECT_EQ(resources.menus[0].id, IDR_MAINFRAME);
    const std::vector<MenuItemResource>& menu = resources.menus[0].items;
    // Has to stop the test on a mismatch, since the loop is bounded by menu.size() but also
    // indexes expected.
    ASSERT_EQ(menu.size(), std::size(expected));
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].flags, expected[i].flags) << "entry " << i;
        EXPECT_EQ(menu[i].id, expected[i].id) << "entry " << i;
        EXPECT_EQ(menu[i].text, expected[i].text)
            << "entry " << i << ": " << shown(menu[i].text) << " should be " << shown(expected[i].text);
    }
}

// The flag byte is a sum of bits: 0x01 virtual key, 0x02 no menu highlight, 0x04 Shift, 0x08 Ctrl,
// 0x10 Alt, 0x80 last entry. So 0x0B with key 0x43 is Ctrl+C, 0x13 with 0x08 is Alt+Backspace, and
// the final 0x8B is 0x0B plus the end mark. An entry added at the end must take over the 0x80.
// Several commands have two keys, such as 57634 on Ctrl+C and Ctrl+Insert, so a repeated cmd is
// intended.
TEST(ResourceScriptTest, TheAcceleratorTableHoldsItsThirteenEntriesWithTheirFlagBytes) {
    const AccelResource expected[] = {
        {0x0B, 0x43, 57634}, {0x0B, 0x4E, 57600}, {0x0B, 0x4F, 57601}, {0x0B, 0x53, 57603}, {0x0B, 0x56, 57637},
        {0x13, 0x08, 57643}, {0x07, 0x2E, 57635}, {0x03, 0x75, 57680}, {0x07, 0x75, 57681}, {0x0B, 0x2D, 57634},
        {0x07, 0x2D, 57637}, {0x0B, 0x58, 57635}, {0x8B, 0x5A, 57643},
    };
    const ResourceSet& resources = VelmoraResources();
    ASSERT_EQ(resources.accelerators.size(), 1u);
    EXPECT_EQ(resources.accelerators[0].id, IDR_MAINFRAME);
    const std::vector<AccelResource>& table = resources.accelerators[0].entries;
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Failure messages here count entries from 1, whereas the menu test counts from 0.
        EXPECT_EQ(table[i].flags, expected[i].flags) << "entry " << i + 1;
        EXPECT_EQ(table[i].key, expected[i].key) << "entry " << i + 1;
        EXPECT_EQ(table[i].cmd, expected[i].cmd) << "entry " << i + 1;
    }
}

// An expected string, held as separate fields so that a mismatch can name the field that differs.
struct StringRow {
    UINT id;
    std::vector<std::string> fields;  // one, or the lines joined by line feeds
};

// Ids the table keeps for the framework, whose texts this program never shows.
const UINT kKeptIds[] = {61184, 61185, 61186, 61187, 61188, 61189, 61190, 61202, 61203, 61443, 61699,
                         61701, 61702, 61703, 61706, 61712, 61713, 61714, 61715, 61716};

// Checks the table in both directions: every expected id must be present with its exact text, and
// every id present must be either expected or in kKeptIds. A string added to the resources
// therefore fails here until it gets a row.
TEST(ResourceScriptTest, TheStringTableHoldsEveryTextUnderItsId) {
    const StringRow expected[] = {
        {2, {"Velmora", "wplist", "壁紙ﾄﾞｷｭﾒﾝﾄ"_sj, "壁紙リスト (*.vm)"_sj, ".vm"}},
        {57344, {"Windows アプリケーション VELMORA"_sj}},
        {57345, {"ﾚﾃﾞｨ"_sj}},
        {57600, {"新規にﾌｧｲﾙを作成"_sj}},
        {57601, {"保存されているﾌｧｲﾙを開く"_sj}},
        {57602, {"作業中のｳｨﾝﾄﾞｳを閉じる"_sj}},
        {57603, {"作業中のﾌｧｲﾙを上書きして保存"_sj}},
        {57604, {"作業中のﾌｧｲﾙを新しい名前で保存"_sj}},
        {57665, {"VELMORA を終了し、文書の保存を確認"_sj}},
        {57616, {"この文書を開く"_sj}},
        {57617, {"この文書を開く"_sj}},
        {57618, {"この文書を開く"_sj}},
        {57619, {"この文書を開く"_sj}},
        {57680, {"次のｳｨﾝﾄﾞｳに切り替える"_sj}},
        {57681, {"前のｳｨﾝﾄﾞｳに切り替える"_sj}},
        {57632, {"選択された範囲を削除"_sj}},
        {57633, {"すべてを削除"_sj}},
        {57634, {"選択した範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"_sj}},
        {57635, {"選択した範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"_sj}},
        {57636, {"指定した文字列の検索"_sj}},
        {57637, {"ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容をｶｰｿﾙのある位置に貼り付け"_sj}},
        {57640, {"直前に行った動作を繰り返す"_sj}},
        {57641, {"指定した文字列の置換"_sj}},
        {57642, {"文書全体を選択"_sj}},
        {57643, {"直前に行った動作を戻す"_sj}},
        {57644, {"以前に行った動作をﾘﾄﾞｩ"_sj}},
        {59136, {"EXT"}},
        {59137, {"CAP"}},
        {59138, {"NUM"}},
        {59139, {"SCRL"}},
        {59140, {"OVR"}},
        {59141, {"REC"}},
        {59142, {"KANA"}},
        {61440, {"開く"_sj}},
        {61441, {"名前を付けて保存"_sj}},
        {61442, {"すべてのﾌｧｲﾙ (*.*)"_sj}},
        {61696, {"無効なファイル名です。"_sj}},
        {61697, {"ドキュメントのオープンに失敗しました。"_sj}},
        {61698, {"ドキュメントの保存に失敗しました。"_sj}},
        {61700, {"空のドキュメント生成に失敗しました。"_sj}},
        {61704, {"アプリケーション内部エラー。"_sj}},
        {61705, {"コマンドは失敗しました。"_sj}},
        {61728, {"予期しないファイル フォーマットです。"_sj}},
        {61729, {"%1", "このファイルは見つかりません。"_sj, "パスとファイル名が正しいことを確認してから設定してください。"_sj}},
        {61730, {"デスティネーション ディスクはいっぱいです。"_sj}},
        {61731, {"他のマシンがオープンしたため、%1 から読み込むことができません。"_sj}},
        {61732, {"他のマシンがオープンしたか又は書き込み禁止のため、%1 へ書き込むことができません。"_sj}},
        {61733, {"%1 から読み込み中に予期しないエラーが発生しました。"_sj}},
        {61734, {"%1 へ書き込み中に予期しないエラーが発生しました。"_sj}},
        {61936, {"%1 は保存が中断された後に書き換えられていたため、元に戻しませんでした。以前の内容は %2 にあります。"_sj}},
    };
    // Gathering the strings in a map exposes duplicates: emplace keeps the first text and returns
    // false for a second one under the same id.
    std::map<UINT, std::string> table;
    for (const StringResource& s : VelmoraResources().strings) {
        EXPECT_TRUE(table.emplace(s.id, s.text).second) << "string " << s.id << " twice";
    }

    // Collects the ids that are allowed, from the rows and from kKeptIds, for the reverse check
    // further down.
    std::set<UINT> ids;
    for (const StringRow& row : expected) {
        ids.insert(row.id);
        auto it = table.find(row.id);
        if (it == table.end()) {
            // Records the failure and goes on, so one run reports all the missing ids. It must
            // skip the rest of the body, which dereferences the iterator.
            ADD_FAILURE() << "no string " << row.id;
            continue;
        }
        std::vector<std::string> fields = fieldsOf(it->second);
        // A different field count ends the whole test, because the loop below indexes both lists
        // by the same i.
        ASSERT_EQ(fields.size(), row.fields.size()) << "string " << row.id << ": " << shown(it->second);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i], row.fields[i])
                << "string " << row.id << " field " << i + 1 << ": " << shown(fields[i]) << " should be "
                << shown(row.fields[i]);
        }
    }
    // For these ids only presence and a non-empty text are required; their wording is not
    // compared.
    for (UINT id : kKeptIds) {
        ids.insert(id);
        auto it = table.find(id);
        EXPECT_TRUE(it != table.end() && !it->second.empty()) << "the framework's string " << id << " is missing";
    }
    // The reverse check: an id that neither loop above put into ids is one that nobody listed.
    for (const auto& [id, text] : table) EXPECT_TRUE(ids.count(id)) << "string " << id << " is not the program's";

    // Handed to the loader as the entry hands them over, every text comes back whole.
    user::setProgramResources(&VelmoraResources());
    for (const auto& [id, text] : table) {
        char buf[512];
        // LoadString returns the length without the terminator, so a result equal to text.size()
        // shows that nothing was cut. The buffer leaves room for 511 bytes of text; a longer
        // string would fail here and need a larger buffer.
        EXPECT_EQ(LoadString(nullptr, id, buf, sizeof buf), static_cast<int>(text.size())) << "string " << id;
        EXPECT_EQ(std::string(buf), text) << "string " << id;
    }
    // Takes the registration back so that it does not outlast this test. The loop above uses
    // EXPECT, which does not leave the function, so this line is reached even after a mismatch.
    user::setProgramResources(nullptr);
}

// The numeric versions and the version strings are stored separately, so both need changing
// together: the words 1, 0, 0, 1 go with the text "1.0.001".
TEST(ResourceScriptTest, TheVersionBlockHoldsItsFixedPartAndStrings) {
    const VersionResource& v = VelmoraResources().version;
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(v.fileVersion, (std::array<WORD, 4>{1, 0, 0, 1}));
    EXPECT_EQ(v.productVersion, (std::array<WORD, 4>{1, 0, 0, 1}));
    EXPECT_EQ(v.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(v.fileFlags, 0u);
    EXPECT_EQ(v.fileOS, 0x00010001u);  // 16-bit Windows on DOS
    EXPECT_EQ(v.fileType, 1u);         // an application
    EXPECT_EQ(v.fileSubtype, 0u);
    EXPECT_EQ(v.fileDateMS, 0u);
    EXPECT_EQ(v.fileDateLS, 0u);
    // The block name joins the language and the code page in hex: 0409 and 04E4, which is 1252. It
    // has to agree with translationLanguage and translationCodePage, checked below, since readers
    // build this name from those two values to find the strings.
    EXPECT_STREQ(v.stringBlock, "040904E4");
    const std::map<std::string, std::string> expected = {
        {"CompanyName", ""},
        {"FileDescription", "VELMORA MFC Application"},
        {"FileVersion", "1.0.001"},
        {"InternalName", "VELMORA"},
        {"LegalCopyright", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "VELMORA.EXE"},
        {"ProductName", "VELMORA"},
        {"ProductVersion", "1.0.001"},
    };
    // Comparing maps ignores the order of the strings yet catches a missing, extra or changed one.
    // Duplicates would vanish in the map, so emplace reports them first.
    std::map<std::string, std::string> strings;
    for (const auto& [key, value] : v.strings) EXPECT_TRUE(strings.emplace(key, value).second) << key << " twice";
    EXPECT_EQ(strings, expected);
    EXPECT_EQ(v.translationLanguage, 0x0409);
    EXPECT_EQ(v.translationCodePage, 0x04E4);
}

// An expected control, with position and size in dialog units. The id -1 occurs more than once
// within a dialog, so rows are matched to controls by position and not by id.
struct ControlRow {
    int id;
    const char* className;
    std::string text;
    short x, y, cx, cy;
    DWORD style;
};

// An expected dialog, found by its id, so the order of the dialogs does not matter. The face name
// is compared with its case, which is why "System" and "system" are kept distinct.
struct DialogRow {
    WORD id;
    std::string caption;
    short x, y, cx, cy;
    WORD pointSize;
    const char* faceName;
    DWORD style;
    std::vector<ControlRow> controls;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// DS_SETFONT says that the template carries a point size and a face name. The About box spells its
// style out instead of using this constant because it lacks WS_VISIBLE.
constexpr DWORD kModal = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// LBS_SORT is left out on purpose: list 108 keeps its items in the order they are inserted, and
// the lists that sort add the flag in their own rows.
constexpr DWORD kList = kChild | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

// The order of the controls is behaviour, not layout. It sets the tab order, and WS_GROUP on a
// control starts a group that runs up to the next control with that flag. So radio buttons 133 and
// 134 exclude each other, and 135 begins a new pair; moving a row or losing its WS_GROUP would
// merge the choices.
TEST(ResourceScriptTest, TheDialogTemplatesHoldTheirControlsInTabOrder) {
    const DialogRow expected[] = {
        {IDD_ABOUTBOX, "About Velmora", 34, 22, 165, 55, 10, "System",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
         {
             {-1, "STATIC", "#2", 10, 10, 18, 20, kChild | SS_ICON},
             {126, "STATIC", "Velmora Version 1.0", 40, 8, 90, 8, kChild | SS_LEFT | WS_GROUP},
             {-1, "STATIC", "壁紙を自動で張り替えます"_sj, 40, 19, 119, 8, kChild | SS_LEFT | WS_GROUP},
             {1, "BUTTON", "OK", 65, 35, 32, 14, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
         }},
        {IDD_EDIT_LIST, "壁紙リストの編集"_sj, 0, 0, 232, 144, 10, "system", kModal,
         {
             {1, "BUTTON", "OK", 160, 125, 30, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {2, "BUTTON", "取消"_sj, 195, 125, 30, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {108, "LISTBOX", "", 5, 15, 70, 100, kList},
             {125, "STATIC", "壁紙リスト"_sj, 5, 5, 70, 8, kChild | SS_LEFT | WS_GROUP},
             {124, "STATIC", "壁紙ファイル"_sj, 80, 5, 65, 8, kChild | SS_LEFT | WS_GROUP},
             {115, "LISTBOX", "", 155, 15, 70, 75, kList | LBS_SORT},
             {116, "STATIC", "ディレクトリ"_sj, 155, 5, 70, 8, kChild | SS_LEFT | WS_GROUP},
             {118, "STATIC", "ドライブ"_sj, 155, 95, 70, 8, kChild | SS_LEFT | WS_GROUP},
             {129, "BUTTON", "追加"_sj, 5, 125, 25, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {130, "BUTTON", "削除"_sj, 35, 125, 25, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {131, "BUTTON", "上に"_sj, 65, 125, 25, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {132, "BUTTON", "下に"_sj, 95, 125, 25, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {144, "LISTBOX", "", 80, 15, 70, 100, kList | LBS_SORT | LBS_EXTENDEDSEL},
             {146, "COMBOBOX", "", 155, 105, 70, 30, kChild | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
             {148, "BUTTON", "全選択"_sj, 125, 125, 30, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
         }},
        {IDD_NEXT_FORM, "", 0, 0, 117, 18, 10, "system", WS_CHILD | DS_SETFONT,
         {
             {141, "BUTTON", "NEXT", 75, 3, 33, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {147, "STATIC", "CLICK HERE FOR", 9, 6, 65, 8, kChild | SS_LEFT | WS_GROUP},
         }},
        {IDD_DISPLAY, "表示の仕方"_sj, 0, 0, 212, 74, 10, "system", kModal,
         {
             {-1, "BUTTON", " 表示の順番 "_sj, 5, 5, 95, 25, kChild | BS_GROUPBOX},
             {133, "BUTTON", "順番"_sj, 10, 15, 35, 10, kChild | BS_AUTORADIOBUTTON | WS_GROUP},
             {134, "BUTTON", "ランダム"_sj, 55, 15, 40, 10, kChild | BS_AUTORADIOBUTTON},
             {-1, "BUTTON", " 表示の仕方 "_sj, 110, 5, 95, 25, kChild | BS_GROUPBOX},
             {135, "BUTTON", "中央"_sj, 115, 15, 35, 10, kChild | BS_AUTORADIOBUTTON | WS_GROUP},
             {136, "BUTTON", "並べる"_sj, 160, 15, 35, 10, kChild | BS_AUTORADIOBUTTON},
             {-1, "BUTTON", " 自動張り替え"_sj, 5, 40, 95, 25, kChild | BS_GROUPBOX},
             {138, "BUTTON", "する"_sj, 10, 50, 35, 10, kChild | BS_AUTORADIOBUTTON | WS_GROUP},
             {139, "BUTTON", "しない"_sj, 55, 50, 35, 10, kChild | BS_AUTORADIOBUTTON},
             {137, "EDIT", "", 175, 37, 30, 12, kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
             {140, "STATIC", "張り替え間隔(秒)"_sj, 110, 40, 65, 8, kChild | SS_LEFT | WS_GROUP},
             {1, "BUTTON", "OK", 110, 55, 45, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
             {2, "BUTTON", "取消"_sj, 160, 55, 45, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
         }},
    };
    const std::vector<DialogResource>& dialogs = VelmoraResources().dialogs;
    // Catches an extra dialog, which the lookup by id below would not notice.
    ASSERT_EQ(dialogs.size(), std::size(expected));
    for (const DialogRow& row : expected) {
        auto it = std::find_if(dialogs.begin(), dialogs.end(), [&](const DialogResource& d) { return d.id == row.id; });
        // Must end the test when nothing is found, because the next line dereferences the
        // iterator.
        ASSERT_NE(it, dialogs.end()) << "no dialog " << row.id;
        const DialogTemplate& t = *it->dialog;
        // Adds the dialog's id to every failure in this pass of the loop; the trace inside the
        // inner loop adds the control.
        SCOPED_TRACE("dialog " + std::to_string(row.id));
        EXPECT_EQ(t.caption, row.caption) << shown(t.caption);
        EXPECT_EQ(t.style, row.style);
        EXPECT_EQ((std::array<short, 4>{t.x, t.y, t.cx, t.cy}), (std::array<short, 4>{row.x, row.y, row.cx, row.cy}));
        EXPECT_EQ(t.pointSize, row.pointSize);
        EXPECT_STREQ(t.faceName, row.faceName);
        ASSERT_EQ(t.items.size(), row.controls.size());
        for (std::size_t i = 0; i < t.items.size(); ++i) {
            const DialogItemTemplate& item = t.items[i];
            const ControlRow& c = row.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(c.id));
            EXPECT_EQ(item.id, c.id);
            EXPECT_STREQ(item.className, c.className);
            EXPECT_EQ(item.text, c.text) << shown(item.text);
            EXPECT_EQ((std::array<short, 4>{item.x, item.y, item.cx, item.cy}), (std::array<short, 4>{c.x, c.y, c.cx, c.cy}));
            EXPECT_EQ(item.style, c.style) << std::hex << item.style << " should be " << c.style;
        }
    }
}

// The colours of the standard 16-colour palette, in index order.
constexpr std::array<DWORD, 16> kStandardPalette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The picture is stored as 32 strings of 32 characters. A hex digit in upper case is an index into
// the palette and '.' is a transparent pixel, so the palette's order matters as much as its
// colours.
TEST(ResourceScriptTest, TheIconIsOne32By32PictureInSixteenColours) {
    const ResourceSet& resources = VelmoraResources();
    ASSERT_EQ(resources.icons.size(), 1u);
    EXPECT_EQ(resources.icons[0].id, IDR_MAINFRAME);
    const IconResource& icon = resources.icons[0].icon;
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_EQ(icon.palette, kStandardPalette);
    ASSERT_EQ(icon.rows.size(), 32u);
    int opaque = 0;
    std::set<char> colours;
    for (std::size_t y = 0; y < icon.rows.size(); ++y) {
        std::string row = icon.rows[y];
        // Icon rows are plain text, so a dropped character would shift the rest of its row; the
        // length check catches that.
        ASSERT_EQ(row.size(), 32u) << "row " << y;
        for (char c : row) {
            bool digit = std::strchr("0123456789ABCDEF", c) != nullptr;
            EXPECT_TRUE(digit || c == '.') << "row " << y << " has '" << c << "'";
            if (digit) {
                ++opaque;
                colours.insert(c);
            }
        }
    }
    // A picture, not a blank or a block of one colour.
    EXPECT_GT(opaque, 32 * 32 / 2);
    // With the check above, which wants more than 512 of the 1024 pixels opaque, this asks for at
    // least 6 of the 16 colours.
    EXPECT_GE(colours.size(), 6u);
}

// The desktop's icon files are drawn from the same rows and palette, each pixel enlarged
// to a square (tools/make_icon.py writes them).
TEST(ResourceScriptTest, TheDesktopIconFilesShowTheSamePicture) {
    // The variable has to point at the root of the source tree; without it the test fails rather
    // than being skipped.
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const IconResource& icon = VelmoraIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // The second arg() replaces both %2 marks, so size 48 gives the file name 48x48.png.
        QString path = QString("%1/res/linux/icons/%2x%2.png").arg(source).arg(size);
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        ASSERT_EQ(image.size(), QSize(size, size)) << path.toStdString();
        // Wrong pixels are counted and reported once per file; an EXPECT for each pixel could
        // print 65536 failures for the largest image.
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Maps an image pixel back to its icon cell, multiplying before dividing so that
                // the integer division keeps its precision. At size 64, y = 63 gives row 31, and
                // each cell covers 2 by 2 pixels. At 48, y = 0, 1, 2 gives rows 0, 0, 1, so cells
                // differ in width. At 16 only the even rows and columns are looked at.
                char c = icon.rows[static_cast<std::size_t>(y * 32 / size)][x * 32 / size];
                QRgb pixel = image.pixel(x, y);
                // A transparent pixel needs only alpha 0, whatever colour lies beneath. Any other
                // must be fully opaque and match the palette in its low 24 bits, the digit being
                // read as hex: 'A' is entry 10.
                bool same = c == '.' ? qAlpha(pixel) == 0
                                     : qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == icon.palette[std::strtoul(std::string(1, c).c_str(), nullptr, 16)];
                if (!same) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << path.toStdString() << " differs from the icon resource";
    }
}

}  // namespace
