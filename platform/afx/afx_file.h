// The framework's file: a file opened through KERNEL's file calls by its drive-letter path
// with a DOS access and share mode, read and written unbuffered. Share modes hold between
// Velmora processes. Every failure is a CFileException whose cause comes from the host's
// error.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/exception.h"
#include "platform/afx/object.h"

struct CFileStatus {
    LONG m_size;       // length in bytes
    BYTE m_attribute;  // CFile::Attribute bits
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };

    // readOnly is set for a file whose mode gives this user no write permission, root included.
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, directory = 0x10 };

    static constexpr UINT hFileNull = static_cast<UINT>(-1);

    CFile() = default;
    // Closes a file still open, ignoring any error.
    ~CFile() override;

    // Opens (with modeCreate: creates, or empties unless modeNoTruncate) the file. FALSE on
    // failure, with the cause in *pError when given; a path that names no host file on a
    // mapped drive is badPath, a directory, or anything but a regular file opened for
    // reading, accessDenied, another's lock sharingViolation. The open never waits.
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // The number of bytes read: fewer than nCount only at the end of the file.
    UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes; a device with no room left is diskFull.
    void Write(const void* lpBuf, UINT nCount);
    // Commits what was written to the disk.
    void Flush();
    // Closes the file; an error on closing throws.
    void Close();
    // Closes the file, if open, ignoring every error.
    void Abort();

    DWORD GetLength() const;
    // The path the file was opened by.
    CString GetFilePath() const { return m_strFileName; }

    static void Remove(LPCSTR lpszFileName);
    // FALSE when the file (or directory) does not exist or its path cannot be resolved.
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);

    UINT m_hFile = hFileNull;

private:
    CString m_strFileName;
};
