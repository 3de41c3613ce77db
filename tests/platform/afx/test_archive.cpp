#include "platform/afx/archive.h"

#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {


std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

class CArchiveTest : public ::testing::Test {
protected:
    CArchiveTest() { test::mapDrive(temp, 'D', temp.root() + "/work"); }

    // The bytes a storing archive over a new file leaves there once closed.
    std::string stored(const std::function<void(CArchive&)>& store, int bufSize = 512) {
        CFile f;
        EXPECT_TRUE(f.Open("D:\\list.vm", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        CArchive ar(&f, CArchive::store, bufSize);
        store(ar);
        ar.Close();
        f.Close();
        return temp.readFile("work/list.vm");
    }

    // Loads from a file holding the bytes; the cause of the archive exception, or none.
    int loaded(const std::string& bytes, const std::function<void(CArchive&)>& load, int bufSize = 512) {
        temp.writeFile("work/list.vm", bytes);
        CFile f;
        EXPECT_TRUE(f.Open("D:\\list.vm", CFile::modeRead | CFile::shareDenyWrite));
        CArchive ar(&f, CArchive::load, bufSize);
        try {
            load(ar);
        } catch (CArchiveException* e) {
            int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return CArchiveException::none;
    }

    test::TempHost temp;
};

TEST_F(CArchiveTest, CountedStringsUseTheLongFormFrom255Bytes) {
    struct Case {
        int length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, std::string("\x00", 1)},
        {1, "\x01"},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {256, std::string("\xFF\x00\x01", 3)},
        {300, "\xFF\x2C\x01"},
        {65535, "\xFF\xFF\xFF"},
    };
    for (const auto& c : cases) {
        std::string text = repeat('p', c.length);
        EXPECT_EQ(stored([&](CArchive& ar) { ar << CString(text.c_str()); }), c.prefix + text) << c.length;
        CString back("previous");
        EXPECT_EQ(loaded(c.prefix + text + "next", [&](CArchive& ar) { ar >> back; }), CArchiveException::none);
        EXPECT_EQ(back, text.c_str()) << c.length;
        EXPECT_EQ(back.GetLength(), c.length);
    }
}

TEST_F(CArchiveTest, TheLongFormLoadsForAnyLength) {
    CString five;
    CString zero("previous");
    BYTE after = 0;
    std::string bytes = std::string("\xFF\x05\x00", 3) + "abcde" + std::string("\xFF\x00\x00", 3) + "!";
    EXPECT_EQ(loaded(bytes, [&](CArchive& ar) { ar >> five >> zero >> after; }), CArchiveException::none);
    EXPECT_EQ(five, "abcde");
    EXPECT_TRUE(zero.IsEmpty());
    EXPECT_EQ(after, '!');
}

TEST_F(CArchiveTest, AStringKeepsItsZeroBytes) {
    std::string text("C:\\A\0B", 6);
    EXPECT_EQ(stored([&](CArchive& ar) { ar << CString(text.data(), 6); }), "\x06" + text);
    CString back;
    EXPECT_EQ(loaded("\x06" + text, [&](CArchive& ar) { ar >> back; }), CArchiveException::none);
    EXPECT_EQ(back, CString(text.data(), 6));
}

TEST_F(CArchiveTest, AStringTooLongForAWordIsNotStored) {
    CString huge(repeat('x', 65536).c_str());
    CFile f;
    ASSERT_TRUE(f.Open("D:\\list.vm", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    CArchive ar(&f, CArchive::store);
    try {
        ar << huge;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::generic);
        e->Delete();
    }
    ar.Abort();
}

TEST_F(CArchiveTest, NumbersAreLittleEndianAndIntIsAWord) {
    std::string bytes = stored([](CArchive& ar) {
        ar << BYTE{0x81} << 'C' << WORD{0x1234} << short{-2} << int{0x12345} << int{-1} << DWORD{0x89ABCDEF};
    });
    EXPECT_EQ(bytes, std::string("\x81" "C" "\x34\x12" "\xFE\xFF" "\x45\x23" "\xFF\xFF" "\xEF\xCD\xAB\x89", 14));

    BYTE by = 0;
    char ch = 0;
    WORD w = 0;
    short s = 0;
    int i = 0;
    int minusOne = 0;
    DWORD dw = 0;
    EXPECT_EQ(loaded(bytes, [&](CArchive& ar) { ar >> by >> ch >> w >> s >> i >> minusOne >> dw; }),
              CArchiveException::none);
    EXPECT_EQ(by, 0x81);
    EXPECT_EQ(ch, 'C');
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x2345);
    EXPECT_EQ(minusOne, -1);  // a word read into an int keeps its sign
    EXPECT_EQ(dw, 0x89ABCDEFu);
}

TEST_F(CArchiveTest, ReadingPastTheEndIsTheEndOfFileError) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(CArchive&)> load;
    };
    const Case cases[] = {
        {"a byte of nothing", "", [](CArchive& ar) { BYTE b; ar >> b; }},
        {"a word of one byte", "\x01", [](CArchive& ar) { WORD w; ar >> w; }},
        {"a dword of three bytes", "abc", [](CArchive& ar) { DWORD d; ar >> d; }},
        {"a string without its length", "", [](CArchive& ar) { CString s; ar >> s; }},
        {"a long length cut short", "\xFF\x05", [](CArchive& ar) { CString s; ar >> s; }},
        {"a string cut short", "\x05" "abc", [](CArchive& ar) { CString s; ar >> s; }},
        {"a long string cut short", "\xFF\x2C\x01" + repeat('x', 299), [](CArchive& ar) { CString s; ar >> s; }},
        {"a word after the last byte", "\x02\x00", [](CArchive& ar) { WORD w; ar >> w >> w; }},
    };
    for (const auto& c : cases) {
        for (int bufSize : {512, 4}) {
            EXPECT_EQ(loaded(c.bytes, c.load, bufSize), CArchiveException::endOfFile) << c.name << ", buffer " << bufSize;
        }
    }
}

