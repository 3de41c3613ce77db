// The framework's message boxes and string resources: AfxMessageBox in the framework's
// style (the application name as caption, an icon chosen by the buttons, the main window or
// its last active pop-up as owner), and loading, formatting and splitting of strings.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/win/user/message_box.h"
#include "platform/win/win_types.h"

// Without an icon in nType, OK and OK/Cancel boxes get the exclamation icon and Yes/No and
// Yes/No/Cancel boxes the question icon. nIDHelp is the help context, which is not used.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string nIDPrompt; 0 when there is no such string.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// String nID, up to 255 bytes as the framework loads strings; FALSE when it is missing.
BOOL AfxLoadString(UINT nID, CString& rString);
// String nIDS with every "%1" replaced by lpsz1.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
// The same with "%2" replaced by lpsz2.
void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
// Field iSubString of lpszFullString, fields separated by chSep; FALSE past the last one.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
