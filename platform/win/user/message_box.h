// Message boxes and the beep: MessageBox is a real modal window with its text, caption, icon
// and buttons; MessageBeep rings the bell behind a seam that tests replace.
#pragma once

#include "platform/win/win_types.h"

// The id of the static control that holds a message box's text.
constexpr int IDC_MESSAGEBOX_TEXT = 0xFFFF;

// Returns the id of the button that ended the box (IDOK, IDCANCEL, IDYES ...), 0 on failure.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);

namespace user {

// The MB_ flags a message box window was made with; 0 for other windows.
UINT messageBoxType(HWND box);

class Bell {
public:
    virtual ~Bell() = default;
    virtual void ring(UINT type) = 0;
};

// Tests install a recording bell; nullptr goes back to the display's bell.
void setBellForTesting(Bell* bell);

}  // namespace user
