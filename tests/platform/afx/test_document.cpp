// The document's file commands in the framework: the name the save dialog proposes for a
// document without a file, and the message each cause of a failed load or save brings.
#include "platform/afx/afxwin.h"
#include "tests/support/framework_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace test;
using test::MessageBoxView;

// The framework's messages, short and told apart, on top of the test program's resources.
const ResourceSet& resourcesWithMessages() {
    // Built once and kept until the program ends, since the fixture hands out its address and
    // every test shares it.
    static const ResourceSet set = [] {
        // A copy, so that the messages added here do not reach other tests that use the plain set.
        ResourceSet with = resources();
        // In four of the strings %1 marks the place of the file name. Reading and writing have
        // different texts, so a message picked for the wrong direction shows up in the comparison.
        with.strings.insert(with.strings.end(), {
                                                    {AFX_IDP_INVALID_FILENAME, "invalid name"},
                                                    {AFX_IDP_FAILED_INVALID_FORMAT, "bad format"},
                                                    {AFX_IDP_FAILED_DISK_FULL, "disk full"},
                                                    {AFX_IDP_FAILED_ACCESS_READ, "cannot read %1"},
                                                    {AFX_IDP_FAILED_ACCESS_WRITE, "cannot write %1"},
                                                    {AFX_IDP_FAILED_IO_ERROR_READ, "error reading %1"},
                                                    {AFX_IDP_FAILED_IO_ERROR_WRITE, "error writing %1"},
                                                });
        return with;
    }();
    return set;
}

// The using-declaration makes the function callable from the test whatever its access in
// CDocument, so failures can be reported without provoking each one in a real file.
class CReportingDoc : public CTestDoc {
public:
    using CDocument::ReportSaveLoadException;
};

class DocumentTest : public FrameworkTest {
protected:
    // This runs before a test body calls start, so the program finds the added messages from its
    // first string on.
    void SetUp() override {
        FrameworkTest::SetUp();
        useResources(&resourcesWithMessages());
    }
    CDocument* document() const {
        return static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(mainWindow()))->GetActiveDocument();
    }
};

// The document's title, and the name that must stand in the save dialog, extension included.
struct ProposalCase {
    const char* title;
    const char* proposed;
};

