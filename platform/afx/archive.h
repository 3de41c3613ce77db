// The framework's archive: a buffered byte stream over an open CFile, in one direction,
// that Serialize functions store to or load from. Numbers are little-endian; an int is a
// 16-bit word as on the 16-bit framework (LONG is the same host type, so 32-bit values go
// as DWORD); a CString is a counted string. Loading past the end of the file throws
// CArchiveException::endOfFile.
#pragma once

#include "platform/afx/afx_file.h"
#include "platform/afx/afx_string.h"

#include <vector>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 512);
    // A storing archive not yet closed is flushed (unless bNoFlushOnDelete), errors ignored.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // The number of bytes read: fewer than nMax only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Writes what the buffer holds to the file (storing); loading has nothing to flush.
    void Flush();
    // Flushes and lets go of the file, which stays open.
    void Close();
    // Lets go of the file without writing the buffer.
    void Abort();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short n);
    CArchive& operator<<(int n);
    CArchive& operator<<(DWORD dw);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& n);
    CArchive& operator>>(int& n);
    CArchive& operator>>(DWORD& dw);

    // Under 255 bytes: one length byte; from 255 on: FF, then the length as a word. Loading
    // takes the long form for any length. A string too long for a word cannot be stored.
    friend CArchive& operator<<(CArchive& ar, const CString& string);
    // On a file cut short, the string holds the bytes there were before the exception.
    friend CArchive& operator>>(CArchive& ar, CString& string);

private:
    void writeLittleEndian(DWORD value, int bytes);
    DWORD readLittleEndian(int bytes);
    // Reads exactly nCount bytes or throws endOfFile.
    void readExactly(void* lpBuf, UINT nCount);
    void checkDirection(bool loading) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    std::size_t m_nCur = 0;  // storing: bytes waiting; loading: next byte to hand out
    std::size_t m_nMax = 0;  // loading: bytes the buffer holds
};
