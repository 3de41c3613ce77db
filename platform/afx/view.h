// Views: CView, the child window of a frame that shows a document and takes commands before
// it; and CFormView, a view made from a dialog template, with the dialog manager's keys
// (Tab, Space on a button) inside it.
#pragma once

#include "platform/afx/frame_wnd.h"

class CDocument;

// The style of a view in its frame.
constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

// ID_NEXT_PANE and ID_PREV_PANE move between the panes of a splitter window. There are no
// splitter windows here, so a view leaves them unhandled and they do nothing.
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The view's own map first, then its document's routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Once, after the frame is complete and before it is shown.
    virtual void OnInitialUpdate();
    // The document changed (pSender is the view that changed it, or nullptr).
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

    // The document shown; set when the view is created in its document's frame.
    CDocument* m_pDocument = nullptr;

protected:
    CView() = default;

    // The view object is deleted with its window.
    void PostNcDestroy() override;

    // Joins the document of the create context.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)

public:
    // Made as a child dialog from the template; the requested rectangle replaces the
    // template's, and WS_VISIBLE in the requested style shows it.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // The frames' accelerators first, then the dialog manager for keys and clicks in the form.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Fills the controls through DoDataExchange.
    void OnInitialUpdate() override;

protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCSTR lpszTemplateName);

    // The creation message of a dialog carries no create context; the form hands it on.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The focus goes on to the form's first tab stop.
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    LPCSTR m_lpszTemplateName;

private:
    CCreateContext* m_pCreateContext = nullptr;

    DECLARE_MESSAGE_MAP()
};
