// The PNG files handed to desktops, in a cache where someone may have put a link: a link
// in place of any picture's name is replaced and its target left alone; the file written
// is the user's to change alone; a write that fails leaves nothing behind.
#include "platform/win/desktop/png_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "desktop_fixture.h"

namespace desktop::test {
namespace {

class PngFileTest : public DesktopTest {};

TEST_F(PngFileTest, ALinkInPlaceOfAPictureIsReplacedNeverFollowed) {
    std::filesystem::create_directories(cache());
    const std::string precious = cache() + "/../precious.txt";
    for (const char* name : {"desktop.png", "wallpaper-7.png"}) {
        std::ofstream(precious) << "keep";
        const std::string path = cache() + "/" + name;
        std::filesystem::create_symlink(precious, path);
        const gdi::Picture picture = pattern(4, 3);
        ASSERT_TRUE(writePng(path, picture)) << name;
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << name;
        std::ifstream in(precious);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep") << name;
        const QImage image = load(path);
        ASSERT_EQ(image.size(), QSize(4, 3)) << name;
        EXPECT_EQ(image.pixel(3, 2), picture.pixels[2 * 4 + 3]) << name;
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid()) << name;
        EXPECT_EQ(st.st_mode & 022, 0u) << name << ": nobody else may change it";
    }
    EXPECT_EQ(cachedFiles(), (std::set<std::string>{"desktop.png", "wallpaper-7.png"}));
}

TEST_F(PngFileTest, APictureThatCannotBeWrittenLeavesNothingBehind) {
    std::filesystem::create_directories(cache());
    EXPECT_FALSE(writePng(cache() + "/empty.png", gdi::Picture{}));
    EXPECT_FALSE(writePng(cache() + "/missing/folder.png", pattern(2, 2)));
    EXPECT_TRUE(cachedFiles().empty());
}

TEST_F(PngFileTest, APictureWhoseRowsStopMidwayLeavesTheShownOneInPlace) {
    std::filesystem::create_directories(cache());
    const std::string path = cache() + "/desktop.png";
    ASSERT_TRUE(writePng(path, pattern(6, 40)));
    // Read from its source, the picture is written as it is read; all of it or nothing.
    const gdi::Picture streamed = failingFrom(pattern(6, 40, 9), 40);
    ASSERT_TRUE(writePng(path, streamed));
    EXPECT_EQ(load(path).pixel(5, 39), pattern(6, 40, 9).pixels[39 * 6 + 5]);
    EXPECT_FALSE(writePng(path, failingFrom(pattern(6, 40, 3), 20)));
    EXPECT_EQ(load(path).pixel(5, 39), pattern(6, 40, 9).pixels[39 * 6 + 5]);
    EXPECT_EQ(cachedFiles(), (std::set<std::string>{"desktop.png"}));
}

}  // namespace
}  // namespace desktop::test
