/*
 * A small document-view program whose handlers write a line each to one shared log, so that a test
 * can read which objects a command reached and in what order. The resources tie menu items and
 * keys to command ids, and the message maps of view, document, frame and application each take a
 * different share of them. InitInstance joins the classes in one document template and opens or
 * creates a document. Static switches on the document and view make chosen steps fail, and
 * FrameworkTest resets these and the log around each test.
 */
#include "tests/support/framework_app.h"

#include "platform/afx/exception.h"
#include "platform/win/user/accel.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/menu.h"

namespace test {
namespace {

// A form view's template must be a child and not visible by its own style, as the framework shows
// it when the view is ready. The size is in dialog units; CTestFrame::PreCreateWindow allows
// slightly more, 120 by 20.
const DialogTemplate kForm{WS_CHILD | DS_SETFONT, 0, 0, 117, 18, "", 10, "System",
                           {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 75, 3, 33, 14, IDC_TEST_BUTTON,
                             "BUTTON", "NEXT"},
                            {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 9, 6, 65, 8, 147, "STATIC", "CLICK HERE FOR"}}};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                             20,
                             20,
                             160,
                             60,
                             "テスト ダイアログ"_sj,
                             10,
                             "System",
                             {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 140, 12,
                               IDC_TEST_EDIT, "EDIT", ""},
                              {WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 30, 35, 40, 14, IDOK,
                               "BUTTON", "OK"},
                              {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 35, 40, 14, IDCANCEL, "BUTTON",
                               "キャンセル"_sj}}};

// The combo box's height of 60 includes its dropped-down list; the closed box is only as high as
// its font needs.
const DialogTemplate kLists{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                            20,
                            20,
                            160,
                            100,
                            "リスト"_sj,
                            10,
                            "System",
                            {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL, 10,
                              10, 60, 60, IDC_TEST_LIST, "LISTBOX", ""},
                             {WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 10, 70, 60,
                              IDC_TEST_COMBO, "COMBOBOX", ""},
                             {WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 80, 30, 70, 12,
                              IDC_TEST_EDIT, "EDIT", ""},
                             {WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 60, 80, 40, 14, IDOK,
                              "BUTTON", "OK"}}};

void note(const std::string& entry) { log().push_back(entry); }

}  // namespace

const ResourceSet& resources() {
    // Built on the first call and kept for the whole run, with pointers to the static templates
    // above. IDR_TEST names the strings, menu, accelerators and icon alike, because the document
    // template looks them up by one id. In the menu, items after an MF_POPUP entry belong to it
    // until one with MF_END, and MF_END on the popup itself closes the menu bar. The lines of the
    // IDR_TEST string are read by position, so their order matters.
    static const ResourceSet set{
        .strings = {{IDR_TEST, "Title\ndoc\nTest Document\nTest lists (*.tst)\n.tst"},
                    {AFX_IDS_APP_TITLE, "テスト アプリ"_sj},
                    {AFX_IDS_UNTITLED, "Untitled"},
                    {AFX_IDP_FAILED_TO_OPEN_DOC, "ドキュメントのオープンに失敗しました。"_sj},
                    {AFX_IDP_FAILED_TO_SAVE_DOC, "ドキュメントの保存に失敗しました。"_sj},
                    {AFX_IDP_ASK_TO_SAVE, "%1 への変更を保存しますか?"_sj},
                    {AFX_IDP_FAILED_TO_CREATE_DOC, "空のドキュメント生成に失敗しました。"_sj},
                    {AFX_IDP_FAILED_INVALID_PATH, "%1\nこのファイルは見つかりません。"_sj},
                    {AFX_IDP_INTERNAL_FAILURE, "アプリケーション内部エラー。"_sj},
                    {AFX_IDP_COMMAND_FAILURE, "コマンドは失敗しました。"_sj}},
        .menus = {{IDR_TEST,
                   {{MF_POPUP, 0, "&File"},
                    {0, ID_FILE_NEW, "&New"},
                    {0, 0, ""},
                    {MF_END, ID_APP_EXIT, "E&xit"},
                    {MF_POPUP | MF_END, 0, "&Test"},
                    {0, ID_TEST_ALL, "&All"},
                    {0, ID_TEST_DOC_UP, "&Document"},
                    {0, ID_TEST_FRAME_UP, "&Frame"},
                    {0, ID_TEST_APP, "A&pplication"},
                    {0, ID_TEST_NONE, "&Nobody"},
                    {0, ID_TEST_DECLINED, "De&clined"},
                    {MF_END, ID_TEST_FAILS, "Fai&ls"}}}},
        .accelerators = {{IDR_TEST,
                          {{FVIRTKEY | FNOINVERT | FCONTROL, 'N', ID_FILE_NEW},
                           {FVIRTKEY | FNOINVERT | FCONTROL, 'A', ID_TEST_ALL},
                           {FVIRTKEY | FNOINVERT | FCONTROL, 'Q', ID_TEST_NONE},
                           {FVIRTKEY | FNOINVERT, VK_F6, ID_NEXT_PANE},
                           {FVIRTKEY | FNOINVERT | FCONTROL | ACCEL_END, 'C', ID_EDIT_COPY}}}},
        .dialogs = {{IDD_TEST_FORM, &kForm}, {IDD_TEST_DIALOG, &kDialog}, {IDD_TEST_LISTS, &kLists}},
        .icons = {{IDR_TEST, {4, 4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {"0123", "1230", "2301", "3012"}}}},
        .version = {},
    };
    return set;
}

