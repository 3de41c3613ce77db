// The framework's file dialog: the common open or save dialog run as a modal dialog, with
// the OPENFILENAME its caller fills in (title, filters, owner, flags) and the chosen path.
#pragma once

#include "platform/afx/dialog.h"
#include "platform/win/commdlg/file_dialog.h"

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    // An open dialog carries no replace question, since it never replaces a file; a save
    // dialog asks before an existing file is replaced unless dwFlags leaves it out.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);

    // IDOK with the path chosen, IDCANCEL when the user cancelled.
    int DoModal() override;
    // The full drive-letter path, as the dialog returned it.
    CString GetPathName() const { return m_szFileName; }

    OPENFILENAME m_ofn;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    char m_szFileName[MAX_PATH];  // the proposed name in, the chosen path out
};
