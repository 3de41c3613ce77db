/*
 * Checks how program resources are found and turned into strings, menus, accelerator tables,
 * dialogs and icons, using one small hand-made set. The registered set is state that the loaders
 * share, so the fixtures register it before a test and clear it afterwards. Tests ask by number or
 * by "#number" and compare the text, handle, menu or pixels that come back. The dialog tests also
 * need the host and the standard controls, and follow a template from its name to the Qt widget
 * that shows its icon.
 */
#include "platform/win/user/resources.h"

#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/accel.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/menu.h"

#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"
#include "tests/support/host_fixture.h"

#include <QIcon>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const DialogTemplate kAboutTemplate{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 100, 40, "About", 0, nullptr, {}};

// The set is built once and lives until the process ends, so the pointer ResourcesTest registers
// stays valid. The menu is a flat list: MF_POPUP opens a submenu and MF_END closes its level, so
// 100 and 101 belong to the first popup and 102 to the second. In an icon row a character is a
// hexadecimal index into the palette, as '1' for 0xFF0000. Icons 5 and 3 are edge cases: a null
// row, and no size at all.
const ResourceSet& testResources() {
    static const ResourceSet set{
        .strings = {{2, "Title\nkind\n\n"},
                    {7, "壁紙"_sj},
                    {8, "ab"},
                    {61440, "開く"_sj}},
        .menus = {{2,
                   {{MF_POPUP, 0, "&File"},
                    {0, 100, "&Open"},
                    {MF_END, 101, "E&xit"},
                    {MF_POPUP | MF_END, 0, "&Help"},
                    {MF_END, 102, "&About"}}}},
        .accelerators = {{2, {{FVIRTKEY | FCONTROL, 'O', 100}, {FVIRTKEY | ACCEL_END, VK_F1, 102}}}},
        .dialogs = {{100, &kAboutTemplate}},
        .icons = {{2,
                   {4, 3,
                    {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF},
                    {"0123", "F.F", "Zf"}}},
                  {5, {2, 2, {}, {nullptr}}},
                  {3, {0, 0, {}, {}}}},
        .version = {},
    };
    return set;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { user::setProgramResources(&testResources()); }
    void TearDown() override { user::setProgramResources(nullptr); }
};

struct StringCase {
    UINT id;
    int size;
    int expectedLength;
    std::string expectedText;
};

// In code page 932 each of these two kanji takes two bytes. With size 4 there is room for three
// bytes of text, but the third would be half of the second kanji, so two are copied. With size 2
// the one free byte cannot hold a kanji and the text is empty.
TEST_F(ResourcesTest, LoadStringCopiesWhatFitsAndNeverHalfACharacter) {
    const StringCase cases[] = {
        {8, 10, 2, "ab"},
        {8, 3, 2, "ab"},
        {8, 2, 1, "a"},
        {8, 1, 0, ""},
        {7, 5, 4, "壁紙"_sj},
        {7, 4, 2, "壁"_sj},
        {7, 3, 2, "壁"_sj},
        {7, 2, 0, ""},
        {2, 64, 12, "Title\nkind\n\n"},
    };
    for (const StringCase& c : cases) {
        char buf[64];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(LoadString(user::programInstance(), c.id, buf, c.size), c.expectedLength)
            << "id " << c.id << " size " << c.size;
        EXPECT_EQ(std::string(buf), c.expectedText) << "id " << c.id << " size " << c.size;
    }
}

TEST_F(ResourcesTest, LoadStringOfAMissingStringOrNoRoomGivesZero) {
    char buf[8] = "keep";
    EXPECT_EQ(LoadString(user::programInstance(), 9, buf, sizeof buf), 0);
    EXPECT_EQ(LoadString(user::programInstance(), 8, buf, 0), 0);
    EXPECT_STREQ(buf, "keep");
}

TEST_F(ResourcesTest, TheProgramInstanceAndNullBothNameTheProgram) {
    char buf[8];
    EXPECT_EQ(LoadString(nullptr, 8, buf, sizeof buf), 2);
    EXPECT_STREQ(user::findString(nullptr, 61440), "開く"_sj);
    // A made-up handle of some other module: lookups through it must fail although id 8 exists in
    // the program's set.
    auto* otherModule = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x4242});
    EXPECT_EQ(LoadString(otherModule, 8, buf, sizeof buf), 0);
    EXPECT_EQ(user::findString(otherModule, 8), nullptr);
}

TEST_F(ResourcesTest, FindStringGivesTheStoredText) {
    EXPECT_STREQ(user::findString(user::programInstance(), 2), "Title\nkind\n\n");
    EXPECT_EQ(user::findString(user::programInstance(), 3), nullptr);
}

