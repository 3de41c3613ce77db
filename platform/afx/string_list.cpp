#include "platform/afx/string_list.h"

#include "platform/afx/exception.h"

#include <cstdint>
#include <limits>

IMPLEMENT_DYNAMIC(CStringList, CObject)

CStringList::CStringList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1) {}

CStringList::~CStringList() = default;

CString& CStringList::GetNext(POSITION& rPosition) {
    CNode* node = toNode(rPosition);
    rPosition = toPosition(node->pNext);
    return node->data;
}

const CString& CStringList::GetNext(POSITION& rPosition) const {
    return const_cast<CStringList*>(this)->GetNext(rPosition);
}

CString& CStringList::GetPrev(POSITION& rPosition) {
    CNode* node = toNode(rPosition);
    rPosition = toPosition(node->pPrev);
    return node->data;
}

const CString& CStringList::GetPrev(POSITION& rPosition) const {
    return const_cast<CStringList*>(this)->GetPrev(rPosition);
}

CString& CStringList::GetAt(POSITION position) { return toNode(position)->data; }

const CString& CStringList::GetAt(POSITION position) const { return toNode(position)->data; }

POSITION CStringList::AddHead(LPCSTR newElement) {
    CNode* node = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead) {
        m_pNodeHead->pPrev = node;
    } else {
        m_pNodeTail = node;
    }
    m_pNodeHead = node;
    return toPosition(node);
}

POSITION CStringList::AddTail(LPCSTR newElement) {
    CNode* node = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail) {
        m_pNodeTail->pNext = node;
    } else {
        m_pNodeHead = node;
    }
    m_pNodeTail = node;
    return toPosition(node);
}

POSITION CStringList::InsertBefore(POSITION position, LPCSTR newElement) {
    if (position == nullptr) return AddHead(newElement);
    CNode* old = toNode(position);
    CNode* node = NewNode(old->pPrev, old, newElement);
    if (old->pPrev) {
        old->pPrev->pNext = node;
    } else {
        m_pNodeHead = node;
    }
    old->pPrev = node;
    return toPosition(node);
}

POSITION CStringList::InsertAfter(POSITION position, LPCSTR newElement) {
    if (position == nullptr) return AddTail(newElement);
    CNode* old = toNode(position);
    CNode* node = NewNode(old, old->pNext, newElement);
    if (old->pNext) {
        old->pNext->pPrev = node;
    } else {
        m_pNodeTail = node;
    }
    old->pNext = node;
    return toPosition(node);
}

void CStringList::RemoveAt(POSITION position) {
    CNode* node = toNode(position);
    if (node->pPrev) {
        node->pPrev->pNext = node->pNext;
    } else {
        m_pNodeHead = node->pNext;
    }
    if (node->pNext) {
        node->pNext->pPrev = node->pPrev;
    } else {
        m_pNodeTail = node->pPrev;
    }
    FreeNode(node);
}

void CStringList::RemoveAll() {
    m_blocks.clear();
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    m_nCount = 0;
}

POSITION CStringList::FindIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* node = m_pNodeHead;
    while (nIndex-- > 0) node = node->pNext;
    return toPosition(node);
}

POSITION CStringList::Find(LPCSTR searchValue, POSITION startAfter) const {
    CNode* node = startAfter ? toNode(startAfter)->pNext : m_pNodeHead;
    for (; node != nullptr; node = node->pNext) {
        if (node->data == searchValue) return toPosition(node);
    }
    return nullptr;
}

CStringList::CNode* CStringList::NewNode(CNode* pPrev, CNode* pNext, LPCSTR text) {
    if (m_nCount == std::numeric_limits<std::int16_t>::max()) AfxThrowMemoryException();
    // The copy comes first, so that running out of memory leaves the list as it was.
    CString copy(text);
    if (m_pNodeFree == nullptr) {
        auto& block = m_blocks.emplace_back(std::make_unique<CNode[]>(m_nBlockSize));
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            block[i].pNext = m_pNodeFree;
            m_pNodeFree = &block[i];
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = pPrev;
    node->pNext = pNext;
    node->data = std::move(copy);
    ++m_nCount;
    return node;
}

void CStringList::FreeNode(CNode* node) {
    node->data.Empty();
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0) RemoveAll();
}