TEST_F(CArchiveTest, AStringCutShortHoldsTheBytesThereWere) {
    CString s("previous");
    EXPECT_EQ(loaded("\x05" "abc", [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile);
    EXPECT_EQ(s, "abc");
}

TEST_F(CArchiveTest, DataLargerThanTheBufferPassesThrough) {
    std::string text = repeat('a', 100) + repeat('b', 300);
    for (int bufSize : {1, 7, 512}) {
        std::string bytes = stored(
            [&](CArchive& ar) {
                ar << WORD{3};
                ar.Write(text.data(), static_cast<UINT>(text.size()));
                ar << CString(text.c_str()) << BYTE{9};
            },
            bufSize);
        ASSERT_EQ(bytes.size(), 2 + 400 + 3 + 400 + 1u) << bufSize;

        WORD w = 0;
        std::string raw(400, '\0');
        CString s;
        BYTE last = 0;
        UINT got = 0;
        EXPECT_EQ(loaded(bytes,
                         [&](CArchive& ar) {
                             ar >> w;
                             ar.Read(raw.data(), 400);
                             ar >> s >> last;
                             got = ar.Read(raw.data(), 10);  // nothing left: fewer bytes, no error
                         },
                         bufSize),
                  CArchiveException::none);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(s, text.c_str());
        EXPECT_EQ(last, 9);
        EXPECT_EQ(got, 0u);
    }
}

TEST_F(CArchiveTest, EachArchiveGoesOneWayOnly) {
    EXPECT_EQ(loaded("\x01", [](CArchive& ar) { ar << BYTE{1}; }), CArchiveException::readOnly);
    CFile f;
    ASSERT_TRUE(f.Open("D:\\list.vm", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    CArchive ar(&f, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_EQ(ar.GetFile(), &f);
    try {
        BYTE b;
        ar >> b;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    ar.Abort();
}

TEST_F(CArchiveTest, AFullDiskFailsWhenTheBufferIsWritten) {
    test::mapDrive(temp, 'E', "/dev");
    CFile f;
    ASSERT_TRUE(f.Open("E:\\full", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    CArchive ar(&f, CArchive::store);
    ar << CString("C:\\WALL\\sea.bmp");  // still in the buffer
    try {
        ar.Close();
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        e->Delete();
    }
    ar.Abort();
}

TEST_F(CArchiveTest, AnArchiveLeftOpenIsFlushedUnlessTold) {
    for (bool noFlush : {false, true}) {
        {
            CFile f;
            ASSERT_TRUE(f.Open("D:\\list.vm", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
            CArchive ar(&f, CArchive::store | (noFlush ? UINT{CArchive::bNoFlushOnDelete} : 0u));
            ar << WORD{0x4243};
        }
        EXPECT_EQ(temp.readFile("work/list.vm"), noFlush ? "" : "CB") << noFlush;
    }
}

TEST_F(CArchiveTest, AbortWritesNothing) {
    EXPECT_EQ(stored([](CArchive& ar) {
                  ar << WORD{1};
                  ar.Abort();
              }),
              "");
}

}  // namespace
