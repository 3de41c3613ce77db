#include "core/wallpaper_list.h"

#include "platform/afx/afx_file.h"
#include "platform/afx/exception.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

class ListFileTest : public ::testing::Test {
protected:
    std::string save(CWallpaperList& list) {
        CFile file;
        EXPECT_TRUE(file.Open("C:\\LIST.VM", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        {
            CArchive ar(&file, CArchive::store);
            list.Serialize(ar);
            ar.Close();
        }
        file.Close();
        return tempHost.readFile("home/LIST.VM");
    }

    // Loads the bytes into the list; false when the archive reported the end of the file.
    bool load(const std::string& content, CWallpaperList& list) {
        tempHost.writeFile("home/LIST.VM", content);
        CFile file;
        EXPECT_TRUE(file.Open("C:\\LIST.VM", CFile::modeRead | CFile::shareDenyWrite));
        bool ok = true;
        try {
            CArchive ar(&file, CArchive::load);
            list.Serialize(ar);
            ar.Close();
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            e->Delete();
            ok = false;
        }
        file.Close();
        return ok;
    }

    static std::vector<std::string> paths(const CWallpaperList& list) {
        std::vector<std::string> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.emplace_back(list.GetNext(pos));
        return out;
    }

    test::TempHost tempHost;
};

const std::string kExample = bytes({0x02, 0x00, 0x12, 'C', ':', '\\', 'W', 'A', 'L', 'L', '\\', 's', 'u', 'n', 's', 'e',
                                    't', '.', 'b', 'm', 'p', 0x0F, 'C', ':', '\\', 'W', 'A', 'L', 'L', '\\', 's', 'e', 'a',
                                    '.', 'b', 'm', 'p', 0x05, '\\', 'W', 'A', 'L', 'L', 0x43, 0x00, 0x01, 0x00});

TEST_F(ListFileTest, TheTwoPathExampleIsExactlyItsFortySevenBytes) {
    CWallpaperList list;
    list.AddTail("C:\\WALL\\sunset.bmp");
    list.AddTail("C:\\WALL\\sea.bmp");
    list.m_strDir = "\\WALL";
    list.m_chDrive = 'C';
    list.m_nIndex = 1;
    EXPECT_EQ(save(list), kExample);

    CWallpaperList loaded;
    ASSERT_TRUE(load(kExample, loaded));
    EXPECT_EQ(paths(loaded), (std::vector<std::string>{"C:\\WALL\\sunset.bmp", "C:\\WALL\\sea.bmp"}));
    EXPECT_STREQ(loaded.m_strDir, "\\WALL");
    EXPECT_EQ(loaded.m_chDrive, 'C');
    EXPECT_EQ(loaded.m_nIndex, 1);
}

TEST_F(ListFileTest, AnEmptyListAtTheRootOfCIsEightBytes) {
    CWallpaperList list;
    list.m_strDir = "\\";
    list.m_chDrive = 'C';
    list.m_nIndex = 0;
    EXPECT_EQ(save(list), bytes({0x00, 0x00, 0x01, 0x5C, 0x43, 0x00, 0x00, 0x00}));
}

TEST_F(ListFileTest, LongPathsTakeTheLongLengthFromTwoHundredFiftyFiveBytes) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {{254, bytes({0xFE})}, {255, bytes({0xFF, 0xFF, 0x00})}, {300, bytes({0xFF, 0x2C, 0x01})}};
    for (const Case& c : cases) {
        CWallpaperList list;
        std::string path(c.length, 'p');
        list.AddTail(path.c_str());
        list.m_strDir = "";
        std::string file = save(list);
        EXPECT_EQ(file.substr(2, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(file.substr(2 + c.prefix.size(), c.length), path) << c.length;

        CWallpaperList loaded;
        ASSERT_TRUE(load(file, loaded));
        EXPECT_EQ(paths(loaded), std::vector<std::string>{path});
    }
}

TEST_F(ListFileTest, LoadingTakesTheDriveFromTheLowByteAndTheIndexWithItsSign) {
    CWallpaperList list;
    ASSERT_TRUE(load(bytes({0x00, 0x00, 0x00, 0x63, 0x01, 0xFF, 0xFF}), list));
    EXPECT_EQ(list.m_chDrive, 'c');
    EXPECT_EQ(list.m_nIndex, -1);
    EXPECT_STREQ(list.m_strDir, "");
}

// The drive is a signed byte widened with its sign: a drive byte of 0x80 or more, which a
// list file's low byte can leave there, is written back with FF as its high byte.
TEST_F(ListFileTest, TheDriveIsWrittenWidenedWithItsSign) {
    struct Case {
        int stored;  // the drive word in the file that is loaded
        std::string written;
    };
    const Case cases[] = {
        {0x0043, bytes({0x43, 0x00})}, {0x007F, bytes({0x7F, 0x00})}, {0x0080, bytes({0x80, 0xFF})},
        {0x00E0, bytes({0xE0, 0xFF})}, {0x01FF, bytes({0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        CWallpaperList list;
        ASSERT_TRUE(load(bytes({0x00, 0x00, 0x00, c.stored & 0xFF, c.stored >> 8, 0x02, 0x00}), list)) << c.stored;
        EXPECT_EQ(save(list), bytes({0x00, 0x00, 0x00}) + c.written + bytes({0x02, 0x00})) << c.stored;
    }
}

TEST_F(ListFileTest, LoadingReplacesThePathsCutsAtAZeroByteAndIgnoresWhatFollows) {
    CWallpaperList list;
    for (const char* p : {"old1", "old2", "old3"}) list.AddTail(p);
    std::string file = bytes({0x02, 0x00, 0x03, 'a', 0x00, 'b', 0xFF, 0x02, 0x00, 'c', 'd', 0x01, '\\', 0x44, 0x00,
                              0x07, 0x00, 'x', 'y', 'z'});
    ASSERT_TRUE(load(file, list));
    EXPECT_EQ(paths(list), (std::vector<std::string>{"a", "cd"}));
    EXPECT_STREQ(list.m_strDir, "\\");
    EXPECT_EQ(list.m_chDrive, 'D');
    EXPECT_EQ(list.m_nIndex, 7);
}

TEST_F(ListFileTest, AFileCutAnywhereBeforeTheEndOfTheIndexIsTheEndOfFileError) {
    for (std::size_t cut = 0; cut < kExample.size(); ++cut) {
        CWallpaperList list;
        list.m_nIndex = 9;
        EXPECT_FALSE(load(kExample.substr(0, cut), list)) << "cut at " << cut;
        // The index is the last field, so a failed load never reaches it.
        EXPECT_EQ(list.m_nIndex, 9) << "cut at " << cut;
    }
}

}  // namespace
