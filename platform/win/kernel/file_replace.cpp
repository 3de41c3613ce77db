#include "platform/win/kernel/file_replace.h"

#include "platform/win/kernel/file_attributes.h"
#include "platform/win/kernel/save_temporary.h"
#include "platform/win/kernel/system_folders.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace kernel {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel gives up on a chain of links

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to through symbolic links. A link that leads nowhere gives the
// name it leads to, where the file is then created, as writing through it would.
int followLinks(std::string path, std::string& file) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            file = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            file = path;
            return 0;
        }
        char link[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n < 0) return errno;
        if (n == static_cast<ssize_t>(sizeof link)) return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(n));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return ELOOP;
}

// Errors of a folder that takes no new file, while a file in it may still be written.
bool refusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

// Writes at the descriptor's own offset, so that a commit in place knows where the new
// contents end, and so that a pipe or a device takes them too.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int readAll(int fd, std::vector<char>& bytes) {
    bytes.clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        bytes.insert(bytes.end(), buffer, buffer + n);
        offset += n;
    }
}

// A device or a pipe has nothing to commit (EINVAL); every other error is the disk's.
int syncFile(int fd) { return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0; }

// Makes a rename in the folder last across a crash; the file is in place either way.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new, empty file beside the target, hidden, with the target's permissions and owner
// (or, for a new target, the user's usual ones).
int createBeside(const std::string& target, const struct stat* old, std::string& temporary, int& fd) {
    if (int error = createTemporary(folderOf(target), 0666, temporary, fd); error != 0) return error;
    if (old == nullptr) return 0;
    if (::fchmod(fd, old->st_mode & 07777) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        fd = -1;
        return error;
    }
    // Only a privileged user can give the file away; anyone else keeps the folder's owner.
    if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) (void)::fchown(fd, old->st_uid, old->st_gid);
    return 0;
}

}  // namespace

FileReplacement::~FileReplacement() {
    if (m_way != Way::none) abandon();
}

int FileReplacement::begin(const std::string& hostPath) {
    if (m_way != Way::none) abandon();
    if (int error = followLinks(hostPath, m_target); error != 0) return error;
    // What an earlier save of this file, or of another in its folder, left when it was
    // cut short goes first.
    removeStaleTemporaries(folderOf(m_target));
    undoInterruptedSaveOf(m_target);

    // The existing file must be writable; O_NONBLOCK keeps the open from waiting on a pipe.
    struct stat old {};
    m_targetFd = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (m_targetFd < 0 && errno != ENOENT) return errno;
    if (m_targetFd >= 0) {
        int error = 0;
        if (::fstat(m_targetFd, &old) != 0 ||
            ::fcntl(m_targetFd, F_SETFL, ::fcntl(m_targetFd, F_GETFL) & ~O_NONBLOCK) != 0 ||
            ::flock(m_targetFd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
        }
        // A read-only file takes no new contents from any user, root included, as the
        // attribute kept every program from writing it.
        if (error == 0 && S_ISREG(old.st_mode) && isReadOnly(old)) error = EACCES;
        if (error != 0) {
            release();
            return error;
        }
        if (!S_ISREG(old.st_mode)) {
            m_way = Way::device;
            m_fd = m_targetFd;
            return 0;
        }
    }

    int error = createBeside(m_target, m_targetFd >= 0 ? &old : nullptr, m_temporary, m_fd);
    if (error == 0) {
        m_way = Way::beside;
        return 0;
    }
    if (m_targetFd < 0 || !refusesNewFiles(error)) {
        release();
        return error;
    }
    // In place, the new contents gather in memory, so that the record can hold them beside
    // the old ones before either goes near the file.
    if (int readError = readAll(m_targetFd, m_oldBytes); readError != 0) {
        release();
        return readError;
    }
    if (stateDirectory().empty() || (m_fd = ::memfd_create("velmora-save", MFD_CLOEXEC)) < 0) {
        release();
        return EACCES;
    }
    m_old = old;
    m_way = Way::inPlace;
    return 0;
}

int FileReplacement::commit() {
    int error = 0;
    switch (m_way) {
    case Way::none:
        return EBADF;
    case Way::beside:
        error = syncFile(m_fd);
        if (::close(m_fd) != 0 && error == 0 && errno != EINTR) error = errno;
        m_fd = -1;
        if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) error = errno;
        if (error == 0) syncFolder(folderOf(m_target));
        break;
    case Way::inPlace:
        return commitInPlace();
    case Way::device:
        error = syncFile(m_fd);
        break;
    }
    if (error != 0) {
        abandon();
        return error;
    }
    release();
    return 0;
}

void FileReplacement::abandon() {
    switch (m_way) {
    case Way::none:
    case Way::device:
        break;
    case Way::beside:
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        ::unlink(m_temporary.c_str());
        break;
    case Way::inPlace:
        break;  // nothing has gone into the file yet
    }
    release();
}

int FileReplacement::commitInPlace() {
    std::vector<char> newBytes;
    int error = readAll(m_fd, newBytes);
    const std::string_view oldView(m_oldBytes.data(), m_oldBytes.size());
    const std::string_view newView(newBytes.data(), newBytes.size());
    // The old bytes must be safe on the disk before the first new one goes in; where
    // they cannot be, the file is not written at all. A state folder with no room is a
    // full disk, as the user must hear; any other failure keeps the file from being written.
    if (error == 0) error = m_record.begin(m_target, m_old, oldView, newView);
    if (error != 0 && error != ENOSPC && error != EDQUOT && error != EFBIG) error = EACCES;
    if (error == 0) {
        error = writeWhole(m_targetFd, newView);
        if (error == 0) error = m_record.finish();
        // Old bytes that could not go back stay in the record, for the next start.
        if (error != 0 && writeWhole(m_targetFd, oldView) == 0) (void)m_record.finish();
    }
    release();
    return error;
}

void FileReplacement::release() {
    if (m_fd >= 0 && m_fd != m_targetFd) ::close(m_fd);
    if (m_targetFd >= 0) ::close(m_targetFd);
    m_fd = m_targetFd = -1;
    m_way = Way::none;
    m_temporary.clear();
    m_oldBytes.clear();
    m_oldBytes.shrink_to_fit();
    m_record.keep();
}

void undoInterruptedSave(const std::string& hostPath) {
    std::string target;
    if (followLinks(hostPath, target) == 0) undoInterruptedSaveOf(target);
}

void finishInterruptedSaves() {
    undoInterruptedSaves();
    removeStaleTemporaries(windowsDirectory());
    removeStaleTemporaries(cacheDirectory());
}

int replaceFile(const std::string& hostPath, std::string_view bytes) {
    FileReplacement replacement;
    if (int error = replacement.begin(hostPath); error != 0) return error;
    if (int error = writeAll(replacement.descriptor(), bytes); error != 0) {
        replacement.abandon();
        return error;
    }
    return replacement.commit();
}

}  // namespace kernel
