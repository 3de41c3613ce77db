#include "platform/win/kernel/dir_listing.h"

#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/file_attributes.h"
#include "platform/win/text/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

std::size_t unitLength(std::string_view s, std::size_t i) {
    return (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool unitMatches(std::string_view pattern, std::size_t p, std::string_view name, std::size_t n) {
    std::size_t length = unitLength(pattern, p);
    if (pattern[p] == '?' && length == 1) return true;
    if (length != unitLength(name, n)) return false;
    if (length == 2) return pattern.substr(p, 2) == name.substr(n, 2);
    return foldLower(pattern[p]) == foldLower(name[n]);
}

// A glob over whole characters, going back to the last "*" on a mismatch.
bool globMatches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && unitMatches(pattern, p, name, n)) {
            n += unitLength(name, n);
            p += unitLength(pattern, p);
        } else if (star != std::string_view::npos) {
            p = star + 1;
            starName += unitLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The DOS attributes of a file that decide whether it is listed.
struct Kinds {
    bool readOnly;
    bool hidden;
};

bool fileIncluded(Kinds kinds, UINT attrs) {
    bool allowed = (!kinds.readOnly || (attrs & DDL_READONLY)) && (!kinds.hidden || (attrs & DDL_HIDDEN));
    bool named = (kinds.readOnly && (attrs & DDL_READONLY)) || (kinds.hidden && (attrs & DDL_HIDDEN));
    return allowed && (named || !(attrs & DDL_EXCLUSIVE));
}

// Whether anything of the folder can be listed: exclusive attributes that name neither
// directories nor a kind of file ask for the drives alone.
bool listsFolder(UINT attrs) {
    return !(attrs & DDL_EXCLUSIVE) || (attrs & (DDL_DIRECTORY | DDL_READONLY | DDL_HIDDEN));
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The names and kinds of the folder read last. The editor lists one folder twice in a row
// (its bitmaps, then its subdirectories), and the second listing takes them from here while
// the folder is provably as it was: the same folder with the same status-change time,
// which every entry added, removed or renamed sets to the clock's time then. That holds
// only for a folder whose last change came well before the reading began, so that a later
// change cannot carry the same time stamp (FAT's stamps go in steps of two seconds).
class FolderReading {
public:
    const std::vector<kernel::DirEntry>& entries(const std::string& hostDir, const struct stat& folder) {
        if (m_valid && hostDir == m_hostDir && folder.st_dev == m_device && folder.st_ino == m_inode &&
            sameTime(folder.st_mtim, m_modified) && sameTime(folder.st_ctim, m_changed))
            return m_entries;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        m_entries = kernel::readDirEntries(hostDir);
        m_valid = folder.st_ctim.tv_sec + kQuietSeconds < now.tv_sec;
        m_hostDir = hostDir;
        m_device = folder.st_dev;
        m_inode = folder.st_ino;
        m_modified = folder.st_mtim;
        m_changed = folder.st_ctim;
        return m_entries;
    }

private:
    static constexpr time_t kQuietSeconds = 3;
    bool m_valid = false;
    std::string m_hostDir;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    timespec m_modified{};
    timespec m_changed{};
    std::vector<kernel::DirEntry> m_entries;
};

FolderReading& lastReading() {
    static FolderReading reading;
    return reading;
}

struct FolderHandle {
    explicit FolderHandle(int descriptor) : fd(descriptor) {}
    FolderHandle(const FolderHandle&) = delete;
    ~FolderHandle() {
        if (fd >= 0) close(fd);
    }
    int fd;
};

// The entries of the current directory that the pattern and attributes list, in the
// folder's order: files as they are named, directories in brackets.
void listFolder(std::string_view wildcard, UINT attrs, std::vector<std::string>& files,
                std::vector<std::string>& dirs) {
    auto folder = kernel::dosToHostPath(".");
    if (!folder) return;
    // The entries are looked at relative to the folder, not each by its whole path.
    const FolderHandle fd{open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    struct stat folderStatus;
    if (fd.fd < 0 || fstat(fd.fd, &folderStatus) != 0) return;
    kernel::FileUser user;
    for (const auto& entry : lastReading().entries(*folder, folderStatus)) {
        if (!kernel::matchesDosWildcard(wildcard, entry.name)) continue;
        bool hidden = entry.hostName[0] == '.';  // a short name has no leading dot
        kernel::EntryKind kind = entry.kind;
        struct stat st;
        bool statted = false;
        // A link or an entry the folder does not describe is what its target is.
        if (kind == kernel::EntryKind::Unknown) {
            if (fstatat(fd.fd, entry.hostName.c_str(), &st, 0) != 0) continue;
            statted = true;
            kind = S_ISDIR(st.st_mode) ? kernel::EntryKind::Directory
                   : S_ISREG(st.st_mode) ? kernel::EntryKind::File
                                          : kernel::EntryKind::Other;
        }
        if (kind == kernel::EntryKind::Directory) {
            if ((attrs & DDL_DIRECTORY) && (!hidden || (attrs & DDL_HIDDEN))) dirs.push_back("[" + entry.name + "]");
        } else if (kind == kernel::EntryKind::File) {
            // The file's mode is read only where read-only decides whether it is listed.
            bool included = fileIncluded({false, hidden}, attrs);
            if (included != fileIncluded({true, hidden}, attrs)) {
                if (!statted && fstatat(fd.fd, entry.hostName.c_str(), &st, 0) != 0) continue;
                included = fileIncluded({kernel::isReadOnly(st, user), hidden}, attrs);
            }
            if (included) files.push_back(entry.name);
        }
    }
}

}  // namespace

std::vector<std::string> DirListEntries(LPCSTR pattern, UINT attrs) {
    std::string_view wildcard = pattern ? pattern : "*.*";
    // Windows lists the drives alone when they are the only kind asked for, though the
    // exclusive flag is missing.
    if (attrs == DDL_DRIVES) attrs |= DDL_EXCLUSIVE;

    std::vector<std::string> files;
    std::vector<std::string> dirs;
    std::unique_ptr<char, void (*)(void*)> cwd(_getcwd(nullptr, 0), std::free);
    bool atRoot = !cwd || lstrlen(cwd.get()) <= 3;
    if ((attrs & DDL_DIRECTORY) && !atRoot && kernel::matchesDosWildcard(wildcard, "..")) dirs.push_back("[..]");
    if (listsFolder(attrs)) listFolder(wildcard, attrs, files, dirs);

    std::vector<std::string> out = std::move(files);
    out.insert(out.end(), dirs.begin(), dirs.end());
    if (attrs & DDL_DRIVES) {
        for (char letter : kernel::mappedDrives()) out.push_back(std::string("[-") + char(letter | 0x20) + "-]");
    }
    return out;
}

namespace kernel {

bool matchesDosWildcard(std::string_view pattern, std::string_view name) {
    if (globMatches(pattern, name)) return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           globMatches(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace kernel
