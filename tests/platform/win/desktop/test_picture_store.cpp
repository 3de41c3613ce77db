/*
 * Writes pictures through a PictureStore and checks which files its folder holds afterwards. A
 * change starts with begin(), and add() writes each picture at once under a new number and returns
 * its path, or nothing if it fails. How the change ends decides what stays: commit() removes the
 * earlier wallpapers, keep() leaves old and new, and a change destroyed without either takes its
 * own files away. Several tests use inner blocks so that this end comes before the folder is read.
 */
#include "platform/win/desktop/picture_store.h"

#include <fstream>

#include "desktop_fixture.h"

namespace desktop::test {
namespace {

class PictureStoreTest : public DesktopTest {};

// One byte is enough, since these files matter by their names and are not read as pictures.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST_F(PictureStoreTest, WritesThePixelsAsPng) {
    const gdi::Picture picture = pattern(5, 3);
    auto change = store().begin();
    const auto path = change.add(picture);
    ASSERT_TRUE(path);
    EXPECT_EQ(std::filesystem::path(*path).parent_path(), cache());
    const QImage image = load(*path);
    ASSERT_EQ(image.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(image.pixel(x, y), picture.pixels[y * 5 + x]) << x << "," << y;
}

// A desktop drawn row by row into the file is the desktop composed whole, pixel for pixel.
TEST_F(PictureStoreTest, WritesADesktopDrawnRowByRow) {
    const gdi::Picture picture = pattern(3, 2);
    for (const Placement placement : {Placement::Centred, Placement::Tiled}) {
        auto change = store().begin();
        // The 8x5 desktop is split into two monitors of 4x5, so each row crosses the border
        // between them.
        const auto path = change.add(DesktopRows(picture, placement, 8, 5, {Area{0, 0, 4, 5}, Area{4, 0, 4, 5}}));
        ASSERT_TRUE(path);
        const gdi::Picture expected = composeDesktop(picture, placement, 8, 5, {Area{0, 0, 4, 5}, Area{4, 0, 4, 5}});
        const QImage image = load(*path);
        ASSERT_EQ(image.size(), QSize(8, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(image.pixel(x, y), expected.pixels[y * 8 + x]) << x << "," << y;
    }
}

TEST_F(PictureStoreTest, TheSamePictureGetsANewNameAtEachChange) {
    std::string first, second;
    {
        auto change = store().begin();
        first = change.add(pattern(2, 2)).value();
        // The second change begins only after this one has ended, so it finds the first picture as
        // an earlier wallpaper.
        change.commit();
    }
    {
        auto change = store().begin();
        second = change.add(pattern(2, 2)).value();
        change.commit();
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(cachedFiles(), std::set<std::string>{std::filesystem::path(second).filename().string()});
}

TEST_F(PictureStoreTest, CommitRemovesOnlyEarlierWallpapers) {
    std::filesystem::create_directories(cache());
    // The highest number present, from which the new names 42 and 43 follow. The other two files
    // do not have the wallpaper-number form and must outlive the commit.
    touch(cache() + "/wallpaper-41.png");
    touch(cache() + "/desktop.png");
    touch(cache() + "/notes.txt");
    auto change = store().begin();
    const auto a = change.add(pattern(1, 1));
    // Two pictures in one change: the commit must spare both, not just the last one added.
    const auto b = change.add(pattern(1, 1));
    ASSERT_TRUE(a && b);
    // Numbering goes on past what is there, so no name the desktop shows comes back.
    EXPECT_EQ(std::filesystem::path(*a).filename(), "wallpaper-42.png");
    EXPECT_EQ(std::filesystem::path(*b).filename(), "wallpaper-43.png");
    change.commit();
    EXPECT_EQ(cachedFiles(), (std::set<std::string>{"desktop.png", "notes.txt", "wallpaper-42.png", "wallpaper-43.png"}));
}

TEST_F(PictureStoreTest, AChangeNotCommittedLeavesTheShownPicture) {
    std::filesystem::create_directories(cache());
    touch(cache() + "/wallpaper-7.png");
    {
        auto change = store().begin();
        ASSERT_TRUE(change.add(pattern(1, 1)));
        // The new file lies beside the shown one while the change is open; the end of the block
        // then removes it.
        EXPECT_EQ(cachedFiles().size(), 2u);
    }
    EXPECT_EQ(cachedFiles(), std::set<std::string>{"wallpaper-7.png"});
}

TEST_F(PictureStoreTest, AChangeTakenInPartKeepsEveryPictureUntilTheNextCommit) {
    std::filesystem::create_directories(cache());
    touch(cache() + "/wallpaper-7.png");
    {
        auto change = store().begin();
        ASSERT_TRUE(change.add(pattern(1, 1)));
        change.keep();
    }
    EXPECT_EQ(cachedFiles(), (std::set<std::string>{"wallpaper-7.png", "wallpaper-8.png"}));
    auto change = store().begin();
    ASSERT_TRUE(change.add(pattern(1, 1)));
    change.commit();
    // The kept 7 and 8 both count as earlier now: the new picture takes number 9 and the commit
    // removes the two.
    EXPECT_EQ(cachedFiles(), std::set<std::string>{"wallpaper-9.png"});
}

TEST_F(PictureStoreTest, AnEmptyOrInconsistentPictureIsNotWritten) {
    auto change = store().begin();
    EXPECT_FALSE(change.add(gdi::Picture{}));
    // A size of 4x4 needs 16 pixels and only 3 are given.
    EXPECT_FALSE(change.add(gdi::Picture{4, 4, {1, 2, 3}}));
    EXPECT_TRUE(cachedFiles().empty());
}

TEST_F(PictureStoreTest, AFolderThatCannotBeMadeFails) {
    // A plain file where a parent folder is needed stops the folder from being made, whatever
    // rights the user has.
    touch(root() + "/file");
    PictureStore blocked([dir = root() + "/file/velmora"] { return dir; });
    auto change = blocked.begin();
    EXPECT_FALSE(change.add(pattern(1, 1)));
}

TEST_F(PictureStoreTest, FollowsTheFolderAtEachChange) {
    std::string folder = root() + "/one";
    // The store holds a function rather than a path; this one reads the variable by reference, so
    // the assignment below moves the next change.
    PictureStore moving([&folder] { return folder; });
    {
        auto change = moving.begin();
        EXPECT_EQ(std::filesystem::path(change.add(pattern(1, 1)).value()).parent_path(), root() + "/one");
    }
    folder = root() + "/two";
    auto change = moving.begin();
    EXPECT_EQ(std::filesystem::path(change.add(pattern(1, 1)).value()).parent_path(), root() + "/two");
}

}  // namespace
}  // namespace desktop::test
