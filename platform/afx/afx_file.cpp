#include "platform/afx/afx_file.h"

#include "platform/win/kernel/file_io.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The access and share bits of the open flags are KERNEL's own.
constexpr UINT kAccessAndShare = 0x73;

// Fills *pError (when given) with the cause of the host error; always FALSE.
BOOL failOpen(CFileException* pError, int error) {
    if (pError) {
        pError->m_cause = CFileException::ErrnoToException(error);
        pError->m_lOsError = error;
    }
    return FALSE;
}

[[noreturn]] void throwErrno(int error) { AfxThrowFileException(CFileException::ErrnoToException(error), error); }

}  // namespace

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    HFILE hFile = HFILE_ERROR;
    if (nOpenFlags & modeNoTruncate) {
        hFile = ::_lopen(lpszFileName, static_cast<int>(nOpenFlags & kAccessAndShare));
        if (hFile == HFILE_ERROR && (errno != ENOENT || !(nOpenFlags & modeCreate))) return failOpen(pError, errno);
    }
    // Creating goes through compatibility mode, as DOS created files; the file is opened
    // again with the access and share mode asked for.
    if (hFile == HFILE_ERROR && (nOpenFlags & modeCreate)) {
        HFILE created = ::_lcreat(lpszFileName, 0);
        if (created == HFILE_ERROR) return failOpen(pError, errno);
        ::_lclose(created);
    }
    if (hFile == HFILE_ERROR) hFile = ::_lopen(lpszFileName, static_cast<int>(nOpenFlags & kAccessAndShare));
    if (hFile == HFILE_ERROR) return failOpen(pError, errno);
    m_hFile = static_cast<UINT>(hFile);
    m_strFileName = lpszFileName;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    UINT done = ::_lread(static_cast<HFILE>(m_hFile), lpBuf, nCount);
    if (done == static_cast<UINT>(HFILE_ERROR)) throwErrno(errno);
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    UINT done = ::_lwrite(static_cast<HFILE>(m_hFile), lpBuf, nCount);
    if (done == static_cast<UINT>(HFILE_ERROR)) throwErrno(errno);
    // Fewer bytes written than given means the disk is full, as DOS reported it.
    if (done < nCount) AfxThrowFileException(CFileException::diskFull, ENOSPC);
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    if (kernel::commitFile(static_cast<HFILE>(m_hFile)) != 0) throwErrno(errno);
}

void CFile::Close() {
    if (m_hFile == hFileNull) return;
    auto hFile = static_cast<HFILE>(m_hFile);
    m_hFile = hFileNull;
    if (::_lclose(hFile) != 0) throwErrno(errno);
}

void CFile::Abort() {
    if (m_hFile == hFileNull) return;
    ::_lclose(static_cast<HFILE>(m_hFile));
    m_hFile = hFileNull;
}

DWORD CFile::GetLength() const {
    auto hFile = static_cast<HFILE>(m_hFile);
    LONG position = ::_llseek(hFile, 0, 1);
    LONG length = position == HFILE_ERROR ? HFILE_ERROR : ::_llseek(hFile, 0, 2);
    if (length == HFILE_ERROR || ::_llseek(hFile, position, 0) == HFILE_ERROR) throwErrno(errno);
    return static_cast<DWORD>(length);
}

void CFile::Remove(LPCSTR lpszFileName) {
    if (kernel::deleteFile(lpszFileName) != 0) throwErrno(errno);
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    std::optional<kernel::FileStatus> status = kernel::fileStatus(lpszFileName);
    if (!status) return FALSE;
    // The attribute bits are DOS's own.
    rStatus.m_size = status->size;
    rStatus.m_attribute = status->attribute;
    return TRUE;
}
