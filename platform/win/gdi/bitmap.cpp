#include "platform/win/gdi/bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gdi {
namespace {

constexpr std::int64_t kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
constexpr std::uint32_t kBlack = 0xFF000000;

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER, OS/2 1.x
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER, Windows 3.x
constexpr std::uint32_t kMaskedHeaderSize = 52;  // the shortest later header, which holds the masks

std::uint32_t le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Plain reads of a regular file through one buffer that serves the whole file, where every
// read says whether the bytes were there. Reads go by offset, so a seek costs no call.
class ByteSource {
public:
    explicit ByteSource(const std::string& path) {
        // O_NONBLOCK keeps a FIFO from holding up the open; it is refused just after.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return;
        }
        m_fd = fd;
        m_size = static_cast<std::uint64_t>(st.st_size);
    }
    ~ByteSource() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The file's size when it was opened.
    std::uint64_t size() const { return m_size; }
    bool seek(std::uint64_t offset) {
        if (offset > INT64_MAX) return false;
        if (offset >= m_start && offset - m_start <= m_end) {
            m_pos = static_cast<std::size_t>(offset - m_start);
        } else {
            m_start = offset;
            m_pos = m_end = 0;
        }
        return true;
    }
    // The next n bytes, held in the buffer until the next call; nullptr when the file ends first.
    const std::uint8_t* take(std::size_t n) {
        if (m_end - m_pos < n && !fill(n)) return nullptr;
        const std::uint8_t* bytes = m_buffer.data() + m_pos;
        m_pos += n;
        return bytes;
    }
    bool read(std::uint8_t* out, std::size_t n) {
        const std::uint8_t* bytes = take(n);
        if (bytes) std::memcpy(out, bytes, n);
        return bytes != nullptr;
    }
    bool next(std::uint8_t& byte) {
        const std::uint8_t* bytes = take(1);
        if (bytes) byte = *bytes;
        return bytes != nullptr;
    }
    // Where the next byte comes from.
    std::uint64_t tell() const { return m_start + m_pos; }
    // The n bytes at offset, as take() hands them out. A read outside the buffer fills it
    // in the direction the reads go: on from the bytes, or, going back (the rows of a
    // bottom-up file from the top), up to them.
    const std::uint8_t* at(std::uint64_t offset, std::size_t n) {
        if (offset < m_start || offset - m_start + n > m_end) {
            const std::size_t span = std::max(n, kBufferBytes);
            const std::uint64_t from = offset < m_start && offset + n >= span ? offset + n - span : offset;
            m_start = from;
            m_pos = m_end = 0;
            if (!fill(static_cast<std::size_t>(offset - from) + n)) return nullptr;
        }
        m_pos = static_cast<std::size_t>(offset - m_start) + n;
        return m_buffer.data() + (offset - m_start);
    }

private:
    static constexpr std::size_t kBufferBytes = 128 * 1024;

    // Moves the unread bytes to the front and reads on until n are there.
    bool fill(std::size_t n) {
        if (m_buffer.size() < std::max(n, kBufferBytes)) m_buffer.resize(std::max(n, kBufferBytes));
        const std::size_t unread = m_end - m_pos;
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, unread);
        m_start += m_pos;
        m_pos = 0;
        m_end = unread;
        while (m_end < n) {
            const ssize_t got = ::pread(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end,
                                        static_cast<off_t>(m_start + m_end));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            m_end += static_cast<std::size_t>(got);
        }
        return true;
    }

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_start = 0;  // the file offset of the buffer's first byte
    std::size_t m_pos = 0;      // the next byte to hand out
    std::size_t m_end = 0;      // the bytes read into the buffer
};

// Where a 16- or 32-bit pixel holds one colour: a run of bits from `shift` up, of which
// at most the top 8 are kept, and the level on 0 to 255 that each kept value stands for.
struct Channel {
    int shift = 0;
    std::uint32_t top = 0;  // the largest kept value: 2^bits - 1
    std::array<std::uint8_t, 256> level{};
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, always positive
    bool topDown = false;
    bool core = false;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colours = 0;       // palette entries in the file
    std::uint32_t entrySize = 0;     // 3 (RGBTRIPLE) or 4 (RGBQUAD)
    std::uint64_t paletteOffset = 0;
    std::uint64_t bitsOffset = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green and blue of a 16- or 32-bit pixel
    std::array<Channel, 3> channels{};     // the same, ready for decoding
};

