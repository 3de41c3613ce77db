#include "app/velmora_app.h"

#include "core/velmora_doc.h"
#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/display_dlg.h"
#include "ui/edit_list_dlg.h"
#include "ui/main_frame.h"
#include "ui/velmora_view.h"

#include <cstring>
#include <memory>

BEGIN_MESSAGE_MAP(CVelmoraApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_WALLPAPER_EDIT_LIST, OnEditList)
    ON_COMMAND(ID_WALLPAPER_DISPLAY, OnDisplayOptions)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CVelmoraApp::CVelmoraApp() = default;

CVelmoraApp::~CVelmoraApp() = default;

BOOL CVelmoraApp::InitInstance() {
    // A second copy warns, and then ends as soon as its message loop starts; start-up
    // itself goes on to the end.
    if (m_hPrevInstance != nullptr) {
        ::MessageBox(nullptr, "このアプリケーションは複数実行できません"_sj, "エラー"_sj, MB_OK);
        PostQuitMessage(0);
    }

    LoadStdProfileSettings();

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVelmoraDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CVelmoraView)));

    // The whole command line names the first list; without one, LastFile does, and only
    // the exact text "(NONE)" means a new list.
    if (m_lpCmdLine[0] != '\0') {
        OpenDocumentFile(m_lpCmdLine);
    } else {
        char lastFile[260];
        GetPrivateProfileString("Action", "LastFile", "(NONE)", lastFile, sizeof lastFile, m_pszProfileName);
        if (std::strcmp(lastFile, "(NONE)") == 0) {
            OnFileNew();
        } else {
            OpenDocumentFile(lastFile);
        }
    }

    // The first list could not be opened or created: there is no main window, and the
    // message loop ends at once.
    if (m_pMainWnd == nullptr) return TRUE;

    auto* doc = static_cast<CVelmoraDoc*>(static_cast<CFrameWnd*>(m_pMainWnd)->GetActiveDocument());
    doc->m_bAuto = static_cast<std::int16_t>(GetPrivateProfileInt("Action", "Auto", 1, m_pszProfileName));
    doc->m_bRandom = static_cast<std::int16_t>(GetPrivateProfileInt("Action", "Random", 0, m_pszProfileName));
    doc->m_bCenter = static_cast<std::int16_t>(GetPrivateProfileInt("Action", "Center", 0, m_pszProfileName));
    doc->m_nPeriod = static_cast<std::int16_t>(GetPrivateProfileInt("Action", "Period", 180, m_pszProfileName));
    doc->ResetCountdown();

    m_pMainWnd->ShowWindow(SW_SHOWMINNOACTIVE);
    return TRUE;
}

void CVelmoraApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

void CVelmoraApp::OnEditList() {
    auto pDlg = std::make_unique<CEditListDlg>(m_pMainWnd);
    auto* pDoc = static_cast<CVelmoraDoc*>(static_cast<CFrameWnd*>(m_pMainWnd)->GetActiveDocument());
    pDlg->m_list = pDoc->m_wallpapers;
    // Cancel, or a dialog that never appeared (-1), leaves the document's list as it was.
    // Neither way marks the document modified.
    if (pDlg->DoModal() == IDOK) pDoc->m_wallpapers = pDlg->m_list;
}

void CVelmoraApp::OnDisplayOptions() {
    auto* pDoc = static_cast<CVelmoraDoc*>(static_cast<CFrameWnd*>(m_pMainWnd)->GetActiveDocument());
    auto pDlg = std::make_unique<CDisplayDlg>(m_pMainWnd);
    pDlg->SetSettings(*pDoc);
    // Only Cancel keeps the document's settings. A dialog that could not be shown gives
    // -1 and hands back the values it was given.
    if (pDlg->DoModal() != IDCANCEL) pDlg->GetSettings(*pDoc);
    pDlg.reset();

    WriteProfileInt("Action", "Auto", pDoc->m_bAuto);
    WriteProfileInt("Action", "Random", pDoc->m_bRandom);
    WriteProfileInt("Action", "Center", pDoc->m_bCenter);
    WriteProfileInt("Action", "Period", pDoc->m_nPeriod);
    pDoc->ResetCountdown();
}
