#include "platform/win/kernel/dir_listing.h"

#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// DOS kept read-only as an attribute of the file, whoever asked; the host's nearest
// equivalent is the write permission the file's mode gives this user (as its owner, a
// member of its group, or anyone else), so even root sees a 0444 file as read-only.
bool isReadOnly(const struct stat& st) {
    if (st.st_uid == geteuid()) return !(st.st_mode & S_IWUSR);
    bool inGroup = st.st_gid == getegid();
    if (!inGroup) {
        int n = getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(n > 0 ? n : 0));
        n = getgroups(n, groups.data());
        inGroup = n > 0 && std::find(groups.begin(), groups.begin() + n, st.st_gid) != groups.begin() + n;
    }
    return !(st.st_mode & (inGroup ? S_IWGRP : S_IWOTH));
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
    if ((attrs & DDL_DIRECTORY) && !atRoot && host::matchesDosWildcard(wildcard, "..")) dirs.push_back("[..]");

    auto folder = host::dosToHostPath(".");
    for (const auto& entry : folder ? host::readDirEntries(*folder) : std::vector<host::DirEntry>{}) {
        if (!host::matchesDosWildcard(wildcard, entry.name)) continue;
        std::string path = host::joinHostPath(*folder, entry.hostName);
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        bool hidden = entry.name[0] == '.';
        if (S_ISDIR(st.st_mode)) {
            if ((attrs & DDL_DIRECTORY) && (!hidden || (attrs & DDL_HIDDEN))) dirs.push_back("[" + entry.name + "]");
        } else if (S_ISREG(st.st_mode)) {
            if (fileIncluded({isReadOnly(st), hidden}, attrs)) files.push_back(entry.name);
        }
    }

    std::vector<std::string> out = std::move(files);
    out.insert(out.end(), dirs.begin(), dirs.end());
    if (attrs & DDL_DRIVES) {
        for (char letter : host::mappedDrives()) out.push_back(std::string("[-") + char(letter | 0x20) + "-]");
    }
    return out;
}

namespace host {

bool matchesDosWildcard(std::string_view pattern, std::string_view name) {
    if (globMatches(pattern, name)) return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           globMatches(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace host