// Handed out by reference, so that the handlers, SetUp and the tests all work on the same entries.
std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

// ID_TEST_DECLINED gets here after the view's handler has returned FALSE, so the log then holds
// "view declined" before "doc declined".
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_TEST_ALL, OnAll)
    ON_COMMAND(ID_TEST_DOC_UP, OnDocUp)
    ON_COMMAND(ID_TEST_DECLINED, OnDeclined)
END_MESSAGE_MAP()

bool CTestDoc::failNew = false;
CTestDoc::Open CTestDoc::open = CTestDoc::Open::Framework;

// With failNew set, the base class isn't called at all, so the refusal comes before any of its
// work.
BOOL CTestDoc::OnNewDocument() {
    note("doc new");
    if (failNew) return FALSE;
    return CDocument::OnNewDocument();
}

BOOL CTestDoc::OnOpenDocument(LPCSTR lpszPathName) {
    note(std::string("doc open ") + lpszPathName);
    // ReadsAll reports success without touching the file. FailsPartway leaves what a broken load
    // leaves, a document already emptied and marked as changed, to show how the framework deals
    // with it.
    switch (open) {
    case Open::ReadsAll:
        DeleteContents();
        return TRUE;
    case Open::FailsPartway:
        DeleteContents();
        SetModifiedFlag(TRUE);
        return FALSE;
    default:
        return CDocument::OnOpenDocument(lpszPathName);
    }
}

// Only logs, as the document holds no data of its own; the entry shows when the framework empties
// it.
void CTestDoc::DeleteContents() { note("doc delete contents"); }
void CTestDoc::OnAll() { note("doc all"); }
void CTestDoc::OnDocUp() { note("doc doc-up"); }
void CTestDoc::OnDeclined() { note("doc declined"); }

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_TEST_ALL, OnAll)
    ON_COMMAND(ID_TEST_DOC_UP, OnDocUp)
    ON_COMMAND(ID_TEST_FRAME_UP, OnFrameUp)
END_MESSAGE_MAP()

