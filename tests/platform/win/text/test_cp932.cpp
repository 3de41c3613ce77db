#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// The three menu texts that carry the kana-and-letter mnemonic pair.
const std::string kFilePopup = "\xCC\xA7\xB2\xD9\x28\x1E\x46\x1F\xCC\x29";
const std::string kExitItem = "\x8F\x49\x97\xB9\x28\x1E\x58\x1F\xD8\x29";
const std::string kHelpPopup = "\xCD\xD9\xCC\xDF\x28\x1E\x48\x1F\xCD\x29";

TEST(Cp932, LeadBytesAreTheTwoDoubleByteRanges) {
    struct Case {
        int byte;
        bool lead;
    } cases[] = {{0x00, false}, {0x41, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true},
                 {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xE0, true},  {0xFC, true},
                 {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(c.byte)) != 0, c.lead) << std::hex << c.byte;
    }
}

TEST(Cp932, AnsiUpperChangesOnlyAsciiLettersAndNeverATrailByte) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"sunset.bmp", "SUNSET.BMP"},
        {"c:\\wallpaper\\a1_b.bmp", "C:\\WALLPAPER\\A1_B.BMP"},
        // ツ (83 63) and ト (83 67) end in the bytes of "c" and "g"; ア (83 41) in "A".
        {"ツリー.bmp"_sj, "ツリー.BMP"_sj},
        {"cトa.bmp"_sj, "CトA.BMP"_sj},
        {"アa"_sj, "アA"_sj},
        // Half-width katakana are single bytes; full-width letters are no ASCII letters.
        {"ﾌｧｲﾙx"_sj, "ﾌｧｲﾙX"_sj},
        {"ａｂ"_sj, "ａｂ"_sj},
        // A lead byte cut off by the end of the string is left alone.
        {"ab\x83", "AB\x83"},
        {"", ""},
    };
    ASSERT_EQ(std::string("ツ"_sj), "\x83\x63");
    for (const auto& c : cases) {
        std::string buf = c.in;
        EXPECT_EQ(AnsiUpper(buf.data()), buf.data());
        EXPECT_EQ(buf, c.out) << c.in;
    }
}

TEST(Cp932, AnsiNextStepsOverWholeCharacters) {
    std::string text = "aツｱ"_sj;
    LPCSTR p = text.c_str();
    p = AnsiNext(p);
    EXPECT_EQ(p, text.c_str() + 1);
    p = AnsiNext(p);
    EXPECT_EQ(p, text.c_str() + 3);
    p = AnsiNext(p);
    EXPECT_EQ(p, text.c_str() + 4);
    EXPECT_EQ(AnsiNext(p), p);
    std::string cut = "\x83";
    EXPECT_EQ(AnsiNext(cut.c_str()), cut.c_str() + 1);
}

int sign(int v) { return (v > 0) - (v < 0); }

TEST(Cp932, LstrcmpiFoldsAsciiLettersOnly) {
    struct Case {
        std::string a;
        std::string b;
        int order;
    } cases[] = {
        {"SEA.BMP", "sea.bmp", 0},
        {"abc", "ABD", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"", "a", -1},
        // Letters compare as lower case, so "_" and "[" sort before them.
        {"_x", "a", -1},
        {"[..]", "[abc]", -1},
        {"[-c-]", "[-D-]", -1},
        // Bytes above 0x7F are unsigned: half-width kana after the letters.
        {"\xB1", "z", 1},
        {"ｱ"_sj, "ア"_sj, 1},
        // Trail bytes are not folded: ツ (83 63) and イ (83 43) would be equal if they were.
        {"ツ"_sj, "イ"_sj, 1},
        {"ツ"_sj, "ツ"_sj, 0},
        {"aツ"_sj, "Aツ"_sj, 0},
        {"\x83\x63", "\x83\x63x", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(lstrcmpi(c.a.c_str(), c.b.c_str())), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(sign(lstrcmpi(c.b.c_str(), c.a.c_str())), -c.order) << c.b << " / " << c.a;
    }
}

TEST(Cp932, ByteStringHelpers) {
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen("壁紙"_sj), 4);

    char buf[8];
    EXPECT_EQ(lstrcpyn(buf, "abcdefghij", 5), buf);
    EXPECT_STREQ(buf, "abcd");
    lstrcpyn(buf, "ab", 8);
    EXPECT_STREQ(buf, "ab");
    buf[0] = 'q';
    lstrcpyn(buf, "xyz", 0);
    EXPECT_EQ(buf[0], 'q');
    lstrcpyn(buf, "xyz", 1);
    EXPECT_STREQ(buf, "");
}

