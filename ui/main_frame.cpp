#include "ui/main_frame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    CFrameWnd::PreCreateWindow(cs);
    cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);

    // The products are 16-bit unsigned, as the dialog-unit arithmetic of the time was.
    DWORD units = GetDialogBaseUnits();
    WORD bx = LOWORD(units);
    WORD by = HIWORD(units);
    cs.cx = 2 * GetSystemMetrics(SM_CXBORDER) + static_cast<WORD>(bx * 120) / 4;
    cs.cy = 2 * GetSystemMetrics(SM_CYBORDER) + static_cast<WORD>(by * 20) / 8 + GetSystemMetrics(SM_CYCAPTION) +
            GetSystemMetrics(SM_CYMENU);
    return TRUE;
}
