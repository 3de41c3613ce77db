// A small program on the framework for the framework's own tests: a document, a frame, a
// form view and an application whose handlers log who got each command, on a resource set
// of the tests' own (a document string "Title\ndoc\n...", a menu, accelerators, an icon, a
// form and two dialogs: an edit with OK and Cancel, and a list, a combo box and an edit).
#pragma once

#include "platform/afx/afxwin.h"
#include "platform/win/user/resources.h"
#include "tests/support/harness.h"

#include <string>
#include <vector>

namespace test {

constexpr UINT IDR_TEST = 2;
constexpr UINT IDD_TEST_FORM = 104;
constexpr UINT IDD_TEST_DIALOG = 110;
constexpr UINT IDD_TEST_LISTS = 111;
constexpr UINT IDD_MISSING = 199;
constexpr int IDC_TEST_BUTTON = 141;
constexpr int IDC_TEST_EDIT = 150;
constexpr int IDC_TEST_LIST = 160;
constexpr int IDC_TEST_COMBO = 161;

// Commands, named after who handles them.
constexpr UINT ID_TEST_ALL = 32800;       // the view, the document, the frame and the application
constexpr UINT ID_TEST_DOC_UP = 32801;    // the document, the frame and the application
constexpr UINT ID_TEST_FRAME_UP = 32802;  // the frame and the application
constexpr UINT ID_TEST_APP = 32803;       // the application
constexpr UINT ID_TEST_NONE = 32804;      // nobody
constexpr UINT ID_TEST_DECLINED = 32805;  // the view looks at it and declines; the document takes it
constexpr UINT ID_TEST_FAILS = 32806;     // the application's handler runs out of memory

const ResourceSet& resources();

// What the objects did, in order: "view all", "doc new", "frame frame-up" ...
std::vector<std::string>& log();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)

public:
    // While set, OnNewDocument fails.
    static bool failNew;
    // What OnOpenDocument does: the framework's own (the file read through Serialize, which
    // stores nothing), succeed without a file, or fail after the contents were partly replaced.
    enum class Open { Framework, ReadsAll, FailsPartway };
    static Open open;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    void DeleteContents() override;

protected:
    afx_msg void OnAll();
    afx_msg void OnDocUp();
    afx_msg void OnDeclined();

    DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)

public:
    // A fixed size: no sizing border, no maximise box, a client area of 120 x 20 dialog units.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg void OnAll();
    afx_msg void OnDocUp();
    afx_msg void OnFrameUp();

    DECLARE_MESSAGE_MAP()
};

class CTestView : public CFormView {
    DECLARE_DYNCREATE(CTestView)

public:
    // While set, the view refuses to be created.
    static bool failCreate;

    CTestView();
    void OnInitialUpdate() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnButton();
    afx_msg void OnAll();
    afx_msg BOOL OnDeclined(UINT nID);

    DECLARE_MESSAGE_MAP()
};

// Starts like a single-document program: the recent files, the template on IDR_TEST, and
// the file the command line names, else a new document.
class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override;

    CString RecentFile(int index) const { return m_strRecentFiles[index]; }
    UINT& PreviewPages() { return m_nNumPreviewPages; }

protected:
    afx_msg void OnAll();
    afx_msg void OnDocUp();
    afx_msg void OnFrameUp();
    afx_msg void OnApp();
    afx_msg void OnFails();

    DECLARE_MESSAGE_MAP()
};

// The fixture of the framework's tests: the harness on these resources, the log empty and
// every test switch back to normal afterwards.
class FrameworkTest : public test::ProgramHarness {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace test
