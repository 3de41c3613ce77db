// The framework's exceptions: file, archive and memory failures, thrown as pointers to
// heap objects and caught inside the framework, which reports them and calls Delete().
// The program's own code throws none of them.
#pragma once

#include "platform/afx/object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    // Frees an exception that was thrown with one of the AfxThrow functions.
    void Delete();

protected:
    CException() = default;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)

public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1) : m_cause(cause), m_lOsError(lOsError) {}

    // The cause that stands for a host error number (errno).
    static int ErrnoToException(int nErrno);

    int m_cause;
    LONG m_lOsError;  // the host's error number, -1 when there is none
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)

public:
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none) : m_cause(cause) {}

    int m_cause;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1);
[[noreturn]] void AfxThrowArchiveException(int cause);
