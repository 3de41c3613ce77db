#include "platform/afx/document.h"

#include "platform/afx/afx_msgbox.h"
#include "platform/afx/archive.h"
#include "platform/afx/doc_template.h"
#include "platform/afx/safe_save.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/win/commdlg/file_dialog.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/message_box.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

// The archive's causes that mean the file is not in the document's format.
constexpr int kFormatCauses[] = {CArchiveException::endOfFile, CArchiveException::badIndex,
                                 CArchiveException::badClass, CArchiveException::badSchema};

// The file causes that have a message of their own, for loading and for saving.
struct FileFailure {
    int cause;
    UINT nIDPLoad;
    UINT nIDPSave;
};

constexpr FileFailure kFileFailures[] = {
    {CFileException::fileNotFound, AFX_IDP_FAILED_INVALID_PATH, AFX_IDP_FAILED_INVALID_PATH},
    {CFileException::badPath, AFX_IDP_FAILED_INVALID_PATH, AFX_IDP_FAILED_INVALID_PATH},
    {CFileException::diskFull, AFX_IDP_FAILED_DISK_FULL, AFX_IDP_FAILED_DISK_FULL},
    {CFileException::accessDenied, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {CFileException::generic, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
    {CFileException::badSeek, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
    {CFileException::hardIO, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
    {CFileException::tooManyOpenFiles, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
    {CFileException::invalidFile, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
    {CFileException::directoryFull, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
};

// A list file goes to and from the disk in blocks of this size rather than the archive's
// 512 bytes: the largest list is over 3 MB, and each block is one call into the kernel.
constexpr int kFileBlock = 64 * 1024;

// The name the save dialog proposes for a document without a file: its title cut to the
// eight characters of a DOS name, and before the first character no file name should hold.
CString proposedFileName(const CString& strTitle) {
    CString name = strTitle.Left(8);
    for (char chBad : {' ', '#', '%', ';', '/', '\\'}) {
        if (int iBad = name.Find(chBad); iBad >= 0) name = name.Left(iBad);
    }
    return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument() {
    for (CView* pView : m_viewList) pView->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    char szTitle[_MAX_FNAME];
    if (::GetFileTitle(lpszPathName, szTitle, sizeof szTitle) == 0) SetTitle(::AnsiUpper(szTitle));
    CWinApp* pApp = AfxGetApp();
    if (bAddToMRU && pApp != nullptr) pApp->AddToRecentFileList(lpszPathName);
}

void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    std::erase(m_viewList, pView);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    if (m_bAutoDelete && m_viewList.empty()) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    std::vector<CFrameWnd*> frames;
    for (CView* pView : m_viewList) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr && std::find(frames.begin(), frames.end(), pFrame) == frames.end()) {
            frames.push_back(pFrame);
        }
    }
    for (CFrameWnd* pFrame : frames) pFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName;
    if (name.IsEmpty()) name = m_strTitle;
    if (name.IsEmpty()) AfxLoadString(AFX_IDS_UNTITLED, name);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strPathName));
    default:
        return TRUE;
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    CFile file;
    CFileException fe;
    BOOL bOpened = file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    AfxReportKeptOldBytes();
    if (!bOpened) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Modified while it loads, so that a failure part-way shows in the flag.
    SetModifiedFlag(TRUE);
    CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete, kFileBlock);
    try {
        Serialize(loadArchive);
        loadArchive.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
    CSafeSaveFile file;
    CFileException fe;
    BOOL bOpened = file.Open(lpszPathName, &fe);
    AfxReportKeptOldBytes();
    if (!bOpened) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete, kFileBlock);
    try {
        Serialize(saveArchive);
        saveArchive.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    UINT nIDP = nIDPDefault;
    if (auto* pArchiveException = dynamic_cast<CArchiveException*>(e)) {
        if (std::find(std::begin(kFormatCauses), std::end(kFormatCauses), pArchiveException->m_cause) !=
            std::end(kFormatCauses)) {
            nIDP = AFX_IDP_FAILED_INVALID_FORMAT;
        }
    } else if (auto* pFileException = dynamic_cast<CFileException*>(e)) {
        for (const FileFailure& failure : kFileFailures) {
            if (failure.cause == pFileException->m_cause) nIDP = bSaving ? failure.nIDPSave : failure.nIDPLoad;
        }
    }
    CString prompt;
    AfxFormatString1(prompt, nIDP, lpszPathName);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDP);
}

void CDocument::OnCloseDocument() {
    // Not deleted while its frames go, even though each takes a view with it.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) {
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd != nullptr) {
            pView->DestroyWindow();
        } else {
            RemoveView(pView);
        }
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = proposedFileName(m_strTitle);
            CString strExt;
            if (pTemplate != nullptr && pTemplate->GetDocString(strExt, CDocTemplate::filterExt)) newName += strExt;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr ||
            !pApp->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate)) {
            return FALSE;
        }
    }
    // A failed save has left no partly written file behind, whatever the name's origin.
    if (!OnSaveDocument(newName)) return FALSE;
    if (bReplace) SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileSave() {
    CFileStatus status;
    if (m_strPathName.IsEmpty() || !CFile::GetStatus(m_strPathName, status) ||
        (status.m_attribute & CFile::readOnly) != 0) {
        DoSave(nullptr);
    } else {
        DoSave(m_strPathName);
    }
}

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
