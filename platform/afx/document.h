// The document: the data a program edits, with its title, the path it was loaded from or
// saved to, its modified flag and the views that show it. The framework asks it before a
// frame that shows it closes, and resets it for a new document.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/msg_map.h"

#include <vector>

class CDocTemplate;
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
    // Every view but pSender gets OnUpdate.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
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
    // Reading and writing the document's file; here they report that no file format is
    // known and fail, for a program to replace.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Destroys the frames of all views, then the contents, then (while m_bAutoDelete) the
    // document object itself.
    virtual void OnCloseDocument();

    // TRUE: the document object is deleted when it closes.
    BOOL m_bAutoDelete = TRUE;

protected:
    CDocument() = default;

    // Saves to lpszPathName and, with bReplace, records it as the document's file. Without
    // a name there is nothing to save under yet (no dialog asks for one): FALSE.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);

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
