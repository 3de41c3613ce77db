#include "platform/win/dir_entries.h"

#include "platform/win/cp932.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace host {

std::vector<DirEntry> readDirEntries(const std::string& hostDir) {
    std::vector<DirEntry> out;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostDir.c_str()), closedir);
    if (!dir) return out;
    while (const dirent* e = readdir(dir.get())) {
        std::string_view hostName = e->d_name;
        if (hostName == "." || hostName == "..") continue;
        if (auto name = utf8ToCp932(hostName)) out.push_back({std::string(hostName), std::move(*name)});
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<DirEntry> findDirEntry(const std::string& hostDir, std::string_view name) {
    // The name as written is tried first, which spares reading the folder in the usual
    // case and lets an exact spelling win over names that differ only in case.
    if (auto hostName = cp932ToUtf8(name)) {
        struct stat st;
        if (hostName->find('/') == std::string::npos && !hostName->empty() &&
            lstat(joinHostPath(hostDir, *hostName).c_str(), &st) == 0) {
            return DirEntry{std::move(*hostName), std::string(name)};
        }
    }
    std::string wanted(name);
    for (auto& entry : readDirEntries(hostDir)) {
        if (lstrcmpi(entry.name.c_str(), wanted.c_str()) == 0) return std::move(entry);
    }
    return std::nullopt;
}

std::string joinHostPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace host
