// The NEXT panel: "CLICK HERE FOR" and the NEXT button, and the program's one timer,
// whose every tick is one step of the document's countdown.
#pragma once

#include "core/velmora_doc.h"
#include "platform/afx/afxwin.h"

class CVelmoraView : public CFormView {
    DECLARE_DYNCREATE(CVelmoraView)

protected:
    CVelmoraView();

public:
    ~CVelmoraView() override;

    CVelmoraDoc* GetDocument() const;

protected:
    // No control of the form is bound to a member.
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnNext();
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