bool runLength(const Layout& l) { return l.compression == BI_RLE8 || l.compression == BI_RLE4; }
// Pixels of 16 or 32 bits, whose colours masks place.
bool packed(const Layout& l) { return l.bitCount == 16 || l.bitCount == 32; }

// Masks as Windows reads them: each colour one run of bits within the pixel, and no bit
// given to two colours. Alpha is no concern of a desktop and its mask is not read.
bool masksFit(const std::array<std::uint32_t, 3>& masks, std::uint32_t bitCount) {
    const std::uint64_t room = (std::uint64_t{1} << bitCount) - 1;
    std::uint32_t taken = 0;
    for (std::uint32_t mask : masks) {
        if (mask == 0 || mask > room || (mask & taken) != 0) return false;
        std::uint32_t run = mask >> std::countr_zero(mask);
        if ((run & (run + 1)) != 0) return false;
        taken |= mask;
    }
    return true;
}

bool consistent(const Layout& l, std::uint32_t planes) {
    bool depth = l.bitCount == 1 || l.bitCount == 4 || l.bitCount == 8 || l.bitCount == 24 ||
                 (!l.core && packed(l));
    bool packing = l.compression == BI_RGB || (l.compression == BI_RLE8 && l.bitCount == 8) ||
                   (l.compression == BI_RLE4 && l.bitCount == 4) ||
                   (l.compression == BI_BITFIELDS && packed(l));
    bool masks = !packed(l) || masksFit(l.masks, l.bitCount);
    // Windows knows no top-down compressed bitmap.
    bool order = !(l.topDown && runLength(l));
    bool size = l.width > 0 && l.height > 0 && l.width <= kMaxSide && l.height <= kMaxSide &&
                l.width * l.height <= kMaxPixels;
    return planes == 1 && depth && packing && masks && order && size && l.bitsOffset >= l.paletteOffset;
}

// A mask's run as a channel. A run longer than 8 bits keeps its top 8; a shorter one
// spreads its values evenly over 0 to 255, so that a full field is full intensity.
Channel channelOf(std::uint32_t mask) {
    Channel c;
    c.shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    if (bits > 8) {
        c.shift += bits - 8;
        bits = 8;
    }
    c.top = (1u << bits) - 1;
    for (std::uint32_t v = 0; v <= c.top; ++v) c.level[v] = static_cast<std::uint8_t>((v * 255 + c.top / 2) / c.top);
    return c;
}

// The masks of a 16- or 32-bit bitmap. Bit fields name them: after Windows 3's header,
// inside the later ones, which begin with the same fields and go on with the masks. Without
// bit fields a 16-bit pixel is 5-5-5 and a 32-bit one holds a byte of each colour under an
// unused one, whatever masks a later header holds.
bool readMasks(ByteSource& in, std::uint32_t headerSize, Layout& l) {
    if (l.compression != BI_BITFIELDS) {
        l.masks = l.bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                   : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
        return true;
    }
    if (headerSize != kInfoHeaderSize && headerSize < kMaskedHeaderSize) return false;
    std::uint8_t masks[12];
    if (!in.read(masks, sizeof masks)) return false;
    l.masks = {le32(masks), le32(masks + 4), le32(masks + 8)};
    if (headerSize == kInfoHeaderSize) l.paletteOffset += sizeof masks;
    return true;
}

