// DlgDirList and DlgDirListComboBox: a directory change for a pattern with a path part,
// then the listing added entry by entry to the box.
#include "platform/win/user/dlg_dir_list.h"

#include "platform/win/kernel/dir_listing.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/window.h"

#include <cstring>
#include <string>

namespace {

// The two messages that refill one kind of box.
struct BoxMessages {
    UINT reset;
    UINT add;
};

constexpr BoxMessages kListBoxMessages = {LB_RESETCONTENT, LB_ADDSTRING};
constexpr BoxMessages kComboBoxMessages = {CB_RESETCONTENT, CB_ADDSTRING};

// As Windows does, "C:\WALLPAPER\*.BMP" makes C: and \WALLPAPER current and leaves
// "*.BMP" in pathSpec (never longer than what was there). A directory that cannot be
// entered leaves the current drive as it was too.
bool enterPathPart(LPSTR pathSpec) {
    char drive[_MAX_DRIVE];
    char dir[_MAX_DIR];
    char fname[_MAX_FNAME];
    char ext[_MAX_EXT];
    _splitpath(pathSpec, drive, dir, fname, ext);
    if (drive[0] == '\0' && dir[0] == '\0') return true;
    int previousDrive = _getdrive();
    if (drive[0] != '\0' && _chdrive((drive[0] | 0x20) - 'a' + 1) != 0) return false;
    if (dir[0] != '\0') {
        std::string directory = dir;
        if (directory.size() > 1) directory.pop_back();  // the separator _splitpath leaves at the end
        if (_chdir(directory.c_str()) != 0) {
            _chdrive(previousDrive);
            return false;
        }
    }
    std::string pattern = std::string(fname) + ext;
    std::strcpy(pathSpec, pattern.empty() ? "*.*" : pattern.c_str());
    return true;
}

int fillBox(HWND dialog, LPSTR pathSpec, int idBox, int idStaticPath, UINT attrs,
            const BoxMessages& messages) {
    if (!enterPathPart(pathSpec)) return FALSE;
    if (HWND box = idBox != 0 ? GetDlgItem(dialog, idBox) : nullptr) {
        SendMessage(box, messages.reset, 0, 0);
        for (const std::string& entry : DirListEntries(pathSpec, attrs)) {
            SendMessage(box, messages.add, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
    }
    if (idStaticPath != 0) {
        char current[MAX_PATH];
        if (_getcwd(current, sizeof current) != nullptr) SetDlgItemText(dialog, idStaticPath, current);
    }
    return TRUE;
}

}  // namespace

int DlgDirList(HWND dialog, LPSTR pathSpec, int idListBox, int idStaticPath, UINT attrs) {
    return fillBox(dialog, pathSpec, idListBox, idStaticPath, attrs, kListBoxMessages);
}

int DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int idComboBox, int idStaticPath, UINT attrs) {
    return fillBox(dialog, pathSpec, idComboBox, idStaticPath, attrs, kComboBoxMessages);
}
