// The framework's string: a byte string in code page 932 whose length counts bytes. It
// may hold zero bytes (a counted string read from an archive keeps them); as an LPCSTR it
// ends at the first. Searching steps over double-byte characters as the Japanese edition
// does, so a trail byte is never taken for the character searched for.
#pragma once

#include "platform/win/win_types.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // The text up to its first zero byte; a null pointer gives an empty string.
    CString(LPCSTR psz);
    // Exactly nLength bytes, zero bytes included.
    CString(LPCSTR pch, int nLength);
    CString(char ch, int nRepeat = 1);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR psz);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty(); }
    void Empty() { m_data.clear(); }

    // The byte at nIndex; a zero byte outside the string.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCSTR() const { return m_data.c_str(); }

    CString& operator+=(const CString& s);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Byte for byte, case-sensitive.
    friend bool operator==(const CString& a, const CString& b) { return a.m_data == b.m_data; }
    friend bool operator==(const CString& a, LPCSTR b);

    // Counts and positions outside the string are clamped to it, as MFC does.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    // Byte index of the first (last) match that starts a character, or -1.
    int Find(char ch) const;
    int Find(LPCSTR pszSub) const;
    int ReverseFind(char ch) const;

    // Upper-cases the ASCII letters, leaving the trail bytes of double-byte characters alone.
    void MakeUpper();

    // A writable buffer of at least nMinBufLength bytes plus a terminating zero, holding
    // the current text; ReleaseBuffer sets the length again: to the first zero byte, or to
    // nNewLength. GetBufferSetLength makes the length nNewLength at once.
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);

private:
    explicit CString(std::string data) : m_data(std::move(data)) {}

    std::string m_data;
};