// The title is cut before the first space, #, %, ;, / or \, limited to eight characters, and given
// the template's extension. "ab cd#ef" stops at the space, which comes before the #, and gives
// ab.tst; LONGTITLE has nine characters and loses its last.
TEST_F(DocumentTest, TheSaveDialogProposesTheTitleCutToAFileName) {
    const ProposalCase cases[] = {
        {"doc", "doc.tst"},
        {"LONGTITLE", "LONGTITL.tst"},  // eight characters at most
        {"my list", "my.tst"},
        {"a#b", "a.tst"},
        {"a%b", "a.tst"},
        {"a;b", "a.tst"},
        {"a/b", "a.tst"},
        {"a\\b", "a.tst"},
        {"ab cd#ef", "ab.tst"},       // before the first of them
        {"ソフト"_sj, "ソフト.tst"_sj},  // trail bytes 0x5C are no backslashes
        {"", ".tst"},
    };
    // One program serves all the cases. That works because each dialog is cancelled, so the
    // document never gets a path, and the next SetTitle replaces the title.
    start<CTestApp>();
    for (const ProposalCase& c : cases) {
        document()->SetTitle(c.title);
        // Set before the command is sent, since the dialog is modal and SendMessage returns only
        // after it has closed.
        expectFileDialog([&c](test::FileDialogView& dialog) {
            EXPECT_EQ(dialog.name(), c.proposed) << c.title;
            // Escape leaves without saving, so no case writes a file or adds to the recent ones.
            dialog.pressKey(VK_ESCAPE);
        });
        SendMessage(mainWindow(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
    }
    EXPECT_EQ(finish(), 0);
}

// The cause is a plain int because the same struct serves the enumerations of two exception
// classes. Their numbers overlap, so a cause has a meaning only together with the table it stands
// in.
struct ReportCase {
    int cause;
    const char* loading;  // the message while loading
    const char* saving;   // and while saving
};

TEST_F(DocumentTest, EachCauseOfAFailureHasItsMessage) {
    // These two are the general prompts for opening and saving. They are expected wherever a cause
    // has no message of its own.
    const char* const kOpen = "ドキュメントのオープンに失敗しました。"_sj;
    const char* const kSave = "ドキュメントの保存に失敗しました。"_sj;
    const char* const kNotFound = "C:\\L.TST\nこのファイルは見つかりません。"_sj;
    // A missing file and a bad path give the same text in both directions, a full disk names no
    // file, and a denied access or an I/O error depends on the direction. The last three causes
    // fall back on the general prompts.
    const ReportCase fileCases[] = {
        {CFileException::fileNotFound, kNotFound, kNotFound},
        {CFileException::badPath, kNotFound, kNotFound},
        {CFileException::diskFull, "disk full", "disk full"},
        {CFileException::accessDenied, "cannot read C:\\L.TST", "cannot write C:\\L.TST"},
        {CFileException::generic, "error reading C:\\L.TST", "error writing C:\\L.TST"},
        {CFileException::badSeek, "error reading C:\\L.TST", "error writing C:\\L.TST"},
        {CFileException::hardIO, "error reading C:\\L.TST", "error writing C:\\L.TST"},
        {CFileException::tooManyOpenFiles, "error reading C:\\L.TST", "error writing C:\\L.TST"},
        {CFileException::invalidFile, "error reading C:\\L.TST", "error writing C:\\L.TST"},
        {CFileException::directoryFull, "error reading C:\\L.TST", "error writing C:\\L.TST"},
        {CFileException::sharingViolation, kOpen, kSave},
        {CFileException::lockViolation, kOpen, kSave},
        {CFileException::endOfFile, kOpen, kSave},
    };
    // Damage found by the archive is called a bad format whichever way the data went; only the
    // generic cause falls back on the general prompt.
    const ReportCase archiveCases[] = {
        {CArchiveException::endOfFile, "bad format", "bad format"},
        {CArchiveException::badIndex, "bad format", "bad format"},
        {CArchiveException::badClass, "bad format", "bad format"},
        {CArchiveException::badSchema, "bad format", "bad format"},
        {CArchiveException::generic, kOpen, kSave},
    };
    // The document stands alone, with no application started and no template or frame, so the
    // reporting has to manage without them.
    CReportingDoc doc;
    // Each call announces exactly one box and then causes it. The expected text is captured by
    // value, so the handler does not depend on the parameter of this lambda.
    auto report = [&](CException* e, BOOL bSaving, const std::string& expected) {
        expectMessageBox([expected](MessageBoxView& box) {
            EXPECT_EQ(box.text(), expected);
            EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            box.press(IDOK);
        });
        // The last argument is the prompt to use when the exception brings no better message; it
        // has to match bSaving, as the framework's callers would pass it.
        doc.ReportSaveLoadException("C:\\L.TST", e, bSaving, bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    };
    for (const ReportCase& c : fileCases) {
        // The exception lives on the stack and is reported twice, so the function under test must
        // neither delete it nor change its cause.
        CFileException e(c.cause);
        report(&e, FALSE, c.loading);
        report(&e, TRUE, c.saving);
    }
    for (const ReportCase& c : archiveCases) {
        CArchiveException e(c.cause);
        report(&e, FALSE, c.loading);
        report(&e, TRUE, c.saving);
    }
    // Neither a file nor an archive exception, so it reaches the fallback by its type and not by a
    // cause.
    CMemoryException outOfMemory;
    report(&outOfMemory, FALSE, kOpen);
    report(&outOfMemory, TRUE, kSave);
}

}  // namespace
