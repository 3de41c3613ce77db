// The About box: the icon, "Velmora Version 1.0" and a second line, closed by OK.
#pragma once

#include "platform/afx/afxwin.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};
