#include "platform/win/kernel/save_record.h"

#include "platform/win/kernel/save_temporary.h"
#include "platform/win/kernel/system_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace kernel {
namespace {

// A record: the head, the target's path, its inode, the old bytes, the tail. The tail
// tells a record written whole from anything else. The device is not kept: a removable
// drive may come back under another number.
constexpr std::string_view kHead = "VMSAVE01";
constexpr std::string_view kTail = "VMSAVEND";
constexpr std::string_view kRecordPrefix = "save-";

struct Record {
    std::string target;
    std::uint64_t inode = 0;
    std::string oldBytes;
};

void putNumber(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>(value >> (8 * i));
}

bool takeNumber(std::string_view& in, std::uint64_t& value) {
    if (in.size() < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
    in.remove_prefix(8);
    return true;
}

bool takeBytes(std::string_view& in, std::uint64_t length, std::string& out) {
    if (in.size() < length) return false;
    out.assign(in.substr(0, length));
    in.remove_prefix(length);
    return true;
}

std::optional<Record> parse(std::string_view in) {
    Record record;
    std::uint64_t pathLength = 0;
    std::uint64_t size = 0;
    if (in.substr(0, kHead.size()) != kHead) return std::nullopt;
    in.remove_prefix(kHead.size());
    if (!takeNumber(in, pathLength) || !takeBytes(in, pathLength, record.target) ||
        !takeNumber(in, record.inode) || !takeNumber(in, size) || !takeBytes(in, size, record.oldBytes) || in != kTail) {
        return std::nullopt;
    }
    return record;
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

int readAll(int fd, std::string& bytes) {
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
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

// Gives the record's target its old bytes back: true when that is done, or when there is
// nothing left to do it to. A target someone holds open is left for later.
bool putBack(const Record& record) {
    int target = ::open(record.target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (target < 0) {
        // Gone, or a link now: the file saved is no more.
        return (errno == ENOENT && folderExists(record.target)) || errno == ELOOP;
    }
    struct stat st {};
    bool done = false;
    if (::fstat(target, &st) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_ino != record.inode) {
            done = true;  // another file has taken the name since
        } else if (::flock(target, LOCK_EX | LOCK_NB) == 0) {
            done = writeWhole(target, record.oldBytes) == 0;
        }
    }
    ::close(target);
    return done;
}

// Undoes the save of the record at path, when its writer is gone. With `only`, only a
// record of that target counts.
void undo(const std::string& path, const std::string* only) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat locked {};
    struct stat named {};
    std::string bytes;
    // A locked record belongs to a save still running. The name must still lead to the
    // record locked: one finished meanwhile is gone, or is another save's.
    bool mine = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
                ::lstat(path.c_str(), &named) == 0 && named.st_ino == locked.st_ino && readAll(fd, bytes) == 0;
    std::optional<Record> record = mine ? parse(bytes) : std::nullopt;
    bytes.clear();
    bytes.shrink_to_fit();
    if (!mine || (record && only != nullptr && record->target != *only)) {
        ::close(fd);
        return;
    }
    // A record that cannot be read has nothing to undo.
    if (!record || putBack(*record)) {
        if (::unlink(path.c_str()) == 0) syncFolder(folderOf(path));
    }
    ::close(fd);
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

int SaveRecord::begin(const std::string& target, const struct stat& st, std::string_view oldBytes) {
    keep();
    std::string folder = stateDirectory();
    std::string contents;
    contents.reserve(kHead.size() + 8 + target.size() + 16 + oldBytes.size() + kTail.size());
    contents += kHead;
    putNumber(contents, target.size());
    contents += target;
    putNumber(contents, static_cast<std::uint64_t>(st.st_ino));
    putNumber(contents, oldBytes.size());
    contents += oldBytes;
    contents += kTail;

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
    undo(stateDirectory() + "/" + recordName(target), &target);
}

void undoInterruptedSaves() {
    std::string folder = stateDirectory();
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

}  // namespace kernel
