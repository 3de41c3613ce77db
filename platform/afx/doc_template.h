// Document templates: the classes of a document, its frame and its view, and the resource id
// whose string holds the document strings; CSingleDocTemplate keeps one document for the
// whole run and creates (or reuses) the main frame for it.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/msg_map.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    // The fields of the document string, which are separated by line feeds.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // How well a file suits the template, worst first.
    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };

    ~CDocTemplate() override = default;

    // FALSE when the string has no such field.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    // The open document whose path name is exactly lpszPathName, if any.
    virtual CDocument* FindOpenDocument(LPCSTR lpszPathName) const = 0;
    // yesAlreadyOpen (with the document) for a path already open; yesAttemptNative when the
    // extension is the template's (letters in any case); yesAttemptForeign otherwise.
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);

    // Opens lpszPathName, or makes a new document when it is null; nullptr on failure, which
    // has been reported to the user.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // The title of a new document: the document name field, else the generic "untitled".
    virtual void SetDefaultTitle(CDocument* pDocument);

    CDocument* CreateNewDocument();
    // A frame made from the template's resource id, with a new view on pDoc; nullptr on failure.
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    // A document still open stays (as the process ends with it) but forgets its template.
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* FindOpenDocument(LPCSTR lpszPathName) const override;

    // The first call creates the document, the frame (the main window) and the view; later
    // calls load into the same document, after it agreed to give up its contents. A file
    // that fails to load leaves the document as it was when nothing was read, resets it to a
    // new document when it was partly read, and when the document had only just been
    // created, destroys it with its frame.
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};
