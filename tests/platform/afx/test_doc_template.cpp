// Document templates and documents: the document strings split at line feeds, the title of
// a new document, which template suits a file, and opening into the one document of a
// single-document program (a success, a file already open, a file that was never read, one
// that was read in part, and a first document that cannot be opened).
#include "platform/afx/afxwin.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace {

using namespace test;
using test::MessageBoxView;

class DocTemplateTest : public FrameworkTest {
protected:

    // FromHandlePermanent gives only an object that is attached to the window already and makes no
    // temporary wrapper, which the cast to CFrameWnd would misread. Call this only while a main
    // window exists.
    CDocument* document() const {
        return static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(mainWindow()))->GetActiveDocument();
    }
    std::string title() const { return test::windowText(mainWindow()); }
    // Looks for the whole entry, not a part of it, anywhere since the log was last cleared. It
    // says nothing about order or number; tests that care about those compare the entire log.
    static bool logged(const std::string& entry) {
        return std::find(log().begin(), log().end(), entry) != log().end();
    }
};

// The caller owns the result. The tests hold it in a unique_ptr and register it with no
// application, so that the template can be tried without starting a program.
CSingleDocTemplate* newTemplate(UINT nIDResource = IDR_TEST) {
    return new CSingleDocTemplate(nIDResource, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                  RUNTIME_CLASS(CTestView));
}

// The index asked for, whether it must be found, and the text the field must hold afterwards,
// which counts for a failed lookup too.
struct DocStringCase {
    CDocTemplate::DocStringIndex index;
    BOOL found;
    const char* text;
};

TEST_F(DocTemplateTest, TheDocumentStringIsSplitAtLineFeeds) {
    const DocStringCase cases[] = {
        {CDocTemplate::windowTitle, TRUE, "Title"},
        {CDocTemplate::docName, TRUE, "doc"},
        {CDocTemplate::fileNewName, TRUE, "Test Document"},
        {CDocTemplate::filterName, TRUE, "Test lists (*.tst)"},
        {CDocTemplate::filterExt, TRUE, ".tst"},
        {CDocTemplate::regFileTypeId, FALSE, ""},
    };
    std::unique_ptr<CSingleDocTemplate> pTemplate(newTemplate());
    for (const DocStringCase& c : cases) {
        // The field starts with other text so that the failing row proves something: GetDocString
        // has to empty the string when it returns FALSE, not leave the caller's old contents in
        // place.
        CString field = "left over";
        EXPECT_EQ(pTemplate->GetDocString(field, c.index), c.found) << c.index;
        EXPECT_EQ(std::string(field), c.text) << c.index;
    }
}

TEST_F(DocTemplateTest, WithoutADocumentNameANewDocumentIsUntitled) {
    // No document string is expected under the id 999, so every field of the template is missing
    // and the title has to come from the fallback.
    std::unique_ptr<CSingleDocTemplate> pTemplate(newTemplate(999));
    CString field = "left over";
    EXPECT_FALSE(pTemplate->GetDocString(field, CDocTemplate::docName));
    EXPECT_TRUE(field.IsEmpty());
    CDocument* pDoc = pTemplate->CreateNewDocument();
    pTemplate->SetDefaultTitle(pDoc);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "Untitled");
    EXPECT_EQ(pDoc->GetDocTemplate(), pTemplate.get());
    // The document has to go while its template is still alive, because its destructor takes it
    // off the template's list. The unique_ptr destroys the template only at the end of the test.
    delete pDoc;
    EXPECT_EQ(pTemplate->FindOpenDocument(""), nullptr) << "the document left its template";
}

struct MatchCase {
    const char* path;
    CDocTemplate::Confidence confidence;
};

