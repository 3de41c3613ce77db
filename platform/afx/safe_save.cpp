#include "platform/afx/safe_save.h"

#include "platform/win/kernel/dos.h"

IMPLEMENT_DYNAMIC(CSafeSaveFile, CFile)

CSafeSaveFile::~CSafeSaveFile() { Abort(); }

BOOL CSafeSaveFile::Open(LPCSTR lpszFileName, CFileException* pError) {
    Abort();
    std::optional<std::string> hostPath = kernel::dosToHostPath(lpszFileName != nullptr ? lpszFileName : "");
    int error = hostPath ? m_replacement.begin(*hostPath) : 0;
    if (!hostPath || error != 0) {
        if (pError != nullptr) {
            pError->m_cause = hostPath ? CFileException::ErrnoToException(error) : CFileException::badPath;
            pError->m_lOsError = hostPath ? error : -1;
        }
        return FALSE;
    }
    // CFile writes to the new contents' descriptor, which the replacement keeps.
    m_hFile = static_cast<UINT>(m_replacement.descriptor());
    return TRUE;
}

void CSafeSaveFile::Close() {
    if (m_hFile == hFileNull) return;
    m_hFile = hFileNull;
    if (int error = m_replacement.commit(); error != 0) {
        AfxThrowFileException(CFileException::ErrnoToException(error), error);
    }
}

void CSafeSaveFile::Abort() {
    m_hFile = hFileNull;
    m_replacement.abandon();
}
