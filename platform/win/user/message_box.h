// Message boxes and the beep: MessageBox is a real modal window with its text, caption, icon
// and buttons; MessageBeep rings the bell behind a seam that tests replace.
#pragma once

#include "platform/win/win_types.h"

// Message boxes and beeps.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Dialog end codes and message box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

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
