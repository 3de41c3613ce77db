#include "platform/afx/afx_string.h"

#include "platform/win/text/sjis_literal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string bytes(const CString& s) { return std::string(static_cast<LPCSTR>(s), s.GetLength()); }

TEST(CString, ConstructionKeepsTheBytesItIsGiven) {
    EXPECT_EQ(bytes(CString("C:\\WALL")), "C:\\WALL");
    EXPECT_EQ(bytes(CString(static_cast<LPCSTR>(nullptr))), "");
    EXPECT_EQ(bytes(CString("ab\0cd")), "ab");
    EXPECT_EQ(bytes(CString("ab\0cd", 5)), std::string("ab\0cd", 5));
    EXPECT_EQ(bytes(CString('x', 3)), "xxx");
    EXPECT_EQ(bytes(CString('x', 0)), "");
    EXPECT_EQ(CString("ab\0cd", 5).GetLength(), 5);
    EXPECT_STREQ(static_cast<LPCSTR>(CString("ab\0cd", 5)), "ab");
}

TEST(CString, LengthEmptinessAndBytes) {
    CString s("壁紙"_sj);
    EXPECT_EQ(s.GetLength(), 4);  // lengths count bytes
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(static_cast<BYTE>(s[0]), 0x95);
    EXPECT_EQ(s.GetAt(4), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(CString, ConcatenationInEveryForm) {
    CString dir("C:\\WALL");
    EXPECT_EQ(dir + "\\" + CString("sea.bmp"), "C:\\WALL\\sea.bmp");
    EXPECT_EQ("[" + dir + ']', "[C:\\WALL]");
    EXPECT_EQ('-' + CString("c") + '-', "-c-");
    CString s;
    s += "ab";
    s += 'c';
    s += CString("de");
    s += static_cast<LPCSTR>(nullptr);
    EXPECT_EQ(s, "abcde");
}

TEST(CString, EqualityIsExactAndCaseSensitive) {
    EXPECT_TRUE(CString("SEA.BMP") == "SEA.BMP");
    EXPECT_FALSE(CString("SEA.BMP") == "sea.bmp");
    EXPECT_TRUE(CString("a") != CString("a "));
    EXPECT_TRUE("x" == CString("x"));
    EXPECT_FALSE(CString("ab\0c", 4) == CString("ab"));
}

TEST(CString, PiecesAreClampedToTheString) {
    struct Case {
        const char* name;
        CString piece;
        const char* expected;
    };
    const CString s("ABCDEF");
    const Case cases[] = {
        {"Left 2", s.Left(2), "AB"},       {"Left 0", s.Left(0), ""},
        {"Left -1", s.Left(-1), ""},       {"Left 9", s.Left(9), "ABCDEF"},
        {"Mid 2", s.Mid(2), "CDEF"},       {"Mid 2,3", s.Mid(2, 3), "CDE"},
        {"Mid 4,9", s.Mid(4, 9), "EF"},    {"Mid -2,3", s.Mid(-2, 3), "ABC"},
        {"Mid 7", s.Mid(7), ""},           {"Mid 1,-1", s.Mid(1, -1), ""},
        {"Right 2", s.Right(2), "EF"},     {"Right 9", s.Right(9), "ABCDEF"},
        {"Right -1", s.Right(-1), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.piece, c.expected) << c.name;
}

TEST(CString, SearchesFindWholeCharactersOnly) {
    // 表 is 95 5C: its trail byte is a backslash that a search must not take for one.
    const CString path("C:\\表\\表"_sj);
    struct Case {
        const char* name;
        int found;
        int expected;
    };
    const Case cases[] = {
        {"first backslash", path.Find('\\'), 2},
        {"last backslash", path.ReverseFind('\\'), 5},
        {"in a trail byte only", CString("表"_sj).Find('\\'), -1},
        {"last in a trail byte only", CString("表"_sj).ReverseFind('\\'), -1},
        {"missing", path.Find('x'), -1},
        {"substring", path.Find("\\表"_sj), 2},
        {"substring from a trail byte", CString("表a"_sj).Find("\\a"), -1},
        {"empty substring", path.Find(""), 0},
        {"plain text", CString("wallpaper.bmp").Find(".bmp"), 9},
        {"plain last", CString("a.b.c").ReverseFind('.'), 3},
    };
    for (const auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.name;
}

TEST(CString, MakeUpperLeavesTrailBytesAlone) {
    // テ is 83 65: its trail byte is a lower-case e.
    CString s("c:\\wall\\テsea.bmp"_sj);
    s.MakeUpper();
    EXPECT_EQ(s, "C:\\WALL\\テSEA.BMP"_sj);
}

TEST(CString, BuffersSetTheLengthWhenReleased) {
    CString s("old");
    char* buffer = s.GetBuffer(10);
    EXPECT_STREQ(buffer, "old");
    std::strcpy(buffer, "new text");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "new text");

    s.GetBuffer(20);
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "new");

    char* fixed = s.GetBufferSetLength(5);
    EXPECT_EQ(s.GetLength(), 5);
    std::memcpy(fixed, "a\0b\0c", 5);
    EXPECT_EQ(bytes(s), std::string("a\0b\0c", 5));
}

}  // namespace
