/*
 * Checks the bitmap decoder by building small files from their fields and comparing the decoded
 * pixels with expected ones. Helpers fill in a BitmapLayout and adjust its header or masks,
 * bitmapFile turns it into bytes, and the fixture's temporary folder holds the file to be read.
 * The tests cover whole decoding, rows read on demand from an opened file, refused files, and
 * headers that claim far more than the file holds. Expected pixels are listed top row first, while
 * a layout's bits follow the file: bottom row first unless the height is negative.
 */
#include "platform/win/gdi/bitmap.h"

#include "tests/support/bitmap_files.h"
#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <new>

namespace {

using test::bitmapFile;
using test::BitmapLayout;
using test::le16;
using test::le32;

constexpr std::uint32_t K = 0xFF000000;  // black, and the opaque bits of every pixel

// Takes ints so that values such as 0x80 fit in the braces without a narrowing error, and keeps
// zero bytes, where a conversion from a string literal would stop.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// A palette whose entry i is (i, 2i, 3i), so that every index shows in the pixel.
std::vector<std::uint32_t> ramp(int entries) {
    std::vector<std::uint32_t> palette;
    // Entry 15 is 0x0F1E2D. Up to index 85 the three values stay in their own bytes (3 x 85 =
    // 255); the table of 256 entries serves only in a file that is refused, where no colour is
    // compared.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(entries); ++i) palette.push_back(i << 16 | (2 * i) << 8 | 3 * i);
    return palette;
}
std::uint32_t rampColour(std::uint32_t i) { return K | i << 16 | (2 * i) << 8 | 3 * i; }

class BitmapTest : public ::testing::Test {
protected:
    std::optional<gdi::Picture> decode(const std::string& fileBytes) {
        return gdi::decodeBitmap(temp.writeFile("picture.bmp", fileBytes));
    }
    test::TempHost temp;
};

struct GoodCase {
    const char* name;
    BitmapLayout layout;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;  // top row first
};

// The bits are taken as given, so the caller must include each row's padding. A palette of ramp(4)
// at 8 bits sets coloursUsed to 4, as 4 is less than 256, while ramp(16) at 4 bits fills the table
// and leaves the field alone.
BitmapLayout layout(std::int32_t w, std::int32_t h, std::uint32_t bpp, std::vector<std::uint32_t> palette, std::string bits,
                std::uint32_t compression = 0) {
    BitmapLayout s;
    s.width = w;
    s.height = h;
    s.bitCount = bpp;
    s.palette = std::move(palette);
    s.bits = std::move(bits);
    s.compression = compression;
    // A palette shorter than the depth allows says how many colours it holds.
    if (bpp <= 8 && s.palette.size() < (1u << bpp)) s.coloursUsed = static_cast<std::uint32_t>(s.palette.size());
    return s;
}

BitmapLayout core(BitmapLayout s) {
    s.core = true;
    s.headerSize = 12;
    return s;
}

BitmapLayout withHeaderSize(BitmapLayout s, std::uint32_t size) {
    s.headerSize = size;
    return s;
}

// Bit fields with these masks (red, green, blue, perhaps alpha).
BitmapLayout withMasks(BitmapLayout s, std::vector<std::uint32_t> masks) {
    // Compression 3 marks bit fields. This helper and withHeaderSize change different fields, so
    // they can be applied in either order, and the cases use both.
    s.compression = 3;
    s.masks = std::move(masks);
    return s;
}

// The bytes of 16- or 32-bit pixels, each little-endian.
std::string words16(std::initializer_list<std::uint32_t> values) {
    std::string out;
    for (std::uint32_t v : values) out += le16(v);
    return out;
}
std::string words32(std::initializer_list<std::uint32_t> values) {
    std::string out;
    for (std::uint32_t v : values) out += le32(v);
    return out;
}

// A 16-bit bitmap of 3 x 2 pixels in 5-6-5 bit fields, a colour table of two before its bits.
BitmapLayout bitFields565() {
    // Three 16-bit pixels take 6 bytes, so a fourth zero word fills each row to 8. The bottom row
    // holds pure red, green and blue; a decoder that began right after the masks would read the
    // two table entries as pixels.
    BitmapLayout s = withMasks(layout(3, 2, 16, {0x123456, 0x654321}, words16({0xF800, 0x07E0, 0x001F, 0, 0, 0, 0, 0})),
                               {0xF800, 0x07E0, 0x001F});
    s.coloursUsed = 2;
    return s;
}

// The file of one pixel in bit fields with these masks.
std::string onePixel(std::uint32_t bitCount, std::vector<std::uint32_t> masks, std::uint32_t headerSize = 40) {
    // Four zero bytes are a complete row at 16, 24 or 32 bits, so a refusal comes from the masks
    // or the header and not from missing bits.
    BitmapLayout s = withMasks(layout(1, 1, bitCount, {}, std::string(4, '\0')), std::move(masks));
    return bitmapFile(withHeaderSize(s, headerSize));
}

BitmapLayout lyingSizes(BitmapLayout s) {
    s.fileSize = 0;
    s.imageSize = 1;
    return s;
}

const std::uint32_t C0 = 0xFF102030, C1 = 0xFFF0E0D0;
// P0 is the same value as K, so a pixel of palette index 0 cannot be told from one left black. The
// run-length cases of goodCases draw with nonzero indices.
const std::uint32_t P0 = rampColour(0), P1 = rampColour(1), P2 = rampColour(2), P3 = rampColour(3);

// In the first case 9 bits need two bytes, padded to four: 0x80 0x80 gives C1, seven C0 and C1 for
// the bottom row, which therefore comes last in the pixels. Fields narrower than 8 bits are scaled
// to the full range: blue 16 of 31 in 0x7C10 becomes 0x84, and green 1 of 63 in 0x0020 becomes 4.
// Wider fields drop their low bits: 0x200 of ten bits becomes 0x80.
std::vector<GoodCase> goodCases() {
    return {
        {"1 bit, 9 wide: rows padded to 32 bits, bottom row first",
         layout(9, 2, 1, {0x102030, 0xF0E0D0}, bytes({0x80, 0x80, 0, 0, 0x7F, 0x00, 0, 0})),
         9, 2,
         {C0, C1, C1, C1, C1, C1, C1, C1, C0,  //
          C1, C0, C0, C0, C0, C0, C0, C0, C1}},
        {"4 bits: high nibble first",
         layout(3, 2, 4, ramp(16), bytes({0x12, 0x30, 0, 0, 0xF0, 0x70, 0, 0})),
         3, 2,
         {rampColour(15), P0, rampColour(7), P1, P2, P3}},
        {"8 bits with 4 colours used: a higher index is black",
         layout(3, 2, 8, ramp(4), bytes({0, 1, 2, 0, 3, 200, 1, 0})),
         3, 2,
         {P3, K, P1, P0, P1, P2}},
        {"24 bits: blue, green, red",
         layout(3, 2, 24, {}, bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0})),
         3, 2,
         {0xFF0C0B0A, 0xFF0F0E0D, 0xFF121110, 0xFF030201, 0xFF060504, 0xFF090807}},
        {"24 bits top-down: negative height, top row first",
         layout(1, -2, 24, {}, bytes({1, 2, 3, 0, 4, 5, 6, 0})),
         1, 2,
         {0xFF030201, 0xFF060504}},
        {"OS/2 1.x, 4 bits with RGB triples",
         core(layout(3, 2, 4, ramp(16), bytes({0x12, 0x30, 0, 0, 0xF0, 0x70, 0, 0}))),
         3, 2,
         {rampColour(15), P0, rampColour(7), P1, P2, P3}},
        {"OS/2 1.x, 1 bit",
         core(layout(2, 1, 1, {0x102030, 0xF0E0D0}, bytes({0x40, 0, 0, 0}))),
         2, 1,
         {C0, C1}},
        {"OS/2 1.x, 24 bits",
         core(layout(1, 1, 24, {}, bytes({1, 2, 3, 0}))),
         1, 1,
         {0xFF030201}},
        {"a later, longer header read by its Windows 3 fields",
         withHeaderSize(layout(3, 1, 8, ramp(4), bytes({3, 2, 1, 0})), 124),
         3, 1,
         {P3, P2, P1}},
        {"16 bits without bit fields: 5-5-5, the top bit unused",
         layout(3, 1, 16, {}, words16({0xFFFF, 0x0421, 0x7C10, 0})),
         3, 1,
         {0xFFFFFFFF, 0xFF080808, 0xFFFF0084}},
        {"16 bits, 5-6-5 bit fields after the header and a colour table not used",
         bitFields565(),
         3, 2,
         {K, K, K, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        {"16 bits, 5-6-5 bit fields inside a header of 52 bytes",
         withHeaderSize(withMasks(layout(2, 1, 16, {}, words16({0x0020, 0xFFFF})), {0xF800, 0x07E0, 0x001F}), 52),
         2, 1,
         {0xFF000400, 0xFFFFFFFF}},
        {"16 bits, 4-4-4 bit fields in a V4 header, top-down, the top 4 bits unused",
         withHeaderSize(withMasks(layout(2, -2, 16, {}, words16({0x0F00, 0x0123, 0xF000, 0x0FFF})),
                                  {0x0F00, 0x00F0, 0x000F}),
                        108),
         2, 2,
         {0xFFFF0000, 0xFF112233, K, 0xFFFFFFFF}},
        {"16 bits, runs of 1, 10 and 5 bits: one bit is off or full, ten keep their top 8",
         withMasks(layout(4, 1, 16, {}, words16({0x8000, 0x7FE0, 0x0020, 0x0080})), {0x8000, 0x7FE0, 0x001F}),
         4, 1,
         {0xFFFF0000, 0xFF00FF00, K, 0xFF000100}},
        {"32 bits without bit fields: a byte each of blue, green, red, then one unused",
         layout(2, 1, 32, {}, bytes({1, 2, 3, 0xAA, 4, 5, 6, 0})),
         2, 1,
         {0xFF030201, 0xFF060504}},
        {"32 bits, a V5 header's masks not read without bit fields",
         [] {
             BitmapLayout s = withHeaderSize(layout(1, 1, 32, {}, bytes({1, 2, 3, 4})), 124);
             // Used as masks these would put red in the low byte and give 0xFF010203; the fixed
             // order of blue, green, red gives 0xFF030201.
             s.masks = {0xFF, 0xFF00, 0xFF0000};
             return s;
         }(),
         1, 1,
         {0xFF030201}},
        {"32 bits, bit fields in any order: red in the low byte",
         withMasks(layout(1, -1, 32, {}, bytes({1, 2, 3, 0xAA})), {0x0000FF, 0x00FF00, 0xFF0000}),
         1, 1,
         {0xFF010203}},
        {"32 bits, 10-10-10 bit fields: the top 8 bits of each",
         withMasks(layout(1, 1, 32, {}, words32({0x3FF00000 | 0x200 << 10 | 0x003})),
                   {0x3FF00000, 0x000FFC00, 0x000003FF}),
         1, 1,
         {0xFFFF8000}},
        {"32 bits with alpha as GIMP and ImageMagick write them: alpha not read",
         withMasks(withHeaderSize(layout(2, 2, 32, {},
                                         words32({0x80445566, 0xFF778899, 0x00112233, 0x7FFFFFFF})),
                                  124),
                   {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}),
         2, 2,
         {0xFF112233, 0xFFFFFFFF, 0xFF445566, 0xFF778899}},
        {"the file's size and the bits' size are not read",
         lyingSizes(layout(1, 1, 16, {}, words16({0x7C00, 0}))),
         1, 1,
         {0xFFFF0000}},
        {"RLE8: runs, literal with padding, clipped run, delta, skipped pixels black",
         layout(4, 3, 8, ramp(16),
              bytes({3, 5, 0, 0,                    // bottom row: 5 5 5, then the end of the line
                     0, 3, 1, 2, 3, 0, 2, 7, 0, 0,  // literal 1 2 3 (padded), a run of 7 cut at the edge
                     1, 9, 0, 2, 2, 0, 1, 4,        // 9, move right by 2, then 4
                     0, 1}),                        // end of bitmap
              1),
         4, 3,
         {rampColour(9), K, K, rampColour(4),  //
          P1, P2, P3, rampColour(7),           //
          rampColour(5), rampColour(5), rampColour(5), K}},
        {"RLE8: a delta past the top row ends it without the end mark",
         layout(2, 2, 8, ramp(4), bytes({2, 1, 0, 2, 0, 5}), 1),
         2, 2,
         {K, K, P1, P1}},
        {"RLE4: alternating nibbles, odd literal padded to a word",
         layout(5, 2, 4, ramp(16), bytes({3, 0xAB, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0, 0, 1}), 2),
         5, 2,
         {P1, P2, P3, rampColour(4), rampColour(5),  //
          rampColour(10), rampColour(11), rampColour(10), K, K}},
    };
}

TEST_F(BitmapTest, EveryFormDecodesToItsPixels) {
    for (const auto& c : goodCases()) {
        auto picture = decode(bitmapFile(c.layout));
        ASSERT_TRUE(picture.has_value()) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
        EXPECT_EQ(picture->pixels, c.pixels) << c.name;
    }
}

TEST_F(BitmapTest, AnAlphaBitmapAsGimpWritesItShowsItsColoursOpaque) {
    const std::vector<std::uint32_t> argb = {0x00102030, 0x80405060, 0xFF708090, 0x7FA0B0C0, 0x01FFFFFF, 0xFE000000};
    std::string file = test::alphaBitmap32(3, 2, argb);
    // Checks the helper's file before the decoder: 14 bytes of file header, 124 of V5 header, then
    // 6 pixels of 4 bytes. The bits therefore begin at 138, and the four masks stand 40 bytes into
    // the V5 header.
    ASSERT_EQ(file.size(), 14 + 124 + 24u);
    EXPECT_EQ(file.substr(10, 4), le32(138));
    EXPECT_EQ(file.substr(14 + 40, 20), le32(0xFF0000) + le32(0xFF00) + le32(0xFF) + le32(0xFF000000) + "BGRs");
    auto picture = decode(file);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->pixels,
              (std::vector<std::uint32_t>{0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFFFFFFF, K}));
}