BOOL CTestFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The base class fills in its defaults first, so that the style and size set below are the
    // ones that last.
    CFrameWnd::PreCreateWindow(cs);
    cs.style &= ~static_cast<LONG>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    DWORD units = static_cast<DWORD>(GetDialogBaseUnits());
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With base units of 8 by 16 the inner area is 8 * 120 / 4 = 240 by 16 * 20 / 8 =
    // 40 pixels; borders, caption and menu come on top.
    cs.cx = 2 * GetSystemMetrics(SM_CXBORDER) + LOWORD(units) * 120 / 4;
    cs.cy = 2 * GetSystemMetrics(SM_CYBORDER) + HIWORD(units) * 20 / 8 + GetSystemMetrics(SM_CYCAPTION) +
            GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

void CTestFrame::OnAll() { note("frame all"); }
void CTestFrame::OnDocUp() { note("frame doc-up"); }
void CTestFrame::OnFrameUp() { note("frame frame-up"); }

IMPLEMENT_DYNCREATE(CTestView, CFormView)

BEGIN_MESSAGE_MAP(CTestView, CFormView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_TEST_BUTTON, OnButton)
    ON_COMMAND(ID_TEST_ALL, OnAll)
    ON_COMMAND_EX(ID_TEST_DECLINED, OnDeclined)
END_MESSAGE_MAP()

bool CTestView::failCreate = false;

CTestView::CTestView() : CFormView(IDD_TEST_FORM) {}

void CTestView::OnInitialUpdate() {
    note("view initial update");
    CFormView::OnInitialUpdate();
}

int CTestView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    note("view create");
    // failCreate is tested first, so the base class doesn't run when it is set. Returning -1 from
    // WM_CREATE makes the creation of the window fail.
    if (failCreate || CFormView::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CTestView::OnTimer(UINT nIDEvent) {
    note("view timer " + std::to_string(nIDEvent));
    CFormView::OnTimer(nIDEvent);
}

void CTestView::OnButton() { note("view button"); }
void CTestView::OnAll() { note("view all"); }

BOOL CTestView::OnDeclined(UINT) {
    note("view declined");
    // FALSE from an ON_COMMAND_EX handler means not handled, so the command goes on along its
    // route.
    return FALSE;
}

// In the framework's usual order of view, document, frame and application, this map comes last:
// ID_TEST_DOC_UP gets here only if document and frame pass it on. ID_TEST_NONE is in none of these
// maps.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_TEST_ALL, OnAll)
    ON_COMMAND(ID_TEST_DOC_UP, OnDocUp)
    ON_COMMAND(ID_TEST_FRAME_UP, OnFrameUp)
    ON_COMMAND(ID_TEST_APP, OnApp)
    ON_COMMAND(ID_TEST_FAILS, OnFails)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance() {
    LoadStdProfileSettings();
    // The application owns the template from here on and deletes it. The template creates its
    // objects from the runtime classes, which is why all three are declared with DYNCREATE.
    AddDocTemplate(new CSingleDocTemplate(IDR_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                          RUNTIME_CLASS(CTestView)));
    // The whole command line is taken as one path, with no parsing of switches.
    if (m_lpCmdLine[0] != '\0') {
        OpenDocumentFile(m_lpCmdLine);
    } else {
        OnFileNew();
    }
    return TRUE;
}

void CTestApp::OnAll() { note("app all"); }
void CTestApp::OnDocUp() { note("app doc-up"); }
void CTestApp::OnFrameUp() { note("app frame-up"); }
void CTestApp::OnApp() { note("app app"); }

void CTestApp::OnFails() {
    // Logged before the throw, so a test can tell that the handler ran even though it never
    // returns normally.
    note("app fails");
    AfxThrowMemoryException();
}

void FrameworkTest::SetUp() {
    ProgramHarness::SetUp();
    useResources(&resources());
    log().clear();
}

void FrameworkTest::TearDown() {
    // These switches are static and would outlive the test that set them, so they go back to their
    // defaults here.
    CTestDoc::failNew = false;
    CTestDoc::open = CTestDoc::Open::Framework;
    CTestView::failCreate = false;
    ProgramHarness::TearDown();
}

}  // namespace test
