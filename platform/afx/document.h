// The document: the data a program edits, with its title, the path it was loaded from or
// saved to, its modified flag and the views that show it. The framework asks it before a
// frame that shows it closes, and resets it for a new document.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/msg_map.h"

#include <vector>

class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Also rebuilds the titles of the frames that show the document.
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Records the file: the path as given, the title as the file's name in upper case, and
    // (with bAddToMRU) the head of the application's recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void AddView(CView* pView);
    // The document closes when its last view goes (while m_bAutoDelete).
    void RemoveView(CView* pView);
    // The frames showing the document rebuild their titles.
    void UpdateFrameCounts();

    // Commands go to the document's own map, then to its template.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Before a frame of the document closes: FALSE keeps it open.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks whether to save a modified document (Yes, No, Cancel); never asks otherwise.
    // FALSE when the user cancelled or the save failed.
    virtual BOOL SaveModified();

    // Empties the document's data; the framework calls it before new contents come in.
    virtual void DeleteContents();
    // A new, empty document: the contents deleted, no path name, not modified.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize. A file that cannot be opened leaves the document
    // as it was; a failure while reading leaves it modified, its contents partly replaced.
    // Either failure has been reported.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Writes the file through Serialize, replacing it only once all of it is on the disk:
    // after a failure (reported) the old file keeps every byte and no partial file is left.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Destroys the frames of all views, then the contents, then (while m_bAutoDelete) the
    // document object itself.
    virtual void OnCloseDocument();

    // TRUE: the document object is deleted when it closes.
    BOOL m_bAutoDelete = TRUE;

protected:
    CDocument() = default;

    // Saves to lpszPathName, or, when it is null, to a name the user picks in the save
    // dialog, which proposes the path name or a name made from the title. With bReplace the
    // saved file becomes the document's path name.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // The framework's message for a failed load or save of lpszPathName, chosen by the
    // exception's cause (nIDPDefault when no cause has a message of its own).
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    // Saves to the path name; a document without one, or whose file has gone or become
    // read-only, is saved as a name the user picks.
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;

private:
    void OnChangedViewList();

    std::vector<CView*> m_viewList;

    friend class CDocTemplate;
    friend class CSingleDocTemplate;

    DECLARE_MESSAGE_MAP()
};
