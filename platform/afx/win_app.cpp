#include "platform/afx/win_app.h"

#include "platform/afx/afx_msgbox.h"
#include "platform/afx/doc_template.h"
#include "platform/afx/document.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/frame_wnd.h"
#include "platform/win/commdlg/file_dialog.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/profile.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/resources.h"

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_pApp = nullptr;

constexpr char kRecentFileSection[] = "Recent File List";
constexpr char kRecentFileEntry[] = "File%d";
constexpr char kPreviewSection[] = "Settings";
constexpr char kPreviewEntry[] = "PreviewPages";

// The absolute path of a file, in upper case; a path the parser rejects is only upper-cased.
CString fullPath(LPCSTR lpszFileIn) {
    OFSTRUCT of{};
    CString path = ::OpenFile(lpszFileIn, &of, OF_PARSE) != HFILE_ERROR ? CString(of.szPathName) : CString(lpszFileIn);
    path.MakeUpper();
    return path;
}

// Adds a template's file type to a dialog's filter list, as its name and "*" with its
// extension; a template without them has no files. With pstrDefExt, the extension without
// its dot becomes the default extension.
void appendFilter(std::string& strFilter, const CDocTemplate& docTemplate, CString* pstrDefExt) {
    CString strFilterExt;
    CString strFilterName;
    if (!docTemplate.GetDocString(strFilterExt, CDocTemplate::filterExt) || strFilterExt.IsEmpty() ||
        !docTemplate.GetDocString(strFilterName, CDocTemplate::filterName) || strFilterName.IsEmpty()) {
        return;
    }
    if (pstrDefExt != nullptr) *pstrDefExt = strFilterExt[0] == '.' ? strFilterExt.Mid(1) : strFilterExt;
    strFilter.append(strFilterName).append(1, '\0').append("*").append(strFilterExt).append(1, '\0');
}

}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr; }

LPCSTR AfxGetAppName() { return g_pApp != nullptr ? g_pApp->m_pszAppName : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return user::programInstance(); }

HINSTANCE AfxGetResourceHandle() { return user::programInstance(); }

CString AfxModuleTitleOf(LPCSTR lpszModulePath) {
    CString path = lpszModulePath;
    CString withoutExtension = path.Left(path.GetLength() - 4);
    char szTitle[MAX_PATH];
    if (::GetFileTitle(withoutExtension, szTitle, sizeof szTitle) != 0) return withoutExtension;
    return szTitle;
}

CString AfxGetModuleTitle() {
    char szModule[MAX_PATH];
    DWORD nLength = ::GetModuleFileName(AfxGetInstanceHandle(), szModule, MAX_PATH - 1);
    szModule[nLength] = '\0';
    return AfxModuleTitleOf(szModule);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return FALSE;
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_cmdLine = lpCmdLine != nullptr ? lpCmdLine : "";
    pApp->m_lpCmdLine = pApp->m_cmdLine.data();
    pApp->m_nCmdShow = nCmdShow;

    pApp->m_exeName = static_cast<LPCSTR>(AfxGetModuleTitle());
    pApp->m_pszExeName = pApp->m_exeName.c_str();
    if (pApp->m_pszAppName == nullptr) {
        CString strTitle;
        pApp->m_appName = AfxLoadString(AFX_IDS_APP_TITLE, strTitle) ? static_cast<LPCSTR>(strTitle) : pApp->m_exeName;
        pApp->m_pszAppName = pApp->m_appName.c_str();
    }
    if (pApp->m_pszProfileName == nullptr) {
        pApp->m_profileName = pApp->m_exeName + ".INI";
        pApp->m_pszProfileName = pApp->m_profileName.c_str();
    }
    return TRUE;
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pPrevApp(g_pApp) {
    if (lpszAppName != nullptr) {
        m_appName = lpszAppName;
        m_pszAppName = m_appName.c_str();
    }
    g_pApp = this;
}

CWinApp::~CWinApp() {
    for (CDocTemplate* pTemplate : m_templateList) delete pTemplate;
    if (g_pApp == this) g_pApp = m_pPrevApp;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // With no main window (the first document failed) the loop ends at once.
    if (m_pMainWnd == nullptr) ::PostQuitMessage(0);
    user::ScopedMessageFilter filter([this](MSG& msg) { return PreTranslateMessage(&msg) != FALSE; });
    for (;;) {
        LONG lIdleCount = 0;
        while (!::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(lIdleCount++)) {
        }
        if (!PumpMessage()) break;
    }
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinApp::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!user::filterMessage(m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG) {
    CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr) continue;
        if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (pWnd == m_pMainWnd) return FALSE;
    }
    // A window outside the main window still has the main window's accelerators.
    return m_pMainWnd != nullptr && m_pMainWnd->PreTranslateMessage(pMsg);
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return static_cast<int>(m_msgCur.wParam);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templateList.push_back(pTemplate); }

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    CString strPath = fullPath(lpszFileName);
    CDocTemplate* pBestTemplate = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (CDocTemplate* pTemplate : m_templateList) {
        CDocument* pOpenDocument = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(strPath, pOpenDocument);
        if (match == CDocTemplate::yesAlreadyOpen) {
            // Not read again: its frame only comes to the top, restored when minimised.
            if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) pFrame->ActivateFrame();
            return pOpenDocument;
        }
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
    }
    if (pBestTemplate == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(strPath);
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
    int nMatch = 0;
    while (nMatch < nRecentFiles - 1 && !(m_strRecentFiles[nMatch] == lpszPathName)) ++nMatch;
    for (; nMatch > 0; --nMatch) m_strRecentFiles[nMatch] = m_strRecentFiles[nMatch - 1];
    m_strRecentFiles[0] = lpszPathName;
}

