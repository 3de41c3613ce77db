#include "platform/afx/archive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<std::size_t>(std::max(nBufSize, 1))) {}

CArchive::~CArchive() {
    if (m_pFile == nullptr || IsLoading() || (m_nMode & bNoFlushOnDelete)) return;
    try {
        Flush();
    } catch (CException* e) {
        e->Delete();
    }
}

void CArchive::checkDirection(bool loading) const {
    if (loading && !IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly);
    if (!loading && IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly);
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    checkDirection(true);
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nCur == m_nMax) {
            UINT left = nMax - done;
            // A request as large as the buffer goes straight to the file.
            if (left >= m_buffer.size()) return done + m_pFile->Read(out + done, left);
            m_nCur = 0;
            m_nMax = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (m_nMax == 0) break;
        }
        std::size_t n = std::min<std::size_t>(nMax - done, m_nMax - m_nCur);
        std::memcpy(out + done, m_buffer.data() + m_nCur, n);
        m_nCur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    checkDirection(false);
    const auto* in = static_cast<const BYTE*>(lpBuf);
    if (m_nCur + nMax > m_buffer.size()) {
        Flush();
        if (nMax >= m_buffer.size()) {
            m_pFile->Write(in, nMax);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_nCur, in, nMax);
    m_nCur += nMax;
}

void CArchive::Flush() {
    if (IsLoading() || m_nCur == 0) return;
    // The buffer is emptied first, so that a failed write is not written again on close.
    std::size_t n = m_nCur;
    m_nCur = 0;
    m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
}

void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_nCur = m_nMax = 0;
    m_pFile = nullptr;
}

void CArchive::readExactly(void* lpBuf, UINT nCount) {
    if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::writeLittleEndian(DWORD value, int bytes) {
    BYTE out[4];
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
    Write(out, static_cast<UINT>(bytes));
}

DWORD CArchive::readLittleEndian(int bytes) {
    BYTE in[4];
    readExactly(in, static_cast<UINT>(bytes));
    DWORD value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<DWORD>(in[i]) << (8 * i);
    return value;
}

CArchive& CArchive::operator<<(BYTE by) {
    writeLittleEndian(by, 1);
    return *this;
}
CArchive& CArchive::operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
CArchive& CArchive::operator<<(WORD w) {
    writeLittleEndian(w, 2);
    return *this;
}
CArchive& CArchive::operator<<(short n) { return *this << static_cast<WORD>(n); }
CArchive& CArchive::operator<<(int n) { return *this << static_cast<WORD>(n); }
CArchive& CArchive::operator<<(DWORD dw) {
    writeLittleEndian(dw, 4);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by) {
    by = static_cast<BYTE>(readLittleEndian(1));
    return *this;
}
CArchive& CArchive::operator>>(char& ch) {
    ch = static_cast<char>(readLittleEndian(1));
    return *this;
}
CArchive& CArchive::operator>>(WORD& w) {
    w = static_cast<WORD>(readLittleEndian(2));
    return *this;
}
CArchive& CArchive::operator>>(short& n) {
    n = static_cast<short>(readLittleEndian(2));
    return *this;
}
CArchive& CArchive::operator>>(int& n) {
    n = static_cast<short>(readLittleEndian(2));
    return *this;
}
CArchive& CArchive::operator>>(DWORD& dw) {
    dw = readLittleEndian(4);
    return *this;
}

CArchive& operator<<(CArchive& ar, const CString& string) {
    int length = string.GetLength();
    if (length > 0xFFFF) AfxThrowArchiveException(CArchiveException::generic);
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    }
    ar.Write(static_cast<LPCSTR>(string), static_cast<UINT>(length));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string) {
    BYTE shortLength = 0;
    ar >> shortLength;
    UINT length = shortLength;
    if (shortLength == 0xFF) {
        WORD longLength = 0;
        ar >> longLength;
        length = longLength;
    }
    UINT got = ar.Read(string.GetBufferSetLength(static_cast<int>(length)), length);
    string.ReleaseBuffer(static_cast<int>(got));
    if (got != length) AfxThrowArchiveException(CArchiveException::endOfFile);
    return ar;
}