TEST_F(BitmapTest, ABitmapLargerThanTheReadBufferDecodes) {
    // A row of 301 pixels is 903 bytes, padded to 904, so 300 rows make 271,200 bytes of bits, and
    // every row has a padding byte to skip.
    std::vector<std::uint32_t> pixels = test::tellingPixels(301, 300);
    auto picture = decode(test::bitmapFile24(301, 300, pixels));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->pixels, pixels);
}

// Every row of the picture, in the order given, each read in two parts.
std::vector<std::uint32_t> rowsInOrder(const gdi::Picture& picture, const std::vector<int>& order) {
    std::vector<std::uint32_t> out(std::size_t(picture.width) * std::size_t(picture.height), 0);
    // The right part is read before the left, so readRow cannot count on moving forward within a
    // row. For width 301 that is 201 pixels from column 100, then columns 0 to 99. The output
    // starts as 0, which lacks the opaque bits, so a pixel left unwritten shows in the comparison.
    const int split = picture.width / 3;
    for (int y : order) {
        std::uint32_t* row = out.data() + std::size_t(y) * std::size_t(picture.width);
        EXPECT_TRUE(picture.readRow(y, split, picture.width - split, row + split)) << y;
        EXPECT_TRUE(picture.readRow(y, 0, split, row)) << y;
    }
    return out;
}

