// The file a document is saved to. It opens as a file created for writing with exclusive
// access would, but the new contents take the old file's place only when Close has put all
// of them on the disk: after Abort, or a failure at any step, the old file keeps every byte
// and no partly written file is left.
#pragma once

#include "platform/afx/afx_file.h"
#include "platform/win/kernel/file_replace.h"

class CSafeSaveFile : public CFile {
    DECLARE_DYNAMIC(CSafeSaveFile)

public:
    CSafeSaveFile() = default;
    // A save not closed is given up.
    ~CSafeSaveFile() override;

    // Starts the save of lpszFileName (a drive-letter path); FALSE on failure, with the
    // cause in *pError when given: a missing folder is badPath, a read-only file or folder
    // accessDenied, and so is a file another has open (another copy saving or reading it),
    // as a file locked by another machine was.
    BOOL Open(LPCSTR lpszFileName, CFileException* pError = nullptr);
    // Puts the new contents in place. A failure throws CFileException, with the old
    // contents kept. (It hides CFile::Close: a save is closed through its own type.)
    void Close();
    // Gives the save up; never throws.
    void Abort();

private:
    kernel::FileReplacement m_replacement;
};

// Tells the user, in one message box each, of the old contents of files that an
// interrupted save could not give back, because the file had changed since, and where they
// are kept now. Each is told once; the framework calls it at start and after each open of
// a document's file, where such saves are undone.
void AfxReportKeptOldBytes();
