/*
 * Swaps a file's contents by writing a temporary file in the same folder, flushing it and renaming
 * it over the target. Failure before the rename completes removes the temporary file and reports
 * false.
 */
#include "platform/win/kernel/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace host {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself last across a crash.
void syncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool replaceFileAtomically(const std::string& hostPath, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolving links first makes the rename replace the file itself rather than the link to it.
    fs::path target = fs::exists(hostPath, ec) ? fs::canonical(hostPath, ec) : fs::path(hostPath);
    if (ec) return false;
    std::string dir = target.parent_path().string();
    if (dir.empty()) dir = ".";

    struct stat old;
    bool existed = stat(target.c_str(), &old) == 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target.string() + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // O_EXCL never opens an existing file, so a leftover with this name just moves on to the
        // next number.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // The flush must precede the rename, or a crash could leave the new name on unwritten data.
    bool ok = (!existed || fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes) && fsync(fd) == 0;
    // close stands first so that it runs even after a failure.
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

}  // namespace host
