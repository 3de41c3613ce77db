// The framework's list of strings: doubly linked, its nodes allocated in blocks of a
// chosen size and reused once freed, its count a 16-bit number as on the 16-bit framework.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

// A place in a list: opaque to its users, null for "no position".
struct __POSITION {};
using POSITION = __POSITION*;

class CStringList : public CObject {
    DECLARE_DYNAMIC(CStringList)

public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;

    // Never more than 32767: adding to a full list throws CMemoryException, as the 16-bit
    // framework ran out of room there.
    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    POSITION GetHeadPosition() const { return toPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return toPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves to the next (previous) one, null past the end.
    CString& GetNext(POSITION& rPosition);
    const CString& GetNext(POSITION& rPosition) const;
    CString& GetPrev(POSITION& rPosition);
    const CString& GetPrev(POSITION& rPosition) const;
    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;

    // Each adds a copy of the text up to its first zero byte and returns its position.
    POSITION AddHead(LPCSTR newElement);
    POSITION AddTail(LPCSTR newElement);
    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, LPCSTR newElement);
    POSITION InsertAfter(POSITION position, LPCSTR newElement);

    void RemoveAt(POSITION position);
    // Empties the list and gives back the memory of its nodes.
    void RemoveAll();

    // The position of element nIndex; null for an index outside the list.
    POSITION FindIndex(int nIndex) const;
    // The first element equal to searchValue (case-sensitive) after startAfter, or the
    // first from the head; null when there is none.
    POSITION Find(LPCSTR searchValue, POSITION startAfter = nullptr) const;

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CString data;
    };

    static POSITION toPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }
    static CNode* toNode(POSITION position) { return reinterpret_cast<CNode*>(position); }

    CNode* NewNode(CNode* pPrev, CNode* pNext, LPCSTR text);
    void FreeNode(CNode* node);

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    CNode* m_pNodeFree = nullptr;                    // freed nodes, chained through pNext
    std::vector<std::unique_ptr<CNode[]>> m_blocks;  // every node lives in one of these
    int m_nCount = 0;
    int m_nBlockSize;
};