struct NameCase {
    LPCSTR name;
    bool found;
};

// A name is either a small number carried in the pointer or text of the form #digits. Leading
// zeros are accepted, while a bare #, a trailing letter, digits without # and 99999999, which is
// beyond 16 bits, find nothing.
TEST_F(ResourcesTest, NamesAreNumbersOrHashNumbers) {
    const NameCase cases[] = {
        {MAKEINTRESOURCE(100), true}, {"#100", true},  {"#0100", true}, {MAKEINTRESOURCE(101), false},
        {"#", false},                 {"#10x", false}, {"100", false},  {"ABOUTBOX", false},
        {"#99999999", false},
    };
    for (const NameCase& c : cases) {
        const DialogTemplate* found = user::findDialogTemplate(user::programInstance(), c.name);
        // A numeric name is not the address of a text, so the message prints the number; streaming
        // it as a string would read memory at address 100.
        EXPECT_EQ(found, c.found ? &kAboutTemplate : nullptr)
            << (IS_INTRESOURCE(c.name) ? std::to_string(LOWORD(reinterpret_cast<std::uintptr_t>(c.name))) : c.name);
    }
}

TEST_F(ResourcesTest, LoadMenuBuildsTheMenuOfTheResource) {
    HMENU menu = LoadMenu(user::programInstance(), MAKEINTRESOURCE(2));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // Position 1 is the second top-level entry, &Help, whose first item is 102. The count of 2
    // shows that submenu items do not count at the top level.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 0), 102u);
    EXPECT_EQ(LoadMenu(user::programInstance(), MAKEINTRESOURCE(3)), nullptr);
    DestroyMenu(menu);
}

TEST_F(ResourcesTest, LoadAcceleratorsGivesTheTable) {
    HACCEL table = LoadAccelerators(user::programInstance(), "#2");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(user::findAccelerator(table, WM_KEYDOWN, 'O', {.control = true}), 100);
    EXPECT_EQ(user::findAccelerator(table, WM_KEYDOWN, VK_F1, {}), 102);
    EXPECT_EQ(LoadAccelerators(user::programInstance(), "#3"), nullptr);
}

TEST_F(ResourcesTest, LoadIconGivesOneHandlePerIconAndItsPicture) {
    HICON icon = LoadIcon(user::programInstance(), "#2");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(2)), icon);

    QImage image = user::imageOf(icon);
    ASSERT_EQ(image.size(), QSize(4, 3));
    struct Pixel {
        int x, y;
        QRgb argb;
    };
    // Row 0 walks through palette entries 0 to 3. In "F.F" the dot is transparent and so is the
    // missing fourth character. In "Zf" the Z is no hexadecimal digit and comes out transparent,
    // while lowercase f is entry 15, white.
    const Pixel pixels[] = {
        {0, 0, 0xFF000000}, {1, 0, 0xFFFF0000}, {2, 0, 0xFF00FF00}, {3, 0, 0xFF0000FF},
        {0, 1, 0xFFFFFFFF}, {1, 1, 0x00000000}, {2, 1, 0xFFFFFFFF}, {3, 1, 0x00000000},
        {0, 2, 0x00000000}, {1, 2, 0xFFFFFFFF}, {2, 2, 0x00000000},
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(image.pixel(p.x, p.y), p.argb) << p.x << "," << p.y;
    }
}

