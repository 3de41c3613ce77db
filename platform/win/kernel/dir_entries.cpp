#include "platform/win/kernel/dir_entries.h"

#include "platform/win/kernel/short_name.h"
#include "platform/win/text/cp932.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace kernel {
namespace {

EntryKind kindOf(unsigned char type) {
    switch (type) {
        case DT_REG: return EntryKind::File;
        case DT_DIR: return EntryKind::Directory;
        case DT_LNK:
        case DT_UNKNOWN: return EntryKind::Unknown;
        default: return EntryKind::Other;
    }
}

// Calls visit(hostName, kind) for every name of the folder but "." and "..".
template <typename Visit>
void forEachHostName(const std::string& hostDir, Visit visit) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostDir.c_str()), closedir);
    if (!dir) return;
    while (const dirent* e = readdir(dir.get())) {
        std::string_view hostName = e->d_name;
        if (hostName != "." && hostName != "..") visit(hostName, kindOf(e->d_type));
    }
}

char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Equal but for the case of ASCII letters. In UTF-8 every byte of a non-ASCII character
// is 0x80 or above, so for names code page 932 holds exactly this is lstrcmpi's equality,
// and most names of a folder need no conversion to be ruled out.
bool equalWithoutCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldLower(x) == foldLower(y); });
}

// A folder's names can meet in a short name only in rounds that no real folder reaches;
// a name still without one after them is left out, as before short names.
constexpr unsigned kShortNameRounds = 64;

// Gives each name DOS cannot name a short name that no other name of the folder has, its
// own when free: names that DOS names as they are keep theirs, and the others take their
// turns in byte order of their host names, so the same folder gives the same short names.
void addShortNames(std::vector<DirEntry>& entries, std::vector<DirEntry> unnamed) {
    std::unordered_set<std::string> taken;
    for (const DirEntry& entry : entries) {
        std::string folded = entry.name;
        AnsiUpper(folded.data());
        taken.insert(std::move(folded));
    }
    std::sort(unnamed.begin(), unnamed.end(), [](const DirEntry& a, const DirEntry& b) { return a.hostName < b.hostName; });
    for (DirEntry& entry : unnamed) {
        for (unsigned round = 0; round < kShortNameRounds; ++round) {
            std::string name = shortNameOf(entry.hostName, round);
            if (taken.insert(name).second) {
                entry.name = std::move(name);
                entries.push_back(std::move(entry));
                break;
            }
        }
    }
}

// The entry a name DOS names as it is stands for: one spelled exactly so, or else the first,
// in byte order, that equals it without case.
std::optional<DirEntry> findNamedEntry(const std::string& hostDir, std::string_view name) {
    auto wanted = text::cp932ToUtf8(name);
    if (!wanted || wanted->empty() || wanted->find('/') != std::string::npos) return std::nullopt;
    // The name as written is tried first, which spares reading the folder in the usual
    // case and lets an exact spelling win over names that differ only in case.
    struct stat st;
    if (lstat(joinHostPath(hostDir, *wanted).c_str(), &st) == 0) return DirEntry{*wanted, std::string(name)};
    std::optional<DirEntry> best;
    forEachHostName(hostDir, [&](std::string_view hostName, EntryKind) {
        if (!equalWithoutCase(hostName, *wanted)) return;
        auto candidate = dosNameOf(hostName);
        if (candidate && (!best || *candidate < best->name)) best = DirEntry{std::string(hostName), std::move(*candidate)};
    });
    return best;
}

}  // namespace

std::optional<std::string> dosNameOf(std::string_view hostName) {
    if (hostName.find('\\') != std::string_view::npos) return std::nullopt;
    return text::utf8ToCp932(hostName);
}

std::vector<DirEntry> readDirEntries(const std::string& hostDir) {
    std::vector<DirEntry> out;
    std::vector<DirEntry> unnamed;
    forEachHostName(hostDir, [&](std::string_view hostName, EntryKind kind) {
        if (auto name = dosNameOf(hostName)) {
            out.push_back({std::string(hostName), std::move(*name), kind});
        } else {
            unnamed.push_back({std::string(hostName), {}, kind});
        }
    });
    if (!unnamed.empty()) addShortNames(out, std::move(unnamed));
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<DirEntry> findDirEntry(const std::string& hostDir, std::string_view name) {
    if (auto found = findNamedEntry(hostDir, name)) return found;
    if (!hasShortNameForm(name)) return std::nullopt;
    for (DirEntry& entry : readDirEntries(hostDir)) {
        if (lstrcmpi(entry.name.c_str(), std::string(name).c_str()) == 0) return std::move(entry);
    }
    return std::nullopt;
}

std::optional<std::string> dosNameIn(const std::string& hostDir, std::string_view hostName) {
    if (auto name = dosNameOf(hostName)) return name;
    for (DirEntry& entry : readDirEntries(hostDir)) {
        if (entry.hostName == hostName) return std::move(entry.name);
    }
    return std::nullopt;
}

std::string joinHostPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace kernel
