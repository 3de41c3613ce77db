#include "platform/afx/afx_file.h"

#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/file_attributes.h"
#include "platform/win/kernel/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int hostAccess(UINT flags) {
    switch (flags & 0x3) {
        case CFile::modeWrite: return O_WRONLY;
        case CFile::modeReadWrite: return O_RDWR;
        default: return O_RDONLY;
    }
}

// The advisory lock that stands for a share mode; 0 for none. flock has only shared and
// exclusive locks: denying writers is shared, so readers that deny writers admit each other
// but no exclusive opener, and denying readers can only be exclusive.
int hostLock(UINT flags) {
    switch (flags & 0x70) {
        case CFile::shareExclusive:
        case CFile::shareDenyRead: return LOCK_EX;
        case CFile::shareDenyWrite: return LOCK_SH;
        default: return 0;
    }
}

// Fills *pError (when given) and closes fd (when open); always FALSE.
BOOL failOpen(CFileException* pError, int cause, LONG osError, int fd = -1) {
    if (fd >= 0) ::close(fd);
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = osError;
    }
    return FALSE;
}

BOOL failOpenErrno(CFileException* pError, int error, int fd = -1) {
    return failOpen(pError, CFileException::ErrnoToException(error), error, fd);
}

[[noreturn]] void throwErrno(int error) { AfxThrowFileException(CFileException::ErrnoToException(error), error); }

}  // namespace

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    std::optional<std::string> hostPath = kernel::dosToHostPath(lpszFileName ? lpszFileName : "");
    if (!hostPath) return failOpen(pError, CFileException::badPath, -1);
    // A save of the file that was cut short is undone first, so it is opened whole.
    kernel::undoInterruptedSave(*hostPath);
    // O_NONBLOCK only keeps the open itself from waiting (on a FIFO); it is cleared after.
    int oflags = hostAccess(nOpenFlags) | O_CLOEXEC | O_NONBLOCK | ((nOpenFlags & modeCreate) ? O_CREAT : 0);
    int fd = ::open(hostPath->c_str(), oflags, 0666);
    if (fd < 0) return failOpenErrno(pError, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failOpenErrno(pError, errno, fd);
    // DOS denies access to a directory opened as a file.
    if (S_ISDIR(st.st_mode)) return failOpenErrno(pError, EISDIR, fd);
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return failOpenErrno(pError, errno, fd);
    if (int lock = hostLock(nOpenFlags); lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
        return failOpenErrno(pError, errno, fd);
    }
    // Emptying waits for the lock, so a file that another holds is never cut short.
    bool truncate = (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && S_ISREG(st.st_mode);
    if (truncate && ::ftruncate(fd, 0) != 0) return failOpenErrno(pError, errno, fd);
    m_hFile = static_cast<UINT>(fd);
    m_strFileName = lpszFileName;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::read(static_cast<int>(m_hFile), out + done, nCount - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno(errno);
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(static_cast<int>(m_hFile), in + done, nCount - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno(errno);
        // A write that takes nothing means the disk is full, as DOS reported it.
        if (n == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC);
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    // A device or pipe has nothing to commit (EINVAL); every other error is the disk's.
    if (::fsync(static_cast<int>(m_hFile)) != 0 && errno != EINVAL) throwErrno(errno);
}

void CFile::Close() {
    if (m_hFile == hFileNull) return;
    int fd = static_cast<int>(m_hFile);
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR) throwErrno(errno);
}

void CFile::Abort() {
    if (m_hFile == hFileNull) return;
    ::close(static_cast<int>(m_hFile));
    m_hFile = hFileNull;
}

DWORD CFile::GetLength() const {
    struct stat st {};
    if (::fstat(static_cast<int>(m_hFile), &st) != 0) throwErrno(errno);
    return static_cast<DWORD>(std::min<off_t>(st.st_size, std::numeric_limits<DWORD>::max()));
}

void CFile::Remove(LPCSTR lpszFileName) {
    std::optional<std::string> hostPath = kernel::dosToHostPath(lpszFileName ? lpszFileName : "");
    if (!hostPath) AfxThrowFileException(CFileException::badPath);
    if (::unlink(hostPath->c_str()) != 0) throwErrno(errno);
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    std::optional<std::string> hostPath = kernel::dosToHostPath(lpszFileName ? lpszFileName : "");
    struct stat st {};
    if (!hostPath || ::stat(hostPath->c_str(), &st) != 0) return FALSE;
    rStatus.m_size = static_cast<LONG>(std::min<off_t>(st.st_size, std::numeric_limits<LONG>::max()));
    rStatus.m_attribute = normal;
    if (S_ISDIR(st.st_mode)) rStatus.m_attribute |= directory;
    if (kernel::isReadOnly(st)) rStatus.m_attribute |= readOnly;
    return TRUE;
}