// 24-bit rows as they stand in the file, in the order of the pixels' rows given.
std::string bits24(int width, const std::vector<std::uint32_t>& pixels) {
    std::string bits;
    // For width 301, 903 % 4 is 3 and one byte is added. The outer % 4 turns 4 into 0 for a row
    // that already ends on a boundary, as 4 pixels of 12 bytes do.
    const std::size_t pad = (4 - (std::size_t(width) * 3) % 4) % 4;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        bits += static_cast<char>(pixels[i]);
        bits += static_cast<char>(pixels[i] >> 8);
        bits += static_cast<char>(pixels[i] >> 16);
        if ((i + 1) % std::size_t(width) == 0) bits += std::string(pad, '\0');
    }
    return bits;
}

TEST_F(BitmapTest, RowsReadFromTheFileInAnyOrderAreThePictures) {
    const int w = 301, h = 300;  // more rows than the read buffer holds
    const std::vector<std::uint32_t> telling = test::tellingPixels(w, h);
    // RLE8 of 40 x 100 over several strips of rows: five rows from the bottom, a move up and
    // right to row 45, ten pixels there, 24 rows more, and the end; the rest stays black.
    std::string runs;
    for (int y = 0; y < 5; ++y) runs += bytes({40, y % 4, 0, 0});
    // After five ended lines the position is column 0 of row 5; 3 right and 40 up reach column 3
    // of row 45. The end of that line leads to row 46, where the next loop starts.
    runs += bytes({0, 2, 3, 40, 10, 1, 0, 0});
    for (int y = 46; y < 70; ++y) runs += bytes({40, y % 4, 0, 0});
    runs += bytes({0, 1});
    std::vector<std::uint32_t> runPixels;
    for (int top = 0; top < 100; ++top)
        for (int x = 0; x < 40; ++x) {
            // The pixels are listed from the top but the runs count rows from the bottom, so top
            // 99 is row 0.
            const int y = 99 - top;
            const bool row = y < 5 || (y >= 46 && y < 70);
            runPixels.push_back(row ? rampColour(std::uint32_t(y % 4)) : y == 45 && x >= 3 && x < 13 ? P1 : K);
        }
    struct Case {
        const char* name;
        std::string bytes;
        // A reference, so the vectors above must outlive the cases.
        const std::vector<std::uint32_t>& pixels;
    };
    const Case cases[] = {
        {"24 bits, bottom-up", test::bitmapFile24(w, h, telling), telling},
        {"24 bits, top-down", bitmapFile(layout(w, -h, 24, {}, bits24(w, telling))), telling},
        {"RLE8 with a move over rows", bitmapFile(layout(40, 100, 8, ramp(4), runs, 1)), runPixels},
    };
    for (const Case& c : cases) {
        // openBitmap leaves pixels empty, and readRow supplies the rows instead. The picture ends
        // with the loop body, before the next case writes to the same file name.
        std::optional<gdi::Picture> picture = gdi::openBitmap(temp.writeFile("rows.bmp", c.bytes));
        ASSERT_TRUE(picture.has_value()) << c.name;
        EXPECT_TRUE(picture->pixels.empty()) << c.name << ": read as it is drawn";
        std::vector<int> down, up, outward;
        for (int y = 0; y < picture->height; ++y) {
            down.push_back(y);
            up.push_back(picture->height - 1 - y);
            // Alternates around the middle: with 300 rows the order is 149, 150, 148, 151 and so
            // on to 0 and 299. Heights must be even, because an odd one would give row -1 at the
            // last step.
            outward.push_back(y % 2 ? picture->height / 2 + y / 2 : picture->height / 2 - 1 - y / 2);
        }
        EXPECT_EQ(rowsInOrder(*picture, down), c.pixels) << c.name << ", from the top";
        EXPECT_EQ(rowsInOrder(*picture, up), c.pixels) << c.name << ", from the bottom";
        EXPECT_EQ(rowsInOrder(*picture, outward), c.pixels) << c.name << ", from the middle out";
    }
}

