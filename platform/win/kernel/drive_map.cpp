/*
 * Builds the drive table from the dosdevices folder, which is first made with default links when
 * missing. Names that driveIndex accepts pick a slot, and rootOf fills it with the link's own
 * target and the fully resolved path. An entry that fails either step leaves its slot empty.
 */
#include "platform/win/kernel/drive_map.h"

#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/system_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace kernel {
namespace {

namespace fs = std::filesystem;

void createDefaultLinks(const std::string& devices) {
    if (mkdir(devices.c_str(), 0777) != 0) return;
    symlink(homeDirectory().c_str(), joinHostPath(devices, "c:").c_str());
    symlink("/", joinHostPath(devices, "z:").c_str());
}

int driveIndex(const std::string& name) {
    if (name.size() != 2 || name[1] != ':') return -1;
    char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

std::optional<DriveRoot> rootOf(const std::string& devices, const std::string& name) {
    std::string entry = joinHostPath(devices, name);
    std::error_code ec;
    if (!fs::is_directory(entry, ec)) return std::nullopt;
    fs::path real = fs::canonical(entry, ec);
    if (ec) return std::nullopt;
    fs::path linked = fs::read_symlink(entry, ec);
    if (ec) linked = entry;  // a folder standing there itself rather than a link
    // A relative link counts from the folder holding it: "../x" in /w/dosdevices becomes
    // /w/dosdevices/../x, which lexicalHostPath folds to /w/x.
    if (linked.is_relative()) linked = fs::path(devices) / linked;
    return DriveRoot{lexicalHostPath(linked.string()), real.string()};
}

}  // namespace

DriveMap loadDriveMap(const std::string& windowsDir) {
    std::string devices = joinHostPath(windowsDir, "dosdevices");
    struct stat st;
    if (lstat(devices.c_str(), &st) != 0) createDefaultLinks(devices);
    DriveMap map;
    for (const auto& entry : readDirEntries(devices)) {
        int index = driveIndex(entry.hostName);
        // "c:" and "C:" share slot 2: the first one read that resolves keeps it, while a dangling
        // one leaves it open for the other.
        if (index < 0 || map[index]) continue;
        map[index] = rootOf(devices, entry.hostName);
    }
    return map;
}

std::string lexicalHostPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    // Folding is by text alone, following no links: "/a/./b/../c/" gives "/a/c/", then loses its
    // last slash.
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace kernel
