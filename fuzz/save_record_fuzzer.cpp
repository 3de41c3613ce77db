// The save record's reader: any bytes either read as a record or are refused, the head
// alone decides how much more is read, a record read writes back to the same bytes, and
// what a save or its undo leaves in the file at any moment is proven to be theirs while a
// file longer than either contents never is.
#include "fuzz/fuzz_host.h"
#include "platform/win/kernel/save_record_format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<kernel::SaveRecordHead> head = kernel::parseSaveRecordHead(input, size);
    std::optional<kernel::SaveRecordContents> record = kernel::parseSaveRecord(input);
    fuzz::require(!record || head, "a record read whole has a head that fits its size");
    if (head) {
        fuzz::require(head->recordSize() == size, "the head accounts for every byte");
        fuzz::require(head->oldSize <= kernel::kMaxRecordedBytes && head->newSize <= kernel::kMaxRecordedBytes,
                      "no content larger than a list is announced");
    }
    if (!record) return 0;
    fuzz::require(kernel::composeSaveRecord(*record) == input, "a record read writes back to the same bytes");

    // Every moment of the save and of its undo, at points the input picks.
    const std::string& oldBytes = record->oldBytes;
    const std::string& newBytes = record->newBytes;
    std::size_t longer = std::max(oldBytes.size(), newBytes.size());
    std::size_t undone = record->inode % (longer + 1);
    std::size_t written = undone + record->device % (longer - undone + 1);
    // The save wrote the new bytes up to `written`, over the old ones; the undo then put
    // the old ones back up to `undone`.
    std::string file = oldBytes;
    if (file.size() < written) file.resize(std::min(written, newBytes.size()));
    for (std::size_t at = 0; at < std::min(written, newBytes.size()); ++at) file[at] = newBytes[at];
    for (std::size_t at = 0; at < std::min(undone, oldBytes.size()); ++at) file[at] = oldBytes[at];
    if (file.size() >= std::min(oldBytes.size(), newBytes.size())) {
        fuzz::require(kernel::isPartialWrite(file, oldBytes, newBytes), "what the save left is proven its own");
    }
    fuzz::require(kernel::isPartialWrite(newBytes, oldBytes, newBytes), "the new bytes in full are the save's");
    fuzz::require(kernel::isPartialWrite(oldBytes, oldBytes, newBytes), "the old bytes are the save's");
    fuzz::require(!kernel::isPartialWrite(std::string(longer + 1, 'x'), oldBytes, newBytes),
                  "a file longer than both contents is another's");
    return 0;
}
