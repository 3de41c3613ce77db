// The record of a save that writes a file in place (its folder takes no new file): the
// file's old bytes, on the disk in Velmora's state folder before the first new byte goes
// into the file, and removed once the save has ended. A save cut short at any moment, by a
// kill or a crash, leaves its record, and the old bytes go back from it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace kernel {

class SaveRecord {
public:
    SaveRecord() = default;
    // A record not finished stays on the disk, for the next start to undo its save.
    ~SaveRecord() { keep(); }
    SaveRecord(const SaveRecord&) = delete;
    SaveRecord& operator=(const SaveRecord&) = delete;

    // Records the old bytes of the file at target (links resolved; st its status) and makes
    // the record last across a crash. It stays locked, so that nobody undoes a save that
    // is still running. 0, or the host error.
    int begin(const std::string& target, const struct stat& st, std::string_view oldBytes);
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
// and its writer is gone: the file gets its old bytes back, and the record goes.
void undoInterruptedSaveOf(const std::string& target);
// The same for every record in the state folder, and its temporaries left behind.
void undoInterruptedSaves();

}  // namespace kernel
