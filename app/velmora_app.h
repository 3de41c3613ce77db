// The application object: start-up in its fixed order (second copy, recent files, the
// document template, the first list, the display settings, the icon) and the
// application's command table.
#pragma once

#include "platform/afx/afxwin.h"

class CVelmoraApp : public CWinApp {
public:
    CVelmoraApp();
    ~CVelmoraApp() override;

    BOOL InitInstance() override;

    afx_msg void OnAppAbout();
    // Runs the list editor on a copy of the document's list; OK puts the copy back.
    afx_msg void OnEditList();
    // The display options dialog; then, however it ended, the four settings go to the
    // profile and the countdown starts again.
    afx_msg void OnDisplayOptions();

protected:
    DECLARE_MESSAGE_MAP()
};