void CWinApp::LoadStdProfileSettings() {
    for (int i = 0; i < nRecentFiles; ++i) {
        char szEntry[16];
        wsprintf(szEntry, kRecentFileEntry, i + 1);
        m_strRecentFiles[i] = GetProfileString(kRecentFileSection, szEntry);
    }
    m_nNumPreviewPages = GetProfileInt(kPreviewSection, kPreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
    for (int i = 0; i < nRecentFiles && !m_strRecentFiles[i].IsEmpty(); ++i) {
        char szEntry[16];
        wsprintf(szEntry, kRecentFileEntry, i + 1);
        WriteProfileString(kRecentFileSection, szEntry, m_strRecentFiles[i]);
    }
    if (m_nNumPreviewPages != 0) WriteProfileInt(kPreviewSection, kPreviewEntry, static_cast<int>(m_nNumPreviewPages));
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    char szValue[16];
    wsprintf(szValue, "%d", nValue);
    return ::WritePrivateProfileString(lpszSection, lpszEntry, szValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    char szValue[MAX_PATH];
    ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault != nullptr ? lpszDefault : "", szValue,
                              sizeof szValue, m_pszProfileName);
    return szValue;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::OnFileNew() {
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(newName);  // a failure has been reported
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CFileDialog dlgFile(bOpenFileDialog, nullptr, fileName);
    CString title;
    AfxLoadString(nIDSTitle, title);
    dlgFile.m_ofn.Flags |= lFlags;

    std::string strFilter;
    CString strDefExt;
    if (pTemplate != nullptr) {
        appendFilter(strFilter, *pTemplate, &strDefExt);
    } else {
        for (CDocTemplate* pEach : m_templateList) appendFilter(strFilter, *pEach, nullptr);
    }
    CString allFilter;
    AfxLoadString(AFX_IDS_ALLFILTER, allFilter);
    strFilter.append(allFilter).append(1, '\0').append("*.*").append(1, '\0');  // c_str() adds the list's end

    dlgFile.m_ofn.lpstrFilter = strFilter.c_str();
    dlgFile.m_ofn.nFilterIndex = 1;
    if (!strDefExt.IsEmpty()) dlgFile.m_ofn.lpstrDefExt = strDefExt;
    dlgFile.m_ofn.hwndOwner = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    dlgFile.m_ofn.lpstrTitle = title;
    if (dlgFile.DoModal() != IDOK) return FALSE;
    fileName = dlgFile.GetPathName();
    return TRUE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}
