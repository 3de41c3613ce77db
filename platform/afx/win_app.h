// The application object: the launch parameters, the names it runs under (application,
// executable, private profile), its document templates and recent-file list, the profile
// helpers, and the start-up, message loop and exit steps the framework runs it through.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/msg_map.h"
#include "platform/win/user/messages.h"
#include "platform/win/user/window_styles.h"

#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    // Becomes the current application until it is destroyed; without a name, AfxWinInit
    // takes it from the string table, else from the executable.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Set by AfxWinInit.
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;      // the executable's name, no directory or extension
    LPCSTR m_pszProfileName = nullptr;  // the executable's name with ".INI"
    HINSTANCE m_hInstance = nullptr;
    HINSTANCE m_hPrevInstance = nullptr;  // non-null when another copy is running
    LPSTR m_lpCmdLine = nullptr;          // the text after the program's name
    int m_nCmdShow = SW_SHOWNORMAL;       // the launch show state, for the main window's first showing
    CWnd* m_pMainWnd = nullptr;           // null until the first document has its frame
    MSG m_msgCur{};                       // the message the loop took last

    // Start-up; FALSE ends the program at once (ExitInstance still runs).
    virtual BOOL InitInstance();
    // The message loop: ends at WM_QUIT, at once when there is no main window, and returns
    // the quit code.
    virtual int Run();
    // Writes the recent-file list and the preview setting; returns the quit code.
    virtual int ExitInstance();
    // Offers a message to the windows from its own up to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The loop found no message; TRUE asks for another call before it waits.
    virtual BOOL OnIdle(LONG lCount);
    // Takes and delivers one message; FALSE at WM_QUIT.
    BOOL PumpMessage();

    // The application takes ownership of its templates.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // Opens the file under its absolute, upper-case path; a file already open only brings
    // its frame to the top.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // Puts the path at the head of the recent-file list (moving it up when it is in it).
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    // Runs the open (bOpenFileDialog) or save dialog owned by the main window, titled with
    // string nIDSTitle, with lFlags. Its filters are pTemplate's file type (every
    // template's when it is null), then every file; the first is selected, and a save
    // dialog adds its extension to a name typed without one. fileName is the proposed name
    // in and the chosen path out; FALSE when the user cancelled.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);

    // The private profile m_pszProfileName; strings are cut at 259 bytes.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // A new document from the first template.
    afx_msg void OnFileNew();
    // The open dialog over every template's files, then OpenDocumentFile with the choice.
    afx_msg void OnFileOpen();
    // Closes the main window as its Close does.
    afx_msg void OnAppExit();

    // The number of recent files the list keeps.
    static constexpr int nRecentFiles = 4;

protected:
    // The recent-file list (File1..File4 of "Recent File List") and PreviewPages of "Settings".
    void LoadStdProfileSettings();
    void SaveStdProfileSettings();

    CString m_strRecentFiles[nRecentFiles];  // most recent first; empty entries at the end
    UINT m_nNumPreviewPages = 0;
    std::vector<CDocTemplate*> m_templateList;

    DECLARE_MESSAGE_MAP()

private:
    CWinApp* m_pPrevApp;
    // The storage the names and the command line point into.
    std::string m_appName;
    std::string m_exeName;
    std::string m_profileName;
    std::string m_cmdLine;

    friend BOOL AfxWinInit(HINSTANCE, HINSTANCE, LPCSTR, int);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application's name, or nullptr when there is no application.
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Records the launch parameters in the current application and names it: the executable's
// name from GetModuleFileName, the application name (string AFX_IDS_APP_TITLE, else the
// executable's name) and the profile name.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR lpCmdLine, int nCmdShow);

// The name of an executable: its path with the last four characters (".EXE") dropped, and
// of that the file name part ("C:\BUILD\VELMORA.EXE" gives "VELMORA"). The profile is
// this name with ".INI".
CString AfxModuleTitleOf(LPCSTR lpszModulePath);
// The name of the running executable, from GetModuleFileName (at most 259 characters).
CString AfxGetModuleTitle();
