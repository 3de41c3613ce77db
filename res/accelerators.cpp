// ACCELERATORS IDR_MAINFRAME: the editing keys of the framework's template, and Ctrl+N, Ctrl+O, Ctrl+S.
#include "res/velmora_resources.h"

#include "platform/afx/afx_res.h"
#include "platform/win/user/accel.h"

namespace {

constexpr BYTE kCtrl = FVIRTKEY | FNOINVERT | FCONTROL;
constexpr BYTE kShift = FVIRTKEY | FNOINVERT | FSHIFT;
constexpr BYTE kAlt = FVIRTKEY | FNOINVERT | FALT;
constexpr BYTE kPlain = FVIRTKEY | FNOINVERT;

}  // namespace

const std::vector<AccelResource>& VelmoraAccelerators() {
    static const std::vector<AccelResource> table = {
        {kCtrl, 'C', ID_EDIT_COPY},
        {kCtrl, 'N', ID_FILE_NEW},
        {kCtrl, 'O', ID_FILE_OPEN},
        {kCtrl, 'S', ID_FILE_SAVE},
        {kCtrl, 'V', ID_EDIT_PASTE},
        {kAlt, VK_BACK, ID_EDIT_UNDO},
        {kShift, VK_DELETE, ID_EDIT_CUT},
        {kPlain, VK_F6, ID_NEXT_PANE},
        {kShift, VK_F6, ID_PREV_PANE},
        {kCtrl, VK_INSERT, ID_EDIT_COPY},
        {kShift, VK_INSERT, ID_EDIT_PASTE},
        {kCtrl, 'X', ID_EDIT_CUT},
        {kCtrl | ACCEL_END, 'Z', ID_EDIT_UNDO},
    };
    return table;
}