// Only the extension of the last path component counts, in either case of letters. In
// C:\LISTS.TST\OTHER the ".TST" belongs to the folder and the file has no extension, so the file
// is foreign to the template.
TEST_F(DocTemplateTest, AFileSuitsTheTemplateByItsExtensionOrIsAlreadyOpen) {
    std::unique_ptr<CSingleDocTemplate> pTemplate(newTemplate());
    CDocument* pDoc = pTemplate->CreateNewDocument();
    // FALSE keeps the path out of the recent file list; no application is started in this test.
    pDoc->SetPathName("C:\\LISTS\\OPEN.TST", FALSE);
    const MatchCase cases[] = {
        {"C:\\LISTS\\OPEN.TST", CDocTemplate::yesAlreadyOpen},
        {"c:\\lists\\open.tst", CDocTemplate::yesAttemptNative},  // the open path is compared exactly
        {"C:\\LISTS\\OTHER.TST", CDocTemplate::yesAttemptNative},
        {"C:\\LISTS\\OTHER.Tst", CDocTemplate::yesAttemptNative},
        {"C:\\LISTS\\OTHER.TXT", CDocTemplate::yesAttemptForeign},
        {"C:\\LISTS.TST\\OTHER", CDocTemplate::yesAttemptForeign},
    };
    for (const MatchCase& c : cases) {
        // Set to null again for each case, so a document found by the first row cannot stay behind
        // and pass for a match in a later one.
        CDocument* pMatch = nullptr;
        EXPECT_EQ(pTemplate->MatchDocType(c.path, pMatch), c.confidence) << c.path;
        EXPECT_EQ(pMatch, c.confidence == CDocTemplate::yesAlreadyOpen ? pDoc : nullptr) << c.path;
    }
    delete pDoc;
}

TEST_F(DocTemplateTest, OpeningLoadsIntoTheSameDocumentAndFrameUnderTheFullUpperCasePath) {
    start<CTestApp>();
    HWND frame = mainWindow();
    CDocument* pDoc = document();
    // The setting is static because the framework creates the document itself, through its runtime
    // class. It must be in place before the file is opened.
    CTestDoc::open = CTestDoc::Open::ReadsAll;
    log().clear();
    // The path is made full before it is used: "lists\.." cancels out, which leaves
    // c:\lists\first.tst, and upper case then gives the C:\LISTS\FIRST.TST that the document logs.
    EXPECT_EQ(app()->OpenDocumentFile("c:\\lists\\..\\lists\\first.tst"), pDoc);
    // The views start again on the loaded document.
    EXPECT_EQ(log(), (std::vector<std::string>{"doc open C:\\LISTS\\FIRST.TST", "doc delete contents",
                                               "view initial update"}));
    EXPECT_EQ(std::string(pDoc->GetPathName()), "C:\\LISTS\\FIRST.TST");
    EXPECT_EQ(title(), "Title - FIRST.TST");
    // Loading fills the document but must not count as an edit, or closing it would ask to save a
    // file nobody changed.
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(mainWindow(), frame);

    // A relative name is taken from the current drive and directory.
    EXPECT_EQ(app()->OpenDocumentFile("second.tst"), pDoc);
    EXPECT_EQ(std::string(pDoc->GetPathName()), "C:\\SECOND.TST");
    // The newest file comes first, so opening the second one moves the first from place 0 to place
    // 1.
    EXPECT_EQ(std::string(static_cast<CTestApp*>(app())->RecentFile(0)), "C:\\SECOND.TST");
    EXPECT_EQ(std::string(static_cast<CTestApp*>(app())->RecentFile(1)), "C:\\LISTS\\FIRST.TST");
    EXPECT_EQ(finish(), 0);
}

