// The modal dialog: a dialog template run with DoModal, OnInitDialog when it opens, OnOK and
// OnCancel for its OK and Cancel commands (Enter, Escape and Close included), and data
// exchange between its controls and the object's members.
#pragma once

#include "platform/afx/wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Runs the dialog, owned by the parent given, else by the main window's last active
    // pop-up. Returns the code the dialog ended with, or -1 when it could not be created.
    virtual int DoModal();
    void EndDialog(int nResult);

    // The dialog is laid out and its controls exist: fills them through DoDataExchange.
    // TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();

protected:
    // OK takes the data from the controls, then ends the dialog with IDOK.
    virtual void OnOK();
    // Cancel ends the dialog with IDCANCEL.
    virtual void OnCancel();

    LPCSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of the framework's dialogs and form views: WM_INITDIALOG goes to
// CDialog::OnInitDialog; everything else takes the dialog manager's default.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
