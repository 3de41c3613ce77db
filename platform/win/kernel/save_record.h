// The record of a save that writes a file in place (its folder takes no new file): the
// file's old bytes and the new ones, on the disk in Velmora's state folder before the
// first new byte goes into the file, and removed once the save has ended. A save cut short
// at any moment, by a kill or a crash, leaves its record, and the old bytes go back from
// it, but only into a file that provably holds nothing but what that save wrote. Where the
// file has changed since, it is left alone and the old bytes are kept beside the records,
// for the user to find.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class SaveRecord {
public:
    SaveRecord() = default;
    // A record not finished stays on the disk, for the next start to undo its save.
    ~SaveRecord() { keep(); }
    SaveRecord(const SaveRecord&) = delete;
    SaveRecord& operator=(const SaveRecord&) = delete;

    // Records that the file at target (links resolved; st its status) is to go from
    // oldBytes to newBytes, and makes the record last across a crash. It stays locked, so
    // that nobody undoes a save that is still running. 0, or the host error: ENOSPC,
    // EDQUOT or EFBIG when the state folder has no room for it.
    int begin(const std::string& target, const struct stat& st, std::string_view oldBytes, std::string_view newBytes);
    // The save has ended, done or undone: the record goes, for good. 0, or the host error
    // (then the record stays).
    int finish();
    // Lets the record go without removing it: the save is left for the next start to undo.
    void keep();

private:
    int m_fd = -1;       // the record, open and locked
    std::string m_path;  // its path in the state folder
};

// Writes bytes over the file's contents, cut to their length, and puts them on the disk:
// 0, or the host error. Old bytes put back so go over the blocks they had, so a full disk
// still takes them.
int writeWhole(int fd, std::string_view bytes);

// Undoes the in-place save of the file at target (links resolved) when one was cut short
// and its writer is gone: the file gets its old bytes back, and the record goes. A file
// that cannot be written now (locked by another, read-only, on a drive not mounted) keeps
// its record for a later open or start.
void undoInterruptedSaveOf(const std::string& target);
// The same for every record in the state folder, and its temporaries left behind.
void undoInterruptedSaves();

// Old bytes that could not go back, because their file had changed or gone since its save
// was cut short: where they are kept now.
struct KeptOldBytes {
    std::string target;  // the file they were the contents of
    std::string kept;    // the file that holds them, in the state folder's old-bytes folder
};
// The old bytes kept aside since the last call, each given once, for the user to be told.
std::vector<KeptOldBytes> takeKeptOldBytes();

}  // namespace kernel
