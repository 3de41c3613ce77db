// Bitmaps as today's painting programs write them, 16 and 32 bits with and without bit
// fields and with the later headers, each put on the desktop by NEXT from a list.
#include "tests/app/velmora_fixture.h"

#include "tests/support/bitmap_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::VelmoraTest;

class BitmapFormsTest : public VelmoraTest {};

TEST_F(BitmapFormsTest, NextPutsABitmapOfEachFormOnTheDesktopWithItsColours) {
    const std::vector<test::BitmapForm> forms = test::primariesInEachDeepForm();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        std::string name = "FORM" + std::to_string(i) + ".BMP";
        writeFile(homePath("WALL/" + name), forms[i].bytes);
        paths.push_back("C:\\WALL\\" + name);
    }
    startVelmora(writeList("FORMS.VM", paths));
    ASSERT_NE(mainWindow(), nullptr);
    for (const test::BitmapForm& form : forms) {
        std::size_t before = desktop->calls.size();
        pressNext();
        ASSERT_EQ(desktop->calls.size(), before + 1) << form.name;
        const gdi::Picture& shown = desktop->calls.back().picture;
        EXPECT_EQ(shown.width, 4) << form.name;
        EXPECT_EQ(shown.height, 2) << form.name;
        EXPECT_EQ(shown.pixels, test::primaries()) << form.name;
    }
    EXPECT_EQ(finish(), 0);
}

}  // namespace