TEST_F(BitmapTest, AFileCutShortAfterItWasOpenedFailsItsRows) {
    const std::string path = temp.writeFile("short.bmp", test::bitmapFile24(301, 300, test::tellingPixels(301, 300)));
    std::optional<gdi::Picture> picture = gdi::openBitmap(path);
    ASSERT_TRUE(picture.has_value());
    // Shortens the file in place, so the cut shows whether the picture keeps it open or opens it
    // again. In this bottom-up file the top row lies last, behind 299 rows of 904 bytes, far
    // beyond byte 4096.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    std::vector<std::uint32_t> row(301);
    EXPECT_FALSE(picture->readRow(0, 0, 301, row.data()));
    EXPECT_FALSE(gdi::held(*picture).has_value());
}

TEST_F(BitmapTest, AnythingElseIsNoBitmap) {
    // Two rows of 9 bytes, each padded to 12, make these 24 bytes complete, so cutting a single
    // byte is enough to spoil the file.
    std::string good = bitmapFile(layout(3, 2, 24, {}, std::string(24, '\x11')));
    // Dropping the last four bytes removes the second run and the end mark, so only the bottom row
    // is left.
    std::string goodRle = bitmapFile(layout(2, 2, 8, ramp(4), bytes({2, 1, 0, 0, 2, 2, 0, 1}), 1));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // An entry should have one thing wrong, or it could be refused for another reason. The
    // overlapping masks share bit 0x0800, 0x0F0F is two runs, and bit fields cut after 8 bytes
    // keep two masks of three. With 20000 x 20000 both sides stay below the width that 40000
    // exceeds, so the pixel count is at fault.
    const Case cases[] = {
        {"empty file", ""},
        {"text", "This is not a bitmap at all, only some text."},
        {"header cut short", good.substr(0, 30)},
        {"palette cut short", bitmapFile(layout(1, 1, 8, ramp(256), "")).substr(0, 54 + 100)},
        {"bits one byte short", good.substr(0, good.size() - 1)},
        {"run-length bits cut before the last row", goodRle.substr(0, goodRle.size() - 4)},
        {"run-length literal cut short", bitmapFile(layout(8, 1, 8, ramp(4), bytes({0, 5, 1, 2}), 1))},
        {"32 bits one byte short", bitmapFile(layout(1, 2, 32, {}, std::string(7, '\0')))},
        {"16 bits in the OS/2 1.x header", bitmapFile(core(layout(2, 1, 16, {}, std::string(4, '\0'))))},
        {"32 bits in the OS/2 1.x header", bitmapFile(core(layout(1, 1, 32, {}, std::string(4, '\0'))))},
        {"2 bits", bitmapFile(layout(1, 1, 2, ramp(4), std::string(4, '\0')))},
        {"two planes", [] {
             BitmapLayout s = layout(1, 1, 24, {}, std::string(4, '\0'));
             s.planes = 2;
             return bitmapFile(s);
         }()},
        {"bit fields at 8 bits", bitmapFile(layout(1, 1, 8, ramp(4), std::string(4, '\0'), 3))},
        {"bit fields at 24 bits", onePixel(24, {0xFF0000, 0xFF00, 0xFF})},
        {"bit fields with no red", onePixel(16, {0, 0x07E0, 0x001F})},
        {"bit fields with no masks at all", onePixel(32, {0, 0, 0})},
        {"bit fields whose masks overlap", onePixel(16, {0xF800, 0x0FE0, 0x001F})},
        {"a mask of two runs", onePixel(16, {0xF000, 0x0F0F, 0x00F0})},
        {"a mask beyond a 16-bit pixel", onePixel(16, {0xF8000, 0x07E0, 0x001F})},
        {"bit fields cut short after the header", bitmapFile(bitFields565()).substr(0, 14 + 40 + 8)},
        {"bits among the masks", [] {
             BitmapLayout s = bitFields565();
             // The three masks fill bytes 54 to 65, so an offset of 58 points at the second one.
             s.bitsOffset = 14 + 40 + 4;
             return bitmapFile(s);
         }()},
        {"bit fields in a header too short to hold them", onePixel(16, {0xF800, 0x07E0, 0x001F}, 44)},
        {"a V5 header that says the bits begin inside it", [] {
             BitmapLayout s = withHeaderSize(layout(1, 1, 24, {}, std::string(4, '\0')), 124);
             // With 124 bytes of header after the first 14, the bits cannot begin before 138; 54
             // would fit a header of 40.
             s.bitsOffset = 54;
             return bitmapFile(s);
         }()},
        {"a V5 header longer than the file", onePixel(32, {0xFF0000, 0xFF00, 0xFF}, 124).substr(0, 60)},
        {"JPEG inside", bitmapFile(layout(1, 1, 0, {}, std::string(4, '\0'), 4))},
        {"PNG inside", bitmapFile(layout(1, 1, 0, {}, std::string(4, '\0'), 5))},
        {"alpha bit fields of Windows CE", onePixel(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}).replace(30, 4, le32(6))},
        {"RLE8 at 4 bits", bitmapFile(layout(2, 1, 4, ramp(16), bytes({2, 1, 0, 1}), 1))},
        {"RLE4 at 8 bits", bitmapFile(layout(2, 1, 8, ramp(16), bytes({2, 1, 0, 1}), 2))},
        {"top-down RLE8", bitmapFile(layout(2, -1, 8, ramp(4), bytes({2, 1, 0, 1}), 1))},
        {"top-down RLE4", bitmapFile(layout(2, -1, 4, ramp(16), bytes({2, 0x11, 0, 1}), 2))},
        {"no width", bitmapFile(layout(0, 1, 24, {}, std::string(4, '\0')))},
        {"no height", bitmapFile(layout(1, 0, 24, {}, ""))},
        {"negative width", bitmapFile(layout(-3, 1, 24, {}, std::string(12, '\0')))},
        {"wider than 16-bit GDI reaches", bitmapFile(layout(40000, 1, 8, ramp(4), bytes({0, 1}), 1))},
        {"more pixels than a desktop could show", bitmapFile(layout(20000, 20000, 8, ramp(4), bytes({0, 1}), 1))},
        {"unknown header size", bitmapFile(withHeaderSize(layout(1, 1, 24, {}, std::string(4, '\0')), 20))},
        {"bits inside the header", [] {
             BitmapLayout s = layout(1, 1, 24, {}, std::string(4, '\0'));
             s.bitsOffset = 20;
             return bitmapFile(s);
         }()},
        {"bits past the end of the file", [] {
             BitmapLayout s = layout(1, 1, 24, {}, "");
             s.bitsOffset = 4000;
             // Cut back to the two headers, so that the file ends well before the offset it names.
             return bitmapFile(s).substr(0, 54);
         }()},
        {"OS/2 array of bitmaps", "BA" + good.substr(2)},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode(c.bytes).has_value()) << c.name;
}

