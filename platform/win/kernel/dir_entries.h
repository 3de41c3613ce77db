// The names in a host folder as DOS sees them: in code page 932, or by a short name where
// DOS cannot name them so (short_name.h), and matched without case, as the FAT file system
// matched them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

// What a folder says an entry is, where its file system tells: Unknown where it does not,
// and for a symbolic link, whose target decides.
enum class EntryKind : unsigned char { Unknown, File, Directory, Other };

// One name of a host folder, as the host spells it and as DOS names it.
struct DirEntry {
    std::string hostName;
    std::string name;
    EntryKind kind = EntryKind::Unknown;
};

// The DOS form of a host name: nullopt when code page 932 cannot hold it, or when it holds
// a backslash, which DOS would take for a separator.
std::optional<std::string> dosNameOf(std::string_view hostName);
// The names of a folder, "." and ".." left out, in byte order of their DOS names; empty
// when the folder cannot be read. A name without a DOS form gets its short name, or, when
// another name of the folder has that one (case aside), the first free one of its further
// rounds, the names taking their turns in byte order of their host names.
std::vector<DirEntry> readDirEntries(const std::string& hostDir);
// Looks a code page 932 name up in a folder: an entry spelled exactly so wins; otherwise
// the first entry, in byte order, that equals it without case; otherwise the entry whose
// short name it is, case aside. nullopt when none is.
std::optional<DirEntry> findDirEntry(const std::string& hostDir, std::string_view name);
// The DOS name a folder's listing gives one of its host names; nullopt when the name has
// no DOS form and the folder does not hold it.
std::optional<std::string> dosNameIn(const std::string& hostDir, std::string_view hostName);
// dir + "/" + name, without doubling the slash after "/".
std::string joinHostPath(std::string_view dir, std::string_view name);

}  // namespace kernel
