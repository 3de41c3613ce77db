#include "core/wallpaper_list.h"

#include "platform/win/kernel/dos.h"
#include "tests/core/wallpaper_fixture.h"

namespace {

class WallpaperListTest : public test::WallpaperFixture {
protected:
    // A list of n bitmaps 0 .. n-1 with the given next index.
    void fill(CWallpaperList& list, int n, int index) {
        for (int i = 0; i < n; ++i) list.AddTail(bitmap(i).c_str());
        list.m_nIndex = static_cast<std::int16_t>(index);
    }
};

TEST_F(WallpaperListTest, RecordsTheCurrentDirectoryAsItsBrowsePlace) {
    struct Case {
        const char* hostDir;  // below home, which is drive C
        const char* dosDir;
        const char* strDir;
    };
    const Case cases[] = {
        {"", "C:\\", "\\"},
        {"WALLPAPER/SPRING", "C:\\WALLPAPER\\SPRING", "\\WALLPAPER\\SPRING"},
    };
    for (const Case& c : cases) {
        tempHost.makeDir(std::string("home/") + c.hostDir);
        ASSERT_EQ(_chdrive(3), 0);
        ASSERT_EQ(_chdir(c.dosDir), 0) << c.dosDir;
        CWallpaperList list;
        EXPECT_STREQ(list.m_strDir, c.strDir);
        EXPECT_EQ(list.m_chDrive, 'C');
        EXPECT_EQ(list.m_nIndex, 0);
        EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST_F(WallpaperListTest, ApplyNextTakesTheIndexAndWrapsWhatLiesOutside) {
    struct Case {
        int count;
        int index;
        std::vector<int> appliedAfterTwo;
        int indexAfterTwo;
    };
    const Case cases[] = {
        {3, 2, {2, 0}, 1},   // the last path, then the first again
        {3, 0, {0, 1}, 2},
        {3, 7, {0, 1}, 2},   // past the end starts again at 0
        {3, -1, {0, 1}, 2},  // a damaged file's negative index too
        {3, -32768, {0, 1}, 2},
        {1, 0, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        desktop.calls.clear();
        CWallpaperList list;
        fill(list, c.count, c.index);
        list.ApplyNext();
        list.ApplyNext();
        EXPECT_EQ(applied(), c.appliedAfterTwo) << "index " << c.index;
        EXPECT_EQ(list.m_nIndex, c.indexAfterTwo) << "index " << c.index;
    }
}

TEST_F(WallpaperListTest, ApplyNextOnAnEmptyListChangesNothing) {
    CWallpaperList list;
    list.m_nIndex = 5;
    list.ApplyNext();
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(list.m_nIndex, 5);
}

TEST_F(WallpaperListTest, AnUnreadableBitmapStillMovesTheIndexOn) {
    CWallpaperList list;
    list.AddTail("C:\\WALL\\MISSING.BMP");
    list.AddTail(bitmap(1).c_str());
    list.ApplyNext();
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(list.m_nIndex, 1);
    list.ApplyNext();
    EXPECT_EQ(applied(), std::vector<int>{1});
}

TEST_F(WallpaperListTest, CopyAssignmentTakesEveryPartOfTheSource) {
    CWallpaperList target;
    for (const char* p : {"A", "B", "C", "D", "E"}) target.AddTail(p);
    target.m_strDir = "\\OLD";
    target.m_chDrive = 'C';
    target.m_nIndex = 4;

    CWallpaperList source;
    for (const char* p : {"x", "y", "z"}) source.AddTail(p);
    source.m_strDir = "\\NEW\\DIR";
    source.m_chDrive = 'd';
    source.m_nIndex = 2;

    CWallpaperList& result = (target = source);
    EXPECT_EQ(&result, &target);
    std::vector<std::string> paths;
    for (POSITION pos = target.GetHeadPosition(); pos != nullptr;) paths.emplace_back(target.GetNext(pos));
    EXPECT_EQ(paths, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_STREQ(target.m_strDir, "\\NEW\\DIR");
    EXPECT_EQ(target.m_chDrive, 'd');
    EXPECT_EQ(target.m_nIndex, 2);
}

}  // namespace
