#include "platform/afx/view.h"

#include "platform/afx/dialog.h"
#include "platform/afx/document.h"
#include "platform/afx/win_app.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/resources.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE_VOID(WM_INITIALUPDATE, OnInitialUpdate)
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) cs.lpszClass = _afxWndFrameOrView;
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { ::InvalidateRect(m_hWnd, nullptr, TRUE); }

void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate))) {}

CFormView::CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwStyle != 0 ? dwStyle : AFX_WS_DEFAULT_VIEW);
    const DialogTemplate* pTemplate = user::findDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName);
    if (pTemplate == nullptr || !PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    m_pCreateContext = pContext;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), pTemplate,
                                            pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, AfxDlgProc, 0);
    if (hWnd == nullptr) {
        // A form refused in WM_CREATE has been through PostNcDestroy already.
        if (!AfxUnhookWindowCreate()) PostNcDestroy();
        return FALSE;
    }
    m_pCreateContext = nullptr;
    ::SetWindowLongPtr(m_hWnd, GWL_ID, static_cast<LONG_PTR>(nID));
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    if ((static_cast<DWORD>(cs.style) & WS_VISIBLE) != 0) ShowWindow(SW_NORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    lpCreateStruct->lpCreateParams = m_pCreateContext;
    return CView::OnCreate(lpCreateStruct);
}

void CFormView::OnSetFocus(CWnd* pOldWnd) {
    HWND hWndFirst = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (hWndFirst != nullptr) {
        ::SetFocus(hWndFirst);
    } else {
        CView::OnSetFocus(pOldWnd);
    }
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    // The dialog manager would take the frame's accelerator keys for itself.
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame()) {
        if (pFrame->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (::GetWindow(m_hWnd, GW_CHILD) == nullptr) return FALSE;
    bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    return (key || mouse) && ::IsDialogMessage(m_hWnd, pMsg);
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}
