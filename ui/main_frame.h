// The main frame: a small window of fixed size with the title bar, the menu bar and the
// icon around the NEXT panel; normally minimised.
#pragma once

#include "platform/afx/afxwin.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

protected:
    CMainFrame();

public:
    ~CMainFrame() override;

    // No sizing border and no maximise box; the size holds a client area of 120 × 20
    // dialog units with the border, the title bar and the menu bar around it.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DECLARE_MESSAGE_MAP()
};
