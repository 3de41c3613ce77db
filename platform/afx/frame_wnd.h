// The frame window: a top-level window made from one resource id (menu, accelerators, icon
// and the first line of the document string as its title), holding the active view over its
// client area, keeping its title in step with the document, and routing commands to the
// view, the document, itself and the application, in that order.
#pragma once

#include "platform/afx/afx_res.h"
#include "platform/afx/wnd.h"

class CDocTemplate;
class CDocument;
class CView;

// The id of the view that fills a frame's client area.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// The framework's message to a frame's views after the frame has been created.
constexpr UINT WM_INITIALUPDATE = 0x0364;

// What a document template hands to a new frame: the view class to create in it and the
// document that view shows.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;

    // The platform's default position and size.
    static const RECT rectDefault;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame from resource nIDResource: its menu (required), the first line of its
    // string as the title, its icon and its accelerators (both optional).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Supplies the framework's frame class when none is set; derived frames adjust the rest.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew);
    virtual CDocument* GetActiveDocument();

    // With FWS_ADDTOTITLE: the title from the resource, then " - " and the document's title.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);

    // After the document template made the frame: the first view becomes active, the views
    // get their initial update, the frame is shown (the main window in the launch show
    // state) and brought to the top, and the title is set.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame (-1: as it is, restored when minimised) and brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Places the view over the whole client area.
    virtual void RecalcLayout();

    // Keys go through the frame's accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    HACCEL m_hAccelTable = nullptr;
    // The first part of the title, as loaded from the resource.
    CString m_strTitle;

protected:
    // Creates the view that the context asks for.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // The frame object is deleted with its window.
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Close asks the document first, then destroys the frame; for the main window that ends
    // the message loop.
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    CView* m_pViewActive = nullptr;

private:
    void BringToTop(int nCmdShow);

    DECLARE_MESSAGE_MAP()
};
