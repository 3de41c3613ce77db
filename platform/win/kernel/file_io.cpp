#include "platform/win/kernel/file_io.h"

#include "platform/win/kernel/file_attributes.h"
#include "platform/win/kernel/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

constexpr UINT kAccessMask = 0x03;
constexpr UINT kShareMask = 0x70;

int hostAccess(UINT readWrite) {
    switch (readWrite & kAccessMask) {
        case OF_WRITE: return O_WRONLY;
        case OF_READWRITE: return O_RDWR;
        default: return O_RDONLY;
    }
}

// The advisory lock that stands for a share mode; 0 for none. flock has only shared and
// exclusive locks: denying writers is shared, denying readers can only be exclusive.
int hostLock(UINT readWrite) {
    switch (readWrite & kShareMask) {
        case OF_SHARE_EXCLUSIVE:
        case OF_SHARE_DENY_READ: return LOCK_EX;
        case OF_SHARE_DENY_WRITE: return LOCK_SH;
        default: return 0;
    }
}

// The host path of a drive-letter path, with a save of it cut short undone; nullopt, with
// errno set, when no host folder holds it.
std::optional<std::string> hostFile(LPCSTR path) {
    std::optional<std::string> hostPath = kernel::dosToHostPath(path ? path : "");
    if (!hostPath) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    kernel::undoInterruptedSave(*hostPath);
    return hostPath;
}

// Moves cb bytes by host reads or writes (step(done) moves some of what is left after done
// bytes): the number moved, fewer when the host moves no more (at the end of the file, or
// on a disk that takes no more), or HFILE_ERROR.
template <typename Step>
UINT transfer(UINT cb, Step step) {
    UINT done = 0;
    while (done < cb) {
        ssize_t n = step(done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return static_cast<UINT>(HFILE_ERROR);
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

// Closes fd, keeping error in errno; always HFILE_ERROR.
HFILE fail(int fd, int error) {
    ::close(fd);
    errno = error;
    return HFILE_ERROR;
}

}  // namespace

HFILE _lopen(LPCSTR lpPathName, int iReadWrite) {
    auto mode = static_cast<UINT>(iReadWrite);
    std::optional<std::string> hostPath = hostFile(lpPathName);
    if (!hostPath) return HFILE_ERROR;
    // O_NONBLOCK keeps the open itself from waiting on a pipe; it is cleared once the file
    // is known to be one that may be used.
    int fd = ::open(hostPath->c_str(), hostAccess(mode) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return HFILE_ERROR;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(fd, errno);
    if (S_ISDIR(st.st_mode)) return fail(fd, EISDIR);
    if (!S_ISREG(st.st_mode) && hostAccess(mode) == O_RDONLY) return fail(fd, EACCES);
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return fail(fd, errno);
    if (int lock = hostLock(mode); lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) return fail(fd, errno);
    return fd;
}

HFILE _lcreat(LPCSTR lpPathName, int iAttribute) {
    std::optional<std::string> hostPath = hostFile(lpPathName);
    if (!hostPath) return HFILE_ERROR;
    mode_t permissions = (iAttribute & _A_RDONLY) ? 0444 : 0666;
    int fd = ::open(hostPath->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, permissions);
    if (fd < 0) return HFILE_ERROR;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(fd, errno);
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return fail(fd, errno);
    // Emptying waits for no one: it happens under an exclusive lock, so a file that another
    // holds is never cut short; compatibility mode then keeps no lock.
    if (S_ISREG(st.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(fd, errno);
        if (::ftruncate(fd, 0) != 0) return fail(fd, errno);
        ::flock(fd, LOCK_UN);
    }
    return fd;
}

UINT _lread(HFILE hFile, void* lpBuffer, UINT cb) {
    auto* out = static_cast<char*>(lpBuffer);
    return transfer(cb, [&](UINT done) { return ::read(hFile, out + done, cb - done); });
}

UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT cb) {
    const auto* in = static_cast<const char*>(lpBuffer);
    return transfer(cb, [&](UINT done) { return ::write(hFile, in + done, cb - done); });
}

LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (iOrigin < 0 || iOrigin > 2) {
        errno = EINVAL;
        return HFILE_ERROR;
    }
    off_t position = ::lseek(hFile, lOffset, kWhence[iOrigin]);
    if (position < 0) return HFILE_ERROR;
    if (position > std::numeric_limits<LONG>::max()) {
        errno = EOVERFLOW;
        return HFILE_ERROR;
    }
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE hFile) {
    // The descriptor is gone even when close is interrupted.
    return ::close(hFile) == 0 || errno == EINTR ? 0 : HFILE_ERROR;
}

namespace kernel {

std::optional<FileStatus> fileStatus(LPCSTR lpPathName) {
    std::optional<std::string> hostPath = dosToHostPath(lpPathName ? lpPathName : "");
    struct stat st {};
    if (!hostPath || ::stat(hostPath->c_str(), &st) != 0) return std::nullopt;
    FileStatus status{static_cast<LONG>(std::min<off_t>(st.st_size, std::numeric_limits<LONG>::max())), _A_NORMAL};
    if (S_ISDIR(st.st_mode)) status.attribute |= _A_SUBDIR;
    if (isReadOnly(st)) status.attribute |= _A_RDONLY;
    return status;
}

int commitFile(HFILE hFile) {
    if (::fsync(hFile) == 0 || errno == EINVAL) return 0;
    return -1;
}

int deleteFile(LPCSTR lpPathName) {
    std::optional<std::string> hostPath = dosToHostPath(lpPathName ? lpPathName : "");
    if (!hostPath) {
        errno = ENOTDIR;
        return -1;
    }
    return ::unlink(hostPath->c_str());
}

}  // namespace kernel
