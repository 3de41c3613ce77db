#include "platform/afx/afx_msgbox.h"

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/resources.h"

#include <cstring>
#include <initializer_list>

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:  // Abort/Retry/Ignore and Retry/Cancel name their icon themselves.
            break;
        }
    }
    return ::MessageBox(CWnd::GetSafeOwner(nullptr), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    if (!AfxLoadString(nIDPrompt, strPrompt)) return 0;
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

BOOL AfxLoadString(UINT nID, CString& rString) {
    char szBuffer[256];
    int nLength = ::LoadString(AfxGetResourceHandle(), nID, szBuffer, sizeof szBuffer);
    rString = CString(szBuffer, nLength);
    return nLength != 0;
}

namespace {

// String nIDS with each "%1", "%2", ... replaced by the argument of its number.
void formatStrings(CString& rString, UINT nIDS, std::initializer_list<LPCSTR> args) {
    CString strFormat;
    AfxLoadString(nIDS, strFormat);
    rString.Empty();
    LPCSTR lpsz = strFormat;
    while (*lpsz != '\0') {
        std::size_t n = lpsz[0] == '%' ? static_cast<std::size_t>(lpsz[1] - '1') : args.size();
        if (n < args.size()) {
            rString += args.begin()[n];
            lpsz += 2;
        } else {
            rString += *lpsz++;
        }
    }
}

}  // namespace

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) { formatStrings(rString, nIDS, {lpsz1}); }

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
    formatStrings(rString, nIDS, {lpsz1, lpsz2});
}

BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
    rString.Empty();
    if (lpszFullString == nullptr) return FALSE;
    for (; iSubString > 0; --iSubString) {
        lpszFullString = std::strchr(lpszFullString, chSep);
        if (lpszFullString == nullptr) return FALSE;
        ++lpszFullString;
    }
    LPCSTR lpszEnd = std::strchr(lpszFullString, chSep);
    int nLength = lpszEnd != nullptr ? static_cast<int>(lpszEnd - lpszFullString) : static_cast<int>(std::strlen(lpszFullString));
    rString = CString(lpszFullString, nLength);
    return TRUE;
}