// The file and information headers. Headers longer than Windows 3's (those of later
// versions) begin with the same fields and are read by them.
std::optional<Layout> readLayout(ByteSource& in) {
    std::uint8_t head[14 + 4];
    if (!in.read(head, sizeof head) || head[0] != 'B' || head[1] != 'M') return std::nullopt;
    Layout l;
    l.bitsOffset = le32(head + 10);
    std::uint32_t headerSize = le32(head + 14);
    l.paletteOffset = 14 + std::uint64_t{headerSize};
    std::uint32_t planes = 0;
    if (headerSize == kCoreHeaderSize) {
        std::uint8_t core[8];
        if (!in.read(core, sizeof core)) return std::nullopt;
        l.core = true;
        l.width = le16(core);
        l.height = le16(core + 2);
        planes = le16(core + 4);
        l.bitCount = le16(core + 6);
        l.entrySize = 3;
        l.colours = l.bitCount <= 8 ? 1u << l.bitCount : 0;
    } else if (headerSize >= kInfoHeaderSize) {
        std::uint8_t info[36];
        if (!in.read(info, sizeof info)) return std::nullopt;
        l.width = static_cast<std::int32_t>(le32(info));
        std::int64_t height = static_cast<std::int32_t>(le32(info + 4));
        l.topDown = height < 0;
        l.height = height < 0 ? -height : height;
        planes = le16(info + 8);
        l.bitCount = le16(info + 10);
        l.compression = le32(info + 12);
        std::uint32_t used = le32(info + 28);
        std::uint32_t full = l.bitCount <= 8 ? 1u << l.bitCount : 0;
        l.colours = used != 0 && used < full ? used : full;
        l.entrySize = 4;
        if (packed(l) && !readMasks(in, headerSize, l)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!consistent(l, planes)) return std::nullopt;
    if (packed(l)) {
        for (std::size_t i = 0; i < l.masks.size(); ++i) l.channels[i] = channelOf(l.masks[i]);
    }
    return l;
}

using Palette = std::array<std::uint32_t, 256>;

// 256 colours: those of the file, then black for any index it does not define.
std::optional<Palette> readPalette(ByteSource& in, const Layout& l) {
    Palette palette;
    palette.fill(kBlack);
    std::uint8_t entry[4];
    if (l.colours > 0 && !in.seek(l.paletteOffset)) return std::nullopt;
    for (std::uint32_t i = 0; i < l.colours; ++i) {
        if (!in.read(entry, l.entrySize)) return std::nullopt;
        palette[i] = kBlack | (entry[2] << 16) | (entry[1] << 8) | entry[0];
    }
    return palette;
}

// Each row takes a whole number of 32-bit words.
std::size_t rowStride(const Layout& l) { return static_cast<std::size_t>((l.width * l.bitCount + 31) / 32 * 4); }

// The rows' forms: palette indexes of 1, 4 or 8 bits, blue-green-red bytes, and 16- or
// 32-bit pixels whose colours the masks place. Each turns one row of the file's bits
// into `width` pixels.
void decodeIndexedRow(const std::uint8_t* row, const Layout& l, const Palette& palette, std::uint32_t* dest) {
    for (std::int64_t x = 0; x < l.width; ++x) {
        switch (l.bitCount) {
            case 1: dest[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: dest[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            default: dest[x] = palette[row[x]];
        }
    }
}

void decodeTrueColourRow(const std::uint8_t* row, const Layout& l, std::uint32_t* dest) {
    for (std::int64_t x = 0; x < l.width; ++x) {
        const std::uint8_t* bgr = row + 3 * x;
        dest[x] = kBlack | (bgr[2] << 16) | (bgr[1] << 8) | bgr[0];
    }
}

void decodePackedRow(const std::uint8_t* row, const Layout& l, std::uint32_t* dest) {
    const auto& [red, green, blue] = l.channels;
    for (std::int64_t x = 0; x < l.width; ++x) {
        std::uint32_t pixel = l.bitCount == 16 ? le16(row + 2 * x) : le32(row + 4 * x);
        dest[x] = kBlack | red.level[(pixel >> red.shift) & red.top] << 16 |
                  green.level[(pixel >> green.shift) & green.top] << 8 | blue.level[(pixel >> blue.shift) & blue.top];
    }
}

void decodeRow(const std::uint8_t* row, const Layout& l, const Palette& palette, std::uint32_t* dest) {
    if (l.bitCount <= 8) {
        decodeIndexedRow(row, l, palette, dest);
    } else if (l.bitCount == 24) {
        decodeTrueColourRow(row, l, dest);
    } else {
        decodePackedRow(row, l, dest);
    }
}

// A place in a run-length encoded stream: the offset of a code and the pixel it draws at,
// y counted from the bottom.
struct RunPoint {
    std::uint64_t offset = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Walks run-length encoded bits, from the bottom row up, from the point `from` until the
// row `until` begins (or the picture is done), handing each pixel drawn to put(x, y, index)
// with y counted from the bottom and each point before a code to mark(point); false when
// the stream stops before that. Pixels the code skips are not handed on (they stay black,
// as in the freshly made bitmap Windows draws them into); runs past the right edge are
// clipped.
template <typename Put, typename Mark>
bool walkRunLength(ByteSource& in, const Layout& l, RunPoint from, std::int64_t until, Put put, Mark mark) {
    if (!in.seek(from.offset)) return false;
    bool fourBits = l.compression == BI_RLE4;
    std::int64_t x = from.x;
    std::int64_t y = from.y;
    until = std::min(until, l.height);
    auto draw = [&](std::uint8_t index) {
        if (x < l.width && y < l.height) put(x, y, index);
        ++x;
    };
    std::uint8_t count = 0;
    std::uint8_t value = 0;
    // Once every row is done, nothing later can be drawn; a stream that stops before that
    // is a file cut short.
    while (y < until) {
        mark(RunPoint{in.tell(), x, y});
        if (!in.next(count) || !in.next(value)) return false;
        if (count > 0) {
            for (int i = 0; i < count; ++i) draw(fourBits ? (i % 2 ? value & 0xF : value >> 4) : value);
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                return true;
            case 2: {  // move right and up
                std::uint8_t dx = 0;
                std::uint8_t dy = 0;
                if (!in.next(dx) || !in.next(dy)) return false;
                x += dx;
                y += dy;
                break;
            }
            default: {  // literal pixels, padded to a 16-bit word
                int bytes = fourBits ? (value + 1) / 2 : value;
                std::uint8_t literal[256];
                if (!in.read(literal, static_cast<std::size_t>(bytes + bytes % 2))) return false;
                for (int i = 0; i < value; ++i) {
                    draw(fourBits ? (i % 2 ? literal[i / 2] & 0xF : literal[i / 2] >> 4) : literal[i]);
                }
            }
        }
    }
    return true;
}

// Rows of an uncompressed bitmap, decoded from the file as they are asked for.
class FileRows final : public PictureRows {
public:
    FileRows(std::unique_ptr<ByteSource> in, const Layout& l, const Palette& palette)
        : m_in(std::move(in)), m_layout(l), m_palette(palette), m_stride(rowStride(l)) {}

    bool read(int y, int x, int count, std::uint32_t* out) override {
        const std::int64_t fileRow = m_layout.topDown ? y : m_layout.height - 1 - y;
        const std::uint8_t* bits = m_in->at(m_layout.bitsOffset + std::uint64_t(fileRow) * m_stride, m_stride);
        if (!bits) return false;
        if (x == 0 && count == m_layout.width) {
            decodeRow(bits, m_layout, m_palette, out);
            return true;
        }
        // Part of a row (a picture wider than its monitor) goes through a row of its own.
        m_row.resize(std::size_t(m_layout.width));
        decodeRow(bits, m_layout, m_palette, m_row.data());
        std::copy(m_row.begin() + x, m_row.begin() + x + count, out);
        return true;
    }

private:
    std::unique_ptr<ByteSource> m_in;
    Layout m_layout;
    Palette m_palette;
    std::size_t m_stride;
    std::vector<std::uint32_t> m_row;
};

// Rows of a run-length encoded bitmap. The stream runs from the bottom row up, so it is
// decoded in strips of rows, each from the point where its first row begins (found when the
// file was checked); the last few strips decoded are kept, one for each place on the desktop
// that draws from another part of the picture.
class RunLengthRows final : public PictureRows {
public:
    static constexpr std::int64_t kStripRows = 32;

    RunLengthRows(std::unique_ptr<ByteSource> in, const Layout& l, const Palette& palette, std::vector<RunPoint> starts)
        : m_in(std::move(in)), m_layout(l), m_palette(palette), m_starts(std::move(starts)) {}

    bool read(int y, int x, int count, std::uint32_t* out) override {
        const std::int64_t fileRow = m_layout.height - 1 - y;
        const Strip* strip = stripOf(fileRow / kStripRows);
        if (!strip) return false;
        const auto* from = strip->pixels.data() + std::size_t(fileRow % kStripRows) * std::size_t(m_layout.width) + x;
        std::copy(from, from + count, out);
        return true;
    }

private:
    static constexpr std::size_t kKeptStrips = 4;

    struct Strip {
        std::int64_t index = -1;
        std::vector<std::uint32_t> pixels;  // kStripRows rows, from the strip's bottom row up
    };

    const Strip* stripOf(std::int64_t index) {
        auto kept = std::find_if(m_kept.begin(), m_kept.end(), [index](const Strip& s) { return s.index == index; });
        if (kept != m_kept.end()) {
            std::rotate(m_kept.begin(), kept, kept + 1);  // the newest first
            return &m_kept.front();
        }
        if (m_kept.size() < kKeptStrips) m_kept.emplace_back();
        std::rotate(m_kept.begin(), m_kept.end() - 1, m_kept.end());
        Strip& strip = m_kept.front();
        strip.index = -1;
        strip.pixels.assign(std::size_t(kStripRows) * std::size_t(m_layout.width), kBlack);
        // A strip no code reaches (the stream ended below it) stays black.
        if (std::size_t(index) < m_starts.size()) {
            const std::int64_t bottom = index * kStripRows;
            const bool walked = walkRunLength(
                *m_in, m_layout, m_starts[std::size_t(index)], bottom + kStripRows,
                [&](std::int64_t px, std::int64_t py, std::uint8_t colour) {
                    strip.pixels[std::size_t(py - bottom) * std::size_t(m_layout.width) + std::size_t(px)] = m_palette[colour];
                },
                [](const RunPoint&) {});
            if (!walked) return nullptr;
        }
        strip.index = index;
        return &strip;
    }

    std::unique_ptr<ByteSource> m_in;
    Layout m_layout;
    Palette m_palette;
    std::vector<RunPoint> m_starts;  // where each strip's first row begins
    std::vector<Strip> m_kept;       // the newest first
};

// Whether the file holds every row the header promises, known before any row is decoded:
// the uncompressed rows must fit in the file; a compressed stream is walked once to its end
// without drawing, noting in `starts` where each strip of rows begins.
bool holdsItsRows(ByteSource& in, const Layout& l, std::vector<RunPoint>& starts) {
    if (!runLength(l)) {
        return l.bitsOffset <= in.size() && rowStride(l) * static_cast<std::uint64_t>(l.height) <= in.size() - l.bitsOffset;
    }
    return walkRunLength(
        in, l, RunPoint{l.bitsOffset, 0, 0}, l.height, [](std::int64_t, std::int64_t, std::uint8_t) {},
        [&starts](const RunPoint& point) {
            while (std::int64_t(starts.size()) * RunLengthRows::kStripRows <= point.y) starts.push_back(point);
        });
}

}  // namespace

std::optional<Picture> openBitmap(const std::string& hostPath) {
    auto in = std::make_unique<ByteSource>(hostPath);
    if (!in->isOpen()) return std::nullopt;
    std::optional<Layout> layout = readLayout(*in);
    if (!layout) return std::nullopt;
    auto palette = readPalette(*in, *layout);
    std::vector<RunPoint> starts;
    if (!palette || !holdsItsRows(*in, *layout, starts)) return std::nullopt;
    Picture picture;
    picture.width = static_cast<int>(layout->width);
    picture.height = static_cast<int>(layout->height);
    if (!runLength(*layout)) {
        picture.source = std::make_shared<FileRows>(std::move(in), *layout, *palette);
    } else {
        picture.source = std::make_shared<RunLengthRows>(std::move(in), *layout, *palette, std::move(starts));
    }
    return picture;
}

std::optional<Picture> decodeBitmap(const std::string& hostPath) {
    std::optional<Picture> picture = openBitmap(hostPath);
    return picture ? held(*picture) : std::nullopt;
}

}  // namespace gdi
