#include "platform/afx/dialog.h"

#include "platform/afx/win_app.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate))), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

int CDialog::DoModal() {
    const DialogTemplate* pTemplate = user::findDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName);
    if (pTemplate == nullptr) return -1;
    HWND hWndOwner = GetSafeOwner(m_pParentWnd);
    AfxHookWindowCreate(this);
    INT_PTR nResult = ::DialogBoxIndirectParam(AfxGetInstanceHandle(), pTemplate, hWndOwner, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return static_cast<int>(nResult);
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
}
