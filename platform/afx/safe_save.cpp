#include "platform/afx/safe_save.h"

#include "platform/afx/afx_msgbox.h"
#include "platform/afx/afx_res.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/save_record.h"
#include "platform/win/text/cp932.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CSafeSaveFile, CFile)

CSafeSaveFile::~CSafeSaveFile() { Abort(); }

BOOL CSafeSaveFile::Open(LPCSTR lpszFileName, CFileException* pError) {
    Abort();
    std::optional<std::string> hostPath = kernel::dosToHostPath(lpszFileName != nullptr ? lpszFileName : "");
    int error = hostPath ? m_replacement.begin(*hostPath) : 0;
    if (!hostPath || error != 0) {
        if (pError != nullptr) {
            pError->m_cause = !hostPath              ? CFileException::badPath
                              : error == EWOULDBLOCK ? CFileException::accessDenied
                                                     : CFileException::ErrnoToException(error);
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

namespace {

// A host path as the user knows it: its drive-letter form, or the path itself.
CString shownPath(const std::string& hostPath) {
    if (auto dosPath = kernel::hostToDosPath(hostPath)) return dosPath->c_str();
    if (auto text = text::utf8ToCp932(hostPath)) return text->c_str();
    return hostPath.c_str();
}

}  // namespace

void AfxReportKeptOldBytes() {
    for (const kernel::KeptOldBytes& kept : kernel::takeKeptOldBytes()) {
        CString prompt;
        AfxFormatString2(prompt, AFX_IDP_OLD_BYTES_KEPT, shownPath(kept.target), shownPath(kept.kept));
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    }
}
