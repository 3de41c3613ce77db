#include "platform/afx/afx_string.h"

#include "platform/win/text/cp932.h"

#include <algorithm>
#include <cstring>

namespace {

std::string textOf(LPCSTR psz) { return psz ? std::string(psz) : std::string(); }

// Calls match(i) at the first byte of each character in turn until it returns true;
// the index it stopped at, or -1.
template <typename Match>
int findAtCharacterStarts(const std::string& s, Match match) {
    for (std::size_t i = 0; i < s.size();) {
        if (match(i)) return static_cast<int>(i);
        bool doubleByte = IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size();
        i += doubleByte ? 2 : 1;
    }
    return -1;
}

}  // namespace

CString::CString(LPCSTR psz) : m_data(textOf(psz)) {}

CString::CString(LPCSTR pch, int nLength) : m_data(pch && nLength > 0 ? std::string(pch, nLength) : std::string()) {}

CString::CString(char ch, int nRepeat) : m_data(static_cast<std::size_t>(std::max(nRepeat, 0)), ch) {}

CString& CString::operator=(LPCSTR psz) {
    m_data = textOf(psz);
    return *this;
}

CString& CString::operator=(char ch) {
    m_data.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const { return nIndex >= 0 && nIndex < GetLength() ? m_data[nIndex] : '\0'; }

CString& CString::operator+=(const CString& s) {
    m_data += s.m_data;
    return *this;
}

CString& CString::operator+=(LPCSTR psz) {
    if (psz) m_data += psz;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_data += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_data + b.m_data); }
CString operator+(const CString& a, LPCSTR b) { return CString(a.m_data + textOf(b)); }
CString operator+(LPCSTR a, const CString& b) { return CString(textOf(a) + b.m_data); }
CString operator+(const CString& a, char b) { return CString(a.m_data + b); }
CString operator+(char a, const CString& b) { return CString(a + b.m_data); }

bool operator==(const CString& a, LPCSTR b) { return a.m_data == textOf(b); }

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
    int first = std::clamp(nFirst, 0, GetLength());
    int count = std::clamp(nCount, 0, GetLength() - first);
    return CString(m_data.substr(first, count));
}

CString CString::Right(int nCount) const {
    int count = std::clamp(nCount, 0, GetLength());
    return CString(m_data.substr(m_data.size() - count));
}

int CString::Find(char ch) const {
    return findAtCharacterStarts(m_data, [&](std::size_t i) { return m_data[i] == ch; });
}

int CString::Find(LPCSTR pszSub) const {
    std::string sub = textOf(pszSub);
    if (sub.empty()) return 0;
    return findAtCharacterStarts(m_data, [&](std::size_t i) { return m_data.compare(i, sub.size(), sub) == 0; });
}

int CString::ReverseFind(char ch) const {
    int last = -1;
    findAtCharacterStarts(m_data, [&](std::size_t i) {
        if (m_data[i] == ch) last = static_cast<int>(i);
        return false;
    });
    return last;
}

void CString::MakeUpper() { AnsiUpper(m_data.data()); }

LPSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) m_data.resize(nMinBufLength);
    return m_data.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    std::size_t length = nNewLength < 0 ? strnlen(m_data.data(), m_data.size())
                                        : std::min<std::size_t>(nNewLength, m_data.size());
    m_data.resize(length);
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
    m_data.resize(std::max(nNewLength, 0));
    return m_data.data();
}
