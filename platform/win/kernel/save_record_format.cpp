/*
 * Turns the state of an in-place save into one byte string and back, and judges whether a file
 * holds a mix of old and new contents that an interrupted save could leave. Composing writes
 * signature, five numbers, three variable parts and tail; parsing takes the head first, and only
 * when its lengths match the real size does it slice the rest. Both directions share one fixed
 * layout, so they must change together.
 */
#include "platform/win/kernel/save_record_format.h"

#include <climits>

namespace kernel {
namespace {

// Eight bytes, which with five eight-byte numbers make the 48 of kSaveRecordHeadSize; another
// length would shift every offset read below.
constexpr std::string_view kSignature = "VMSAVE02";
constexpr std::string_view kTail = "VMSAVEND";

void putNumber(std::string& out, std::uint64_t value) {
    // Lowest byte first whatever the host's own order: 258 becomes 02 01 and six zeros.
    for (int i = 0; i < 8; ++i) out += static_cast<char>(value >> (8 * i));
}

std::uint64_t numberAt(std::string_view bytes, std::size_t at) {
    std::uint64_t value = 0;
    // The unsigned cast keeps a byte of 0x80 or more from sign-extending over the higher bits.
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

// How far a and b agree from `from` on.
std::size_t agreeing(std::string_view a, std::string_view b, std::size_t from) {
    std::size_t end = std::min(a.size(), b.size());
    std::size_t at = from;
    while (at < end && a[at] == b[at]) ++at;
    // When from already lies past the shorter text, it comes back unchanged, so a run never moves
    // backwards.
    return at;
}

}  // namespace

std::uint64_t SaveRecordHead::recordSize() const {
    return kSaveRecordHeadSize + targetSize + oldSize + newSize + kTail.size();
}

std::string composeSaveRecord(const SaveRecordContents& c) {
    std::string out;
    out.reserve(kSaveRecordHeadSize + c.target.size() + c.oldBytes.size() + c.newBytes.size() + kTail.size());
    out += kSignature;
    // This order is what the offsets 8, 16, 24, 32 and 40 in parseSaveRecordHead rely on.
    for (std::uint64_t value : {std::uint64_t{c.target.size()}, c.device, c.inode, std::uint64_t{c.oldBytes.size()},
                                std::uint64_t{c.newBytes.size()}}) {
        putNumber(out, value);
    }
    out += c.target;
    out += c.oldBytes;
    out += c.newBytes;
    out += kTail;
    return out;
}

std::optional<SaveRecordHead> parseSaveRecordHead(std::string_view bytes, std::uint64_t recordSize) {
    if (bytes.size() < kSaveRecordHeadSize || bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
    SaveRecordHead head;
    head.targetSize = numberAt(bytes, 8);
    head.device = numberAt(bytes, 16);
    head.inode = numberAt(bytes, 24);
    head.oldSize = numberAt(bytes, 32);
    head.newSize = numberAt(bytes, 40);
    // Each length is checked alone first, so that their sum cannot wrap.
    bool sensible = head.targetSize > 0 && head.targetSize < PATH_MAX && head.oldSize <= kMaxRecordedBytes &&
                    head.newSize <= kMaxRecordedBytes;
    // An exact match keeps every later slice within the bytes.
    if (!sensible || head.recordSize() != recordSize) return std::nullopt;
    return head;
}

std::optional<SaveRecordContents> parseSaveRecord(std::string_view bytes) {
    std::optional<SaveRecordHead> head = parseSaveRecordHead(bytes, bytes.size());
    if (!head) return std::nullopt;
    std::string_view body = bytes.substr(kSaveRecordHeadSize);
    std::string_view target = body.substr(0, head->targetSize);
    // Only an absolute path of one name per byte string can have been a save's target.
    if (target.front() != '/' || target.find('\0') != std::string_view::npos) return std::nullopt;
    if (bytes.substr(bytes.size() - kTail.size()) != kTail) return std::nullopt;
    SaveRecordContents contents;
    contents.target = target;
    contents.device = head->device;
    contents.inode = head->inode;
    contents.oldBytes = body.substr(head->targetSize, head->oldSize);
    contents.newBytes = body.substr(head->targetSize + head->oldSize, head->newSize);
    return contents;
}

bool isPartialWrite(std::string_view file, std::string_view oldBytes, std::string_view newBytes) {
    std::size_t shorter = std::min(oldBytes.size(), newBytes.size());
    std::size_t longer = std::max(oldBytes.size(), newBytes.size());
    if (file.size() < shorter || file.size() > longer) return false;
    // The longest run of each kind is as good as any: a byte the old and the new
    // contents share belongs to either.
    std::size_t undone = agreeing(file, oldBytes, 0);
    // With old "aaaa", new "bbbb" and file "abba", undone is 1 and written 3, and the old bytes
    // match to the end: true. "abab" stops at 3 of 4: false.
    std::size_t written = agreeing(file, newBytes, undone);
    if (written == file.size()) return true;
    return file.size() <= oldBytes.size() && agreeing(file, oldBytes, written) == file.size();
}

}  // namespace kernel
