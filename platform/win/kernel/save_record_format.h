// The bytes of a save record, and the one proof the undo of a save rests on: that a file
// still holds only what that save (or the undo of it) wrote. A record is a head of fixed
// size that gives every length, then the target's path, its old bytes, the new bytes the
// save was writing, and a tail that tells a record written whole from anything else; the
// head is checked against the record's size before any of the rest is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kernel {

struct SaveRecordContents {
    std::string target;     // the file written in place, an absolute path, links resolved
    std::uint64_t device = 0;  // the file's device and inode when its save began
    std::uint64_t inode = 0;
    std::string oldBytes;   // its contents before
    std::string newBytes;   // what the save was writing over them
};

// The lengths a head announces.
struct SaveRecordHead {
    std::uint64_t targetSize = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t oldSize = 0;
    std::uint64_t newSize = 0;
    // The size of the whole record the head begins.
    std::uint64_t recordSize() const;
};

// The head's size: what is read first.
constexpr std::size_t kSaveRecordHeadSize = 48;
// No list is larger than this: 65535 paths and the browse folder, each the longest a
// counted string holds, and the fixed fields. A record holds two contents at most this size.
constexpr std::uint64_t kMaxRecordedBytes = 2 + 65535ull * (3 + 65535) + (3 + 65535) + 2 + 2;

std::string composeSaveRecord(const SaveRecordContents& contents);
// The head at the start of bytes, when it is one a record of recordSize bytes can have:
// the right signature, a target path of a sensible length, contents no larger than a list,
// and lengths that add up to the record's size exactly.
std::optional<SaveRecordHead> parseSaveRecordHead(std::string_view bytes, std::uint64_t recordSize);
// The whole record, when bytes are one written whole.
std::optional<SaveRecordContents> parseSaveRecord(std::string_view bytes);

// Whether the file's bytes are what a save of newBytes over oldBytes leaves at any moment,
// and what its undo leaves at any moment after that: the old bytes up to one point, the
// new ones up to a later point, and the old ones again after it, in a length between the
// two contents' lengths. A file rewritten by anyone else after the save was cut short is
// not, unless it came out byte for byte the same.
bool isPartialWrite(std::string_view file, std::string_view oldBytes, std::string_view newBytes);

}  // namespace kernel