// Icon 5 is two rows high but has a null pointer for row text, so its four pixels must have alpha
// 0.
TEST_F(ResourcesTest, RowsThatAreMissingAreTransparent) {
    QImage image = user::imageOf(LoadIcon(user::programInstance(), "#5"));
    ASSERT_EQ(image.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
}

TEST_F(ResourcesTest, AnIconThatIsMissingOrEmptyGivesNoHandle) {
    EXPECT_EQ(LoadIcon(user::programInstance(), "#4"), nullptr);
    EXPECT_EQ(LoadIcon(user::programInstance(), "#3"), nullptr);
    EXPECT_TRUE(user::imageOf(nullptr).isNull());
}

// A copy with equal contents still counts as a new set: the old handle stops giving a picture, and
// loading the icon again must give a different handle, so that a stale one is not taken for it.
TEST_F(ResourcesTest, IconsOfAnEarlierResourceSetAreGone) {
    HICON icon = LoadIcon(user::programInstance(), "#2");
    ResourceSet other = testResources();
    user::setProgramResources(&other);
    EXPECT_TRUE(user::imageOf(icon).isNull());
    HICON again = LoadIcon(user::programInstance(), "#2");
    EXPECT_NE(again, icon);
    EXPECT_FALSE(user::imageOf(again).isNull());
}

// There is no fixture here; the test clears the set itself and so does not depend on what ran
// before.
TEST(ResourcesWithoutSet, EveryLoaderFindsNothing) {
    user::setProgramResources(nullptr);
    char buf[8];
    EXPECT_EQ(LoadString(user::programInstance(), 2, buf, sizeof buf), 0);
    EXPECT_EQ(LoadMenu(user::programInstance(), "#2"), nullptr);
    EXPECT_EQ(LoadAccelerators(user::programInstance(), "#2"), nullptr);
    EXPECT_EQ(LoadIcon(user::programInstance(), "#2"), nullptr);
    EXPECT_EQ(user::findDialogTemplate(user::programInstance(), "#100"), nullptr);
}

// A dialog that shows icon 2 beside its text, and ends at once with the code it is given.
const DialogTemplate kIconTemplate{WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0, 120, 40, "Icon", 10, "System",
                                   {{WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 18, 20, -1, "STATIC", "#2"},
                                    {WS_CHILD | WS_VISIBLE | SS_LEFT, 40, 10, 60, 8, 126, "STATIC", "text"}}};

// Runs inside DialogBoxParam when WM_INITDIALOG arrives. The checks use EXPECT and an if, not
// ASSERT, because the function returns a value and must reach EndDialog even after a failed check;
// otherwise the modal loop would keep waiting. param is the last argument of DialogBoxParam and
// comes back as its result.
INT_PTR endWithParam(HWND dialog, UINT message, WPARAM, LPARAM param) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* label = qobject_cast<QLabel*>(user::widgetOf(GetDlgItem(dialog, -1)));
    EXPECT_NE(label, nullptr);
    if (label != nullptr) {
        QImage shown = label->pixmap().toImage();
        EXPECT_FALSE(shown.isNull()) << "the icon static shows icon 2";
        if (!shown.isNull()) {
            EXPECT_EQ(shown.pixel(1, 0), 0xFFFF0000u);
        }
    }
    EndDialog(dialog, param);
    return TRUE;
}

class DialogResourcesTest : public test::HostFixture {
protected:
    // The control classes must be registered before a dialog can create its STATIC children. The
    // set is a member, so the pointer stays valid until TearDown has cleared it.
    void SetUp() override {
        HostFixture::SetUp();
        user::registerStandardControls();
        set.dialogs = {{100, &kAboutTemplate}, {101, &kIconTemplate}};
        user::setProgramResources(&set);
    }
    void TearDown() override {
        user::setProgramResources(nullptr);
        HostFixture::TearDown();
    }
    ResourceSet set = testResources();
};

TEST_F(DialogResourcesTest, DialogsRunFromTheTemplateTheirNameFinds) {
    EXPECT_EQ(DialogBoxParam(user::programInstance(), "#101", nullptr, endWithParam, 7), 7);
    EXPECT_EQ(DialogBoxParam(user::programInstance(), "#102", nullptr, endWithParam, 7), -1);
    EXPECT_EQ(CreateDialogParam(user::programInstance(), MAKEINTRESOURCE(102), nullptr, endWithParam, 0), nullptr);
    HWND modeless = CreateDialogParam(user::programInstance(), MAKEINTRESOURCE(100), nullptr, nullptr, 0);
    ASSERT_NE(modeless, nullptr);
    char caption[16];
    GetWindowText(modeless, caption, sizeof caption);
    EXPECT_STREQ(caption, "About");
    DestroyWindow(modeless);
}

TEST_F(DialogResourcesTest, IconOfGivesTheIconAtItsSize) {
    QIcon icon = user::iconOf(LoadIcon(user::programInstance(), "#2"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(QSize(4, 3)).toImage().pixel(3, 0), 0xFF0000FFu);
    EXPECT_TRUE(user::iconOf(nullptr).isNull());
}

// Qt keeps the pixmaps it draws in a cache: a dialog opened again must show the pixmap it
// showed before rather than add another, or every opening of the About box takes memory.
TEST_F(DialogResourcesTest, AnIconShownAgainIsTheSamePixmap) {
    std::vector<qint64> shown;
    for (int i = 0; i < 2; ++i) {
        HWND dialog = CreateDialogParam(user::programInstance(), MAKEINTRESOURCE(101), nullptr, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        auto* label = qobject_cast<QLabel*>(user::widgetOf(GetDlgItem(dialog, -1)));
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(label->pixmap().isNull());
        // Qt gives copies of one pixmap the same cache key and a newly made pixmap another, so the
        // keys tell reuse from a fresh conversion even after the first dialog and its label are
        // gone.
        shown.push_back(label->pixmap().cacheKey());
        DestroyWindow(dialog);
    }
    EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
