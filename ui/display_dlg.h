// The display options dialog: order, placement, automatic change and interval of the
// wallpapers, worked on its own copy of the document's four display settings.
#pragma once

#include "core/display_settings.h"
#include "platform/afx/afxwin.h"

class CDisplayDlg : public CDialog, public DisplaySettings {
public:
    explicit CDisplayDlg(CWnd* pParentWnd);
    ~CDisplayDlg() override;

    // The four settings in and out, copied as one block.
    void SetSettings(const DisplaySettings& settings);
    void GetSettings(DisplaySettings& settings) const;

    // Stores the choice as it is and enables the interval box and its label only when it
    // is nonzero; the text in the box stays.
    void EnableAuto(BOOL bEnable);

    BOOL OnInitDialog() override;

protected:
    // No control is bound to a member: the handlers keep the members up to date.
    void DoDataExchange(CDataExchange* pDX) override;
    // Refuses an interval below 1, with automatic change on or off.
    void OnOK() override;
    // Checks nothing: the dialog ends with IDCANCEL whatever the interval holds.
    void OnCancel() override;

    afx_msg void OnAutoOn();
    afx_msg void OnAutoOff();
    afx_msg void OnPlaceCenter();
    afx_msg void OnOrderSequential();
    afx_msg void OnOrderRandom();
    afx_msg void OnPlaceTile();
    afx_msg void OnChangePeriod();
    DECLARE_MESSAGE_MAP()
};
