#include "platform/win/kernel/save_record.h"

#include "platform/win/kernel/file_attributes.h"
#include "platform/win/kernel/save_record_format.h"
#include "platform/win/kernel/save_temporary.h"
#include "platform/win/kernel/system_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace kernel {
namespace {

constexpr std::string_view kRecordPrefix = "save-";
constexpr const char* kKeptFolder = "old-bytes";

std::vector<KeptOldBytes>& keptOldBytes() {
    static std::vector<KeptOldBytes> kept;
    return kept;
}

// The record's name: one per target path, so that the open of a file finds its own.
std::string recordName(const std::string& target) {
    std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : target) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%.*s%016llx", static_cast<int>(kRecordPrefix.size()), kRecordPrefix.data(),
                  static_cast<unsigned long long>(hash));
    return name;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads up to size bytes from the start of the file: fewer only where the file ends.
int readUpTo(int fd, std::uint64_t size, std::string& bytes) {
    bytes.assign(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return 0;
}

int syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return error;
}

// Puts the temporary in place under the record's name unless a record is there already
// (another target of the same name's hash, whose save is still to be undone).
int publish(const std::string& temporary, const std::string& path) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot rename so: a second link, which also never replaces.
    if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

// Whether the file's folder is there: a file missing from a folder that is there is gone
// for good, while a missing folder may be a drive not mounted yet.
bool folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(folderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps the old bytes in a new file of the old-bytes folder, named after their file with
// the first number free: its path, or empty when they could not be kept.
std::string keepAside(const std::string& stateFolder, const SaveRecordContents& record) {
    std::string folder = stateFolder + "/" + kKeptFolder;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // Room is left for the number in the longest name a folder takes.
    std::string stem = folder + "/" + record.target.substr(record.target.rfind('/') + 1).substr(0, 240) + ".";
    for (int n = 1; n < 1000; ++n) {
        std::string path = stem + std::to_string(n);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        int error = writeWhole(fd, record.oldBytes);
        ::close(fd);
        if (error == 0) error = syncFolder(folder);
        if (error == 0) return path;
        ::unlink(path.c_str());
        return {};
    }
    return {};
}

enum class PutBack {
    done,     // the file has its old bytes again
    changed,  // the file is no longer what the save left: another's bytes, or gone
    later,    // the file cannot be written now
};

// Errors of a file that may be written later: locked, read-only, busy, or on a device
// that failed.
bool passing(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY || error == EBUSY ||
           error == EIO || error == EWOULDBLOCK;
}

// Gives the record's target its old bytes back, when the target is still the file the save
// wrote (the same device and inode) and holds nothing but what the save wrote.
PutBack putBack(const SaveRecordContents& record) {
    int target = ::open(record.target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (target < 0) {
        if (errno == ENOENT && !folderExists(record.target)) return PutBack::later;
        return passing(errno) ? PutBack::later : PutBack::changed;
    }
    struct stat st {};
    PutBack result = PutBack::changed;
    std::string bytes;
    if (::fstat(target, &st) != 0) {
        result = PutBack::later;
    } else if (!S_ISREG(st.st_mode) || st.st_dev != record.device || st.st_ino != record.inode) {
        result = PutBack::changed;  // another file has taken the name since
    } else if (isReadOnly(st) || ::flock(target, LOCK_EX | LOCK_NB) != 0) {
        result = PutBack::later;
    } else if (std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
               size > std::max(record.oldBytes.size(), record.newBytes.size())) {
        result = PutBack::changed;  // longer than the save could have made it
    } else if (readUpTo(target, size, bytes) != 0) {
        result = PutBack::later;
    } else if (isPartialWrite(bytes, record.oldBytes, record.newBytes)) {
        result = writeWhole(target, record.oldBytes) == 0 ? PutBack::done : PutBack::later;
    }
    ::close(target);
    return result;
}

// The record at path, when it is the user's own regular file, whole, its writer gone (its
// lock free), and the name still leads to it. fd stays open and locked.
std::optional<SaveRecordContents> readRecord(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat locked {};
    struct stat named {};
    std::string bytes;
    // A locked record belongs to a save still running. The name must still lead to the
    // record locked: one finished meanwhile is gone, or is another save's.
    bool mine = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
                locked.st_uid == ::geteuid() && ::lstat(path.c_str(), &named) == 0 && named.st_ino == locked.st_ino &&
                named.st_dev == locked.st_dev;
    // The head says how long the record must be before any more of it is read.
    if (!mine || readUpTo(fd, kSaveRecordHeadSize, bytes) != 0) return std::nullopt;
    std::optional<SaveRecordHead> head = parseSaveRecordHead(bytes, static_cast<std::uint64_t>(locked.st_size));
    if (!head || readUpTo(fd, head->recordSize(), bytes) != 0) return SaveRecordContents{};
    std::optional<SaveRecordContents> record = parseSaveRecord(bytes);
    return record ? std::move(record) : SaveRecordContents{};
}

void removeRecord(const std::string& path) {
    if (::unlink(path.c_str()) == 0) syncFolder(folderOf(path));
}

// Undoes the save of the record at path, when its writer is gone. With `only`, only a
// record of that target counts. A record of someone else, or one locked, is left as it is;
// one of the user's that cannot be read has nothing to undo, and goes.
void undo(const std::string& path, const std::string* only) {
    int fd = -1;
    std::optional<SaveRecordContents> record = readRecord(path, fd);
    if (record && record->target.empty()) {
        removeRecord(path);
    } else if (record && (only == nullptr || record->target == *only)) {
        PutBack result = putBack(*record);
        if (result == PutBack::done) {
            removeRecord(path);
        } else if (result == PutBack::changed) {
            std::string kept = keepAside(folderOf(path), *record);
            if (!kept.empty()) {
                removeRecord(path);
                keptOldBytes().push_back({record->target, kept});
            }
        }
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

int writeWhole(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    return ::fsync(fd) != 0 ? errno : 0;
}

int SaveRecord::begin(const std::string& target, const struct stat& st, std::string_view oldBytes,
                      std::string_view newBytes) {
    keep();
    std::string folder = stateDirectory();
    if (folder.empty()) return EACCES;
    std::string contents = composeSaveRecord({target, static_cast<std::uint64_t>(st.st_dev),
                                              static_cast<std::uint64_t>(st.st_ino), std::string(oldBytes),
                                              std::string(newBytes)});
    std::string temporary;
    if (int error = createTemporary(folder, 0600, temporary, m_fd); error != 0) {
        m_fd = -1;
        return error;
    }
    m_path = folder + "/" + recordName(target);
    int error = writeWhole(m_fd, contents);
    if (error == 0) error = publish(temporary, m_path);
    if (error != 0) {
        ::unlink(temporary.c_str());
        keep();
        return error;
    }
    // Only a record that lasts across a crash may let the file be written.
    if (error = syncFolder(folder); error != 0) {
        ::unlink(m_path.c_str());
        keep();
    }
    return error;
}

int SaveRecord::finish() {
    if (m_fd < 0) return 0;
    if (::unlink(m_path.c_str()) != 0) return errno;
    // Once the save is reported done, no crash may bring its record back.
    int error = syncFolder(folderOf(m_path));
    ::close(m_fd);
    m_fd = -1;
    return error;
}

void SaveRecord::keep() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void undoInterruptedSaveOf(const std::string& target) {
    std::string folder = stateDirectory();
    if (!folder.empty()) undo(folder + "/" + recordName(target), &target);
}

void undoInterruptedSaves() {
    std::string folder = stateDirectory();
    if (folder.empty()) return;
    removeStaleTemporaries(folder);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::string_view(entry->d_name).substr(0, kRecordPrefix.size()) == kRecordPrefix) {
            undo(folder + "/" + entry->d_name, nullptr);
        }
    }
    ::closedir(dir);
}

std::vector<KeptOldBytes> takeKeptOldBytes() { return std::exchange(keptOldBytes(), {}); }

}  // namespace kernel
