// Replacing a host file so that a failed write never destroys it: the new contents go to a
// new file beside it, reach the disk, and take the old file's name only once all of them
// are written. Where the folder takes no new file, the new contents are gathered and the
// file is written in place at the end, once its old and new bytes are recorded on the disk;
// the old bytes are put back when the write fails or, after a kill or a crash, at the next
// start or open, into a file that still holds only what the save wrote. Either way the file
// holds its old bytes or all the new ones, and bytes written to it by anyone else after a
// crash are never overwritten.
#pragma once

#include "platform/win/kernel/save_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class FileReplacement {
public:
    FileReplacement() = default;
    // An unfinished replacement is abandoned.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts replacing hostPath, or creating it when it does not exist. Through links the
    // file replaced is the one they lead to, so the links stay; its permissions and owner
    // stay too. Until the end the file is locked as an exclusive opener locks it. Returns
    // 0, or the host error (errno): the file cannot be written (a read-only file, a
    // directory), another opener holds it, or the folder takes no new file and there is no
    // file to write in place, or no state folder to record its old bytes in (EACCES).
    int begin(const std::string& hostPath);
    // Where the new contents are written, from the start; -1 when nothing was begun.
    int descriptor() const { return m_fd; }
    // Makes what was written the file's contents, on the disk: 0, or the host error, after
    // which the old contents are back as if nothing had been written. In place, a state
    // folder with no room for the record is ENOSPC, EDQUOT or EFBIG, as a full disk is.
    int commit();
    // Gives the replacement up: the old contents stay, and no new file is left.
    void abandon();

private:
    enum class Way {
        none,     // nothing begun
        beside,   // a new file beside the target, renamed over it at the end
        inPlace,  // the target itself, written at the end from the contents gathered
        device,   // not a regular file (a device, a pipe): written as it is
    };

    int commitInPlace();
    void release();

    Way m_way = Way::none;
    int m_fd = -1;                 // where the contents are written
    int m_targetFd = -1;           // the existing target, open and locked; -1 when new
    std::string m_target;          // the file replaced, links resolved
    std::string m_temporary;       // the new file beside it (beside)
    std::vector<char> m_oldBytes;  // the target's contents before (inPlace)
    struct stat m_old {};          // the target's status when begun (inPlace)
    SaveRecord m_record;           // the same on the disk (inPlace)
};

// Puts back the old bytes of the file at hostPath (through links) when an in-place save
// of it was cut short and its writer is gone; done before the file is read.
void undoInterruptedSave(const std::string& hostPath);
// What saves cut short left behind, for the start of the program: every in-place save
// undone, and the temporaries whose writers are gone removed, those of profile writes and
// those of desktop pictures in the cache.
void finishInterruptedSaves();

// Replaces the file's contents with the bytes in one FileReplacement: 0, or the host error
// with the old contents kept.
int replaceFile(const std::string& hostPath, std::string_view bytes);

}  // namespace kernel
