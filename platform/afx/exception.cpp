#include "platform/afx/exception.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete() { delete this; }

namespace {

struct ErrnoCause {
    int error;
    int cause;
};

// The host's errors in the terms of the DOS errors the framework was written for. A
// directory opened as a file is "access denied", as DOS reports it; a lock that another
// process holds is a sharing violation, as an open against another's share mode was.
constexpr ErrnoCause kErrnoCauses[] = {
    {ENOENT, CFileException::fileNotFound},
    {ENOTDIR, CFileException::badPath},
    {ENAMETOOLONG, CFileException::badPath},
    {ELOOP, CFileException::badPath},
    {ENODEV, CFileException::badPath},
    {ENXIO, CFileException::badPath},
    {EACCES, CFileException::accessDenied},
    {EPERM, CFileException::accessDenied},
    {EROFS, CFileException::accessDenied},
    {EISDIR, CFileException::accessDenied},
    {EMFILE, CFileException::tooManyOpenFiles},
    {ENFILE, CFileException::tooManyOpenFiles},
    {EBADF, CFileException::invalidFile},
    {ESPIPE, CFileException::badSeek},
    {EIO, CFileException::hardIO},
    {ENOSPC, CFileException::diskFull},
    {EDQUOT, CFileException::diskFull},
    {EFBIG, CFileException::diskFull},
    {EWOULDBLOCK, CFileException::sharingViolation},
    {ETXTBSY, CFileException::sharingViolation},
    {EBUSY, CFileException::sharingViolation},
    {ENOLCK, CFileException::lockViolation},
    {EDEADLK, CFileException::lockViolation},
};

}  // namespace

int CFileException::ErrnoToException(int nErrno) {
    if (nErrno == 0) return none;
    for (const auto& entry : kErrnoCauses) {
        if (entry.error == nErrno) return entry.cause;
    }
    return generic;
}

void AfxThrowMemoryException() { throw new CMemoryException; }

void AfxThrowFileException(int cause, LONG lOsError) { throw new CFileException(cause, lOsError); }

void AfxThrowArchiveException(int cause) { throw new CArchiveException(cause); }