TEST_F(DocTemplateTest, AFileAlreadyOpenIsNotReadAgainAndItsFrameIsRestored) {
    CTestDoc::open = CTestDoc::Open::ReadsAll;
    start<CTestApp>("C:\\LISTS\\FIRST.TST");
    // Minimised first, so that the IsIconic check below can tell a frame that was restored from
    // one that was left alone.
    ShowWindow(mainWindow(), SW_MINIMIZE);
    log().clear();
    // The lower-case name still finds the open document, because the application turns it into the
    // full upper-case path before it asks the template, whose own comparison is exact.
    EXPECT_EQ(app()->OpenDocumentFile("c:\\lists\\first.tst"), document());
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(IsIconic(mainWindow()));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DocTemplateTest, AFileThatWasNeverReadLeavesTheDocumentAsItWas) {
    start<CTestApp>();
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "C:\\LISTS\\BROKEN.TST\nこのファイルは見つかりません。"_sj);
        EXPECT_EQ(box.caption(), "テスト アプリ"_sj);
        EXPECT_EQ(box.type(), MB_OK | MB_ICONEXCLAMATION);
        box.press(IDOK);
    });
    // The start has already logged a "doc new". Without clearing, the check that no new document
    // was made would fail on that old entry.
    log().clear();
    EXPECT_EQ(app()->OpenDocumentFile("C:\\LISTS\\BROKEN.TST"), nullptr);
    EXPECT_FALSE(logged("doc new"));
    EXPECT_EQ(title(), "Title - doc");
    EXPECT_TRUE(document()->GetPathName().IsEmpty());
    EXPECT_EQ(finish(), 0);
}

// MFC tells the two failures apart by the modified flag: a document still unmodified after the
// failed load was not touched and is kept, one that changed holds half a file and is started
// afresh. Title, path and flag must then be those of a new document.
TEST_F(DocTemplateTest, AFileReadInPartResetsTheDocumentToANewOne) {
    CTestDoc::open = CTestDoc::Open::ReadsAll;
    start<CTestApp>("C:\\LISTS\\FIRST.TST");
    // Switched only after the start, which needs FIRST.TST to load completely so that there is an
    // open document to be reset.
    CTestDoc::open = CTestDoc::Open::FailsPartway;
    log().clear();
    EXPECT_EQ(app()->OpenDocumentFile("C:\\LISTS\\BROKEN.TST"), nullptr);
    EXPECT_TRUE(logged("doc new"));
    EXPECT_EQ(title(), "Title - doc");
    EXPECT_TRUE(document()->GetPathName().IsEmpty());
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(finish(), 0);
}

TEST_F(DocTemplateTest, AFirstDocumentThatCannotBeOpenedGoesWithItsFrame) {
    // Set before start, because the file on the command line is opened while the program is still
    // initialising and the box comes up inside that call.
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "C:\\MISSING.TST\nこのファイルは見つかりません。"_sj);
        EXPECT_EQ(box.owner(), nullptr) << "there is no main window yet";
        box.press(IDOK);
    });
    start<CTestApp>("C:\\MISSING.TST");
    // Initialisation still counts as a success although no window is left, so a caller must not
    // take a true result to mean that there is a main window.
    EXPECT_TRUE(initResult());
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(logged("doc delete contents")) << "the document was closed";
    EXPECT_EQ(finish(), 0);
}

TEST_F(DocTemplateTest, SetPathNameTitlesTheDocumentWithTheFileNameInUpperCase) {
    start<CTestApp>();
    // In Shift-JIS the second byte of ソ is 0x5C, the code of the backslash. Cutting the file name
    // out byte by byte would break inside that character, so the search has to step over whole
    // characters.
    document()->SetPathName("C:\\ソフト\\list.tst"_sj);
    EXPECT_EQ(std::string(document()->GetTitle()), "LIST.TST");
    // Only the title is put in upper case. The path is kept as it was given, and the recent file
    // list gets it in the same form.
    EXPECT_EQ(std::string(document()->GetPathName()), "C:\\ソフト\\list.tst"_sj);
    EXPECT_EQ(std::string(static_cast<CTestApp*>(app())->RecentFile(0)), "C:\\ソフト\\list.tst"_sj);
    EXPECT_EQ(title(), "Title - LIST.TST");
    EXPECT_EQ(finish(), 0);
}

}  // namespace