// Runs body in a child process whose address space has only 64 MB to spare: a decoder that
// took 256 MB of pixel memory would fail to get it (exit code 2).
int withLittleMemory(const std::function<int()>& body) {
    // Works in a child because a lowered hard limit would bind the tests that follow, and an
    // ordinary process cannot raise it again. The result is body's own code, 2 when memory ran
    // out, or 3 when the limit could not be set, so body should keep to other values.
    return test::inChildProcess([&] {
        std::size_t pages = 0;
        // The first number in statm is the process's total size in pages, the quantity RLIMIT_AS
        // restricts. With 4096-byte pages, 50,000 pages are 204,800,000 bytes, and 64 MB more puts
        // the limit at 271,908,864.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + (std::size_t{64} << 20);
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
        try {
            return body();
        } catch (const std::bad_alloc&) {
            return 2;
        }
    });
}

TEST_F(BitmapTest, AHeaderThatPromisesMoreRowsThanTheFileHoldsTakesNoPixelMemory) {
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines this macro. Clang is asked through __has_feature in a nested #if, because a
    // compiler without it could not parse the call within the same condition.
    GTEST_SKIP() << "the address sanitizer maps far more than any limit this test sets";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer maps far more than any limit this test sets";
#endif
#endif
    // Each claims 8192 x 8192 pixels (256 MB decoded) and holds almost nothing after its header.
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A decoder that reserved 8192 x 8192 x 4 bytes on the header's word would hit the limit at
    // once. The files run out at different points: before the first row, after one row, after one
    // run-length line, and after a move up of 255 rows.
    const Case cases[] = {
        {"24 bits, no rows at all", bitmapFile(layout(8192, 8192, 24, {}, ""))},
        {"8 bits, one row of 8192", bitmapFile(layout(8192, 8192, 8, ramp(4), std::string(8192, '\1')))},
        {"RLE8, one line and no end", bitmapFile(layout(8192, 8192, 8, ramp(4), bytes({4, 1, 0, 0}), 1))},
        {"32 bits in bit fields, no rows at all",
         bitmapFile(withMasks(layout(8192, 8192, 32, {}, ""), {0xFF0000, 0xFF00, 0xFF}))},
        {"RLE4, moves up and stops", bitmapFile(layout(8192, 8192, 4, ramp(16), bytes({0, 2, 0, 255}), 2))},
    };
    for (const Case& c : cases) {
        std::string path = temp.writeFile("lying.bmp", c.bytes);
        // 0 means that decodeBitmap returned no picture, the one right answer here; running out of
        // memory must not pass as a refusal.
        EXPECT_EQ(withLittleMemory([&] { return gdi::decodeBitmap(path).has_value() ? 1 : 0; }), 0)
            << c.name << " (1: decoded, 2: out of memory)";
    }
    // The same limit leaves room for a real picture of the file's size.
    std::string small = temp.writeFile("small.bmp", test::bitmapFile24(64, 64, test::tellingPixels(64, 64)));
    // The meaning of 0 and 1 is turned round, since this file has to decode. Without this check, a
    // limit too tight for any picture could make the refusals above prove nothing.
    EXPECT_EQ(withLittleMemory([&] { return gdi::decodeBitmap(small).has_value() ? 0 : 1; }), 0);
}

TEST_F(BitmapTest, OnlyARegularFileCanBeABitmap) {
    EXPECT_FALSE(gdi::decodeBitmap(temp.root() + "/missing.bmp").has_value());
    EXPECT_FALSE(gdi::decodeBitmap(temp.makeDir("folder.bmp")).has_value());
    // A FIFO would hold up a reader that waits for a writer; it is refused at once.
    std::string fifo = temp.root() + "/fifo.bmp";
    // Mode 0600 lets the owner read it, so the refusal is due to its kind and not to permissions.
    // As nothing writes to it, a plain blocking open would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(gdi::decodeBitmap(fifo).has_value());
}

}  // namespace