TEST(Cp932, MenuTextsSurviveConversionBothWays) {
    struct Case {
        std::string cp932;
        std::string utf8;
    } cases[] = {
        {kFilePopup, "ﾌｧｲﾙ(\x1E" "F\x1Fﾌ)"},
        {kExitItem, "終了(\x1EX\x1Fﾘ)"},
        {kHelpPopup, "ﾍﾙﾌﾟ(\x1EH\x1Fﾍ)"},
    };
    for (const auto& c : cases) {
        auto utf8 = text::cp932ToUtf8(c.cp932);
        ASSERT_TRUE(utf8);
        EXPECT_EQ(*utf8, c.utf8);
        auto back = text::utf8ToCp932(*utf8);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.cp932);
    }
}

TEST(Cp932, TextsCodePage932CannotHoldAreNotConvertible) {
    const char* utf8[] = {
        "\xE2\x82\xAC",      // euro sign
        ("a\xC2\xA5" "b"),   // yen sign, which iconv would turn into a backslash
        "\xE3\x80\x9C",      // wave dash, which would come back as the full-width tilde
        "\xF0\x9F\x98\x80",  // outside the basic plane
        "\xC3",              // cut-off UTF-8
        "\xFF",              // no UTF-8 at all
    };
    for (const char* text : utf8) EXPECT_FALSE(text::utf8ToCp932(text)) << text;

    const char* cp932[] = {"\x80", "\xA0", "\xFD", "abc\x81", "\x81\x7F", "\x81\x20"};
    for (const char* text : cp932) EXPECT_FALSE(text::cp932ToUtf8(text)) << text;

    EXPECT_EQ(text::cp932ToUtf8(""), "");
    EXPECT_EQ(text::utf8ToCp932(""), "");
    EXPECT_EQ(text::cp932ToUtf8("\\"), "\\");
    EXPECT_EQ(text::cp932ToUtf8("ソ"_sj), "ソ");
}

// iconv on its own, without the exactness check of utf8ToCp932.
std::string iconvToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    char out[16] = {};
    char* src = const_cast<char*>(utf8.data());
    std::size_t srcLeft = utf8.size();
    char* dst = out;
    std::size_t dstLeft = sizeof out;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "<error>";
    return std::string(out, dst);
}

std::string utf8Of(std::uint32_t cp) {
    std::string s;
    if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

TEST(Cp932, CompileTimeTableAgreesWithIconv) {
    std::size_t exact = 0;
    for (const auto& entry : sjis_detail::kTable) {
        std::string bytes;
        if (entry.sjis > 0xFF) bytes += static_cast<char>(entry.sjis >> 8);
        bytes += static_cast<char>(entry.sjis & 0xFF);
        std::string utf8 = utf8Of(entry.codePoint);
        ASSERT_EQ(iconvToCp932(utf8), bytes) << std::hex << entry.codePoint;
        // Where the bytes read back as the same character, the checked conversion agrees.
        auto back = text::cp932ToUtf8(bytes);
        ASSERT_TRUE(back) << std::hex << entry.codePoint;
        if (*back == utf8) {
            EXPECT_EQ(text::utf8ToCp932(utf8), bytes) << std::hex << entry.codePoint;
            ++exact;
        } else {
            EXPECT_FALSE(text::utf8ToCp932(utf8)) << std::hex << entry.codePoint;
        }
    }
    EXPECT_GT(exact, 7000u);
}

}  // namespace
