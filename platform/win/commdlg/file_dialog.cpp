// The open and save dialogs as Windows 3.1 has them: a dialog of COMMDLG's own template run
// by USER's modal loop, filled by DlgDirList from the current drive and directory, and
// driven by what the user types in the file name line or picks in its lists. Browsing
// moves the process's current drive and directory, as the Windows dialog does.
#include "platform/win/commdlg/file_dialog.h"

#include "platform/win/commdlg/file_dialog_template.h"
#include "platform/win/commdlg/file_name.h"
#include "platform/win/commdlg/file_place.h"
#include "platform/win/kernel/dir_listing.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/dlg_dir_list.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window.h"
#include "platform/win/user/window_styles.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace commdlg {
namespace {

struct Filter {
    std::string name;
    std::string pattern;
};

// One open or save dialog while it runs.
struct FileDialog {
    OPENFILENAME* ofn;
    bool save;
    std::string title;
    std::vector<Filter> filters;
    std::string pattern;     // what the file list shows: the file type's, or a wildcard typed
    std::string defaultExt;  // without its dot; empty for none
};

// Name and pattern pairs, each text ended by a zero byte, the list by a second one.
std::vector<Filter> parseFilters(LPCSTR list) {
    std::vector<Filter> filters;
    if (list == nullptr) return filters;
    while (*list != '\0') {
        std::string name = list;
        list += name.size() + 1;
        if (*list == '\0') break;  // a name without its pattern ends the list
        std::string pattern = list;
        list += pattern.size() + 1;
        filters.push_back({std::move(name), std::move(pattern)});
    }
    return filters;
}

FileDialog* dialogOf(HWND dialog) { return reinterpret_cast<FileDialog*>(GetWindowLongPtr(dialog, DWL_USER)); }

std::string itemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    std::string text(static_cast<std::size_t>(GetWindowTextLength(item)), '\0');
    GetWindowText(item, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

std::string currentDirectory() {
    char current[MAX_PATH];
    return _getcwd(current, sizeof current) != nullptr ? current : "";
}

// The drive box shows each drive as its lower-case letter and a colon.
void fillDrives(HWND dialog) {
    for (char letter : kernel::mappedDrives()) {
        char entry[] = {static_cast<char>(letter | 0x20), ':', '\0'};
        SendDlgItemMessage(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
}

void selectDrive(HWND dialog, char letter) {
    auto count = static_cast<int>(SendDlgItemMessage(dialog, cmb2, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char entry[8] = "";
        if (SendDlgItemMessage(dialog, cmb2, CB_GETLBTEXTLEN, i, 0) >= LRESULT{sizeof entry}) continue;
        SendDlgItemMessage(dialog, cmb2, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        if (entry[0] == letter) {
            SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

// Fills the two lists from the current directory and shows where that is, in lower case as
// the Windows dialog shows it; the drive box selects the current drive.
void refill(HWND dialog, const FileDialog& d) {
    std::string files = d.pattern;
    files.resize(std::max<std::size_t>(files.size(), MAX_PATH));
    DlgDirList(dialog, files.data(), lst1, 0, DDL_READONLY);
    char directories[] = "*.*";
    DlgDirList(dialog, directories, lst2, 0, DDL_DIRECTORY | DDL_EXCLUSIVE);
    std::string shown = currentDirectory();
    AnsiLower(shown.data());
    SetDlgItemText(dialog, stc1, shown.c_str());
    selectDrive(dialog, static_cast<char>('a' + _getdrive() - 1));
}

// After a move to another directory or drive, the name line shows the pattern listed.
void showPlace(HWND dialog, const FileDialog& d) {
    refill(dialog, d);
    SetDlgItemText(dialog, edt1, d.pattern.c_str());
}

// The dialog's warnings name the file in upper case, under the dialog's title.
void tell(HWND dialog, const FileDialog& d, const std::string& path, const char* what) {
    std::string text = upperCase(path) + what;
    MessageBox(dialog, text.c_str(), d.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

const char* const kFileMissing = "\nファイルが見つかりません。\nファイル名を確認してください。"_sj;
const char* const kPathMissing = "\nパスが見つかりません。\nパスを確認してください。"_sj;
const char* const kInvalidName = "\nこのファイル名は正しくありません。"_sj;
const char* const kReplace = " は既に存在します。\n上書きしますか?"_sj;

BOOL storeChoice(OPENFILENAME* ofn, const std::string& path, int filterIndex, bool readOnly) {
    if (path.size() + 1 > ofn->nMaxFile) return FALSE;
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    NameOffsets offsets = nameOffsets(path);
    ofn->nFileOffset = offsets.file;
    ofn->nFileExtension = offsets.extension;
    ofn->nFilterIndex = static_cast<DWORD>(filterIndex);
    ofn->Flags = readOnly ? ofn->Flags | OFN_READONLY : ofn->Flags & ~OFN_READONLY;
    if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
        lstrcpyn(ofn->lpstrFileTitle, path.c_str() + offsets.file, static_cast<int>(ofn->nMaxFileTitle));
    }
    return TRUE;
}

// A name that stands for files: its directory part (when it has one) is entered, and its
// file part becomes the pattern listed.
void takeWildcard(HWND dialog, FileDialog& d, const std::string& text) {
    std::size_t name = fileNameOffset(text);
    if (name > 0 && !enterDirectory(text.substr(0, name))) {
        tell(dialog, d, text, kPathMissing);
        return;
    }
    d.pattern = text.substr(name);
    showPlace(dialog, d);
}

// The checks a file name passes before the dialog ends with it, each with Windows' box: a
// valid name, its directory, the file itself for Open, the replace question for Save As.
// The file is found as DOS finds it, without case, and returned spelled as it exists.
void takeFile(HWND dialog, FileDialog& d, std::string name) {
    if (fileNameOffset(name) == name.size()) {
        tell(dialog, d, name, kPathMissing);
        return;
    }
    if (!isValidFileName(name.substr(fileNameOffset(name)))) {
        tell(dialog, d, name, kInvalidName);
        return;
    }
    if (!d.defaultExt.empty() && !hasExtension(name)) name += "." + d.defaultExt;
    std::optional<std::string> path = absoluteDosPath(name);
    if (!path) {
        tell(dialog, d, name, name.size() > kMaxPathBytes ? kInvalidName : kPathMissing);
        return;
    }
    if (path->size() > kMaxPathBytes) {
        tell(dialog, d, *path, kInvalidName);
        return;
    }
    std::optional<FoundFile> found = findFile(*path);
    bool mustExist = (d.ofn->Flags & OFN_FILEMUSTEXIST) != 0;
    if (!found && (mustExist || (d.ofn->Flags & OFN_PATHMUSTEXIST))) {
        tell(dialog, d, *path, kPathMissing);
        return;
    }
    if (found) *path = found->dosPath;
    if (mustExist && (!found || !found->exists)) {
        tell(dialog, d, *path, kFileMissing);
        return;
    }
    bool replaces = found && found->exists && d.save && (d.ofn->Flags & OFN_OVERWRITEPROMPT);
    if (replaces && MessageBox(dialog, (upperCase(*path) + kReplace).c_str(), d.title.c_str(),
                               MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        return;
    }
    auto filterIndex = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0)) + 1;
    bool readOnly = IsDlgButtonChecked(dialog, chx1) == BST_CHECKED;
    // A buffer too small for the path ends the dialog without it, as Windows does.
    EndDialog(dialog, storeChoice(d.ofn, *path, std::max(filterIndex, 1), readOnly) ? IDOK : IDABORT);
}

// The directory or parent the directory list has selected, "[name]" in the list.
void enterSelectedDirectory(HWND dialog, FileDialog& d) {
    auto index = static_cast<int>(SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0));
    if (index < 0) return;
    std::string entry(static_cast<std::size_t>(SendDlgItemMessage(dialog, lst2, LB_GETTEXTLEN, index, 0)), '\0');
    SendDlgItemMessage(dialog, lst2, LB_GETTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
    if (entry.size() < 2) return;
    if (enterDirectory(entry.substr(1, entry.size() - 2))) showPlace(dialog, d);
}

// OK, Enter, or a double-click on a file: Enter in the directory list opens the directory
// selected there; otherwise the name line decides. A wildcard lists the files it matches,
// a directory or drive is entered, and anything else is the file chosen.
void onOk(HWND dialog, FileDialog& d) {
    if (GetFocus() == GetDlgItem(dialog, lst2)) {
        enterSelectedDirectory(dialog, d);
        return;
    }
    std::string text = trimBlanks(itemText(dialog, edt1));
    if (text.empty()) return;
    if (hasWildcard(text)) {
        takeWildcard(dialog, d, text);
    } else if (enterDirectory(text)) {
        showPlace(dialog, d);
    } else {
        takeFile(dialog, d, text);
    }
}

// Another file type lists its files; a pattern in the name line gives way to the new one.
void onFileType(HWND dialog, FileDialog& d) {
    auto index = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0));
    if (index < 0 || index >= static_cast<int>(d.filters.size())) return;
    d.pattern = d.filters[static_cast<std::size_t>(index)].pattern;
    std::string text = trimBlanks(itemText(dialog, edt1));
    refill(dialog, d);
    if (text.empty() || hasWildcard(text)) SetDlgItemText(dialog, edt1, d.pattern.c_str());
}

// Another drive is entered at its current directory; one that cannot be entered beeps and
// the box goes back to the drive that is current.
void onDrive(HWND dialog, FileDialog& d) {
    auto index = static_cast<int>(SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0));
    char entry[8] = "";
    if (index >= 0 && SendDlgItemMessage(dialog, cmb2, CB_GETLBTEXTLEN, index, 0) < LRESULT{sizeof entry}) {
        SendDlgItemMessage(dialog, cmb2, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(entry));
    }
    if (entry[0] == '\0' || _chdrive((entry[0] | 0x20) - 'a' + 1) != 0) {
        MessageBeep(0);
        refill(dialog, d);
        return;
    }
    showPlace(dialog, d);
}

// A click on a file puts its name in the name line; a double-click takes it.
void onFileList(HWND dialog, FileDialog& d, UINT code) {
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
    auto index = static_cast<int>(SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0));
    if (index < 0) return;
    std::string name(static_cast<std::size_t>(SendDlgItemMessage(dialog, lst1, LB_GETTEXTLEN, index, 0)), '\0');
    SendDlgItemMessage(dialog, lst1, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name.data()));
    SetDlgItemText(dialog, edt1, name.c_str());
    if (code == LBN_DBLCLK) onOk(dialog, d);
}

BOOL onInitDialog(HWND dialog, FileDialog& d) {
    SetWindowLongPtr(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(&d));
    for (const Filter& filter : d.filters) {
        SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.name.c_str()));
    }
    std::size_t selected = d.ofn->nFilterIndex >= 1 && d.ofn->nFilterIndex <= d.filters.size() ? d.ofn->nFilterIndex - 1 : 0;
    if (!d.filters.empty()) {
        SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, selected, 0);
        d.pattern = d.filters[selected].pattern;
    }
    if (d.ofn->Flags & OFN_HIDEREADONLY) {
        ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
    } else {
        CheckDlgButton(dialog, chx1, (d.ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    }
    // The dialog opens in the initial directory, or in that of a proposed name that has one.
    if (d.ofn->lpstrInitialDir != nullptr && *d.ofn->lpstrInitialDir != '\0') enterDirectory(d.ofn->lpstrInitialDir);
    std::string proposed(d.ofn->lpstrFile, strnlen(d.ofn->lpstrFile, d.ofn->nMaxFile));
    std::size_t name = fileNameOffset(proposed);
    if (name > 0 && enterDirectory(proposed.substr(0, name))) proposed.erase(0, name);
    fillDrives(dialog);
    refill(dialog, d);
    SetDlgItemText(dialog, edt1, proposed.empty() ? d.pattern.c_str() : proposed.c_str());
    return TRUE;
}

INT_PTR fileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(dialog, *reinterpret_cast<FileDialog*>(lParam));
    FileDialog* d = dialogOf(dialog);
    if (d == nullptr || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: onOk(dialog, *d); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case lst1: onFileList(dialog, *d, HIWORD(wParam)); return TRUE;
    case lst2: if (HIWORD(wParam) == LBN_DBLCLK) enterSelectedDirectory(dialog, *d); return TRUE;
    case cmb1: if (HIWORD(wParam) == CBN_SELCHANGE) onFileType(dialog, *d); return TRUE;
    case cmb2: if (HIWORD(wParam) == CBN_SELCHANGE) onDrive(dialog, *d); return TRUE;
    default: return FALSE;
    }
}

BOOL runFileDialog(OPENFILENAME* ofn, bool save) {
    if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return FALSE;
    FileDialog d{ofn, save, "", parseFilters(ofn->lpstrFilter), "*.*", ""};
    d.title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : save ? "名前を付けて保存"_sj : "開く"_sj;
    if (ofn->lpstrDefExt != nullptr) d.defaultExt = ofn->lpstrDefExt[0] == '.' ? ofn->lpstrDefExt + 1 : ofn->lpstrDefExt;
    DialogTemplate t = fileDialogTemplate(d.title.c_str());
    INT_PTR result = DialogBoxIndirectParam(ofn->hInstance, &t, ofn->hwndOwner, fileDialogProc, reinterpret_cast<LPARAM>(&d));
    return result == IDOK ? TRUE : FALSE;
}

}  // namespace
}  // namespace commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return commdlg::runFileDialog(ofn, false); }

BOOL GetSaveFileName(OPENFILENAME* ofn) { return commdlg::runFileDialog(ofn, true); }
