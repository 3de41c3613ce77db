#include "platform/afx/file_dialog.h"

#include "platform/win/commdlg/file_dialog.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/message_box.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags)
    : CDialog(0U), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_szFileName{} {
    if (lpszFileName != nullptr) ::lstrcpyn(m_szFileName, lpszFileName, sizeof m_szFileName);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrDefExt = lpszDefExt != nullptr ? static_cast<LPCSTR>(m_strDefExt) : nullptr;
    m_ofn.Flags = bOpenFileDialog ? dwFlags & ~OFN_OVERWRITEPROMPT : dwFlags;
}

int CFileDialog::DoModal() {
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return bResult ? IDOK : IDCANCEL;
}
