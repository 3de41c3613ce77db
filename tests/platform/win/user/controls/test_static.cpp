// Statics: text shown converted and aligned by style, SetWindowText, and icon statics that
// show the icon their text names from the program's resources, at the size of an icon.
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/resources.h"
#include "platform/win/user/window.h"
#include "tests/support/control_fixture.h"

#include <QLabel>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace test;

// An icon of one colour, 32 pixels square.
IconResource plainIcon(DWORD colour) {
    // The icon stores pointers to this text and not copies, so the string is static. All 32 lines
    // point to the same one.
    static const std::string row(32, '0');
    return {32, 32, {colour}, std::vector<LPCSTR>(32, row.c_str())};
}

// The program's resources holding these icons and nothing else.
ResourceSet iconsOnly(decltype(ResourceSet::icons) icons) {
    // Taking the type from the member keeps this helper in step with ResourceSet. The icons are
    // passed by value and moved in, so callers can write them as a braced list.
    ResourceSet resources;
    resources.icons = std::move(icons);
    return resources;
}

// The icon tests point the program's resources at their own set, a setting that outlasts a window,
// so the tear-down takes it back for every test.
class StaticTest : public ControlFixture {
protected:
    void TearDown() override {
        user::setProgramResources(nullptr);
        ControlFixture::TearDown();
    }
    QLabel* label(HWND control) const { return widget<QLabel>(control); }
};

TEST_F(StaticTest, TextShowsConvertedAndAlignedByStyle) {
    struct Case {
        DWORD style;
        const char* text;   // code page 932
        const char* shown;  // UTF-8
        Qt::Alignment horizontal;
    };
    // The text goes in as code page 932 bytes and must come out as the same characters in Qt. Each
    // row also pairs one alignment style with the flag it maps to.
    const Case cases[] = {
        {SS_LEFT | WS_GROUP, "張り替え間隔(秒)"_sj, "張り替え間隔(秒)", Qt::AlignLeft},
        {SS_CENTER, "CLICK HERE FOR", "CLICK HERE FOR", Qt::AlignHCenter},
        {SS_RIGHT, "壁紙ファイル"_sj, "壁紙ファイル", Qt::AlignRight},
    };
    for (const Case& c : cases) {
        HWND h = create("STATIC", c.text, c.style, 140);
        EXPECT_EQ(label(h)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(label(h)->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.shown;
        EXPECT_TRUE(label(h)->wordWrap()) << "Windows wraps static text at words";
        DestroyWindow(h);
    }
}

TEST_F(StaticTest, SetWindowTextChangesWhatItShows) {
    HWND h = create("STATIC", "", SS_LEFT, 147);
    SetWindowText(h, "ドライブ"_sj);
    EXPECT_EQ(label(h)->text(), QString::fromUtf8("ドライブ"));
    char text[16];
    // Four characters of two bytes each; the terminator is not counted.
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 8);
    EXPECT_STREQ(text, "ドライブ"_sj);
}

TEST_F(StaticTest, AnIconStaticShowsTheIconItsTextNames) {
    // Static, because the setter is given the address of this set. Icon 3 stands first, so "#2"
    // must be found by its number and not by its position. The colours are written as 0xRRGGBB:
    // 0xFF0000 is the red expected below.
    static const ResourceSet resources = iconsOnly({{3, plainIcon(0x0000FF)}, {2, plainIcon(0xFF0000)}});
    user::setProgramResources(&resources);
    HWND h = create("STATIC", "#2", SS_ICON, -1, 10, 10, 20, 20);
    ASSERT_FALSE(label(h)->pixmap().isNull());
    EXPECT_EQ(label(h)->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    RECT r;
    GetWindowRect(h, &r);
    // The static was created 20 by 20, so matching the system's icon size shows that the icon
    // decides the size and not the rectangle asked for.
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
}

TEST_F(StaticTest, AnIconStaticNamingNoIconStaysEmpty) {
    static const ResourceSet resources = iconsOnly({{2, plainIcon(0xFF0000)}});
    user::setProgramResources(&resources);
    HWND h = create("STATIC", "#4", SS_ICON, -1);
    EXPECT_TRUE(label(h)->pixmap().isNull());
    // The name "#4" must not appear as text either when no icon with that number exists.
    EXPECT_TRUE(label(h)->text().isEmpty());
}

TEST_F(StaticTest, TheDialogManagerSeesAStatic) {
    HWND h = create("STATIC", "x", SS_LEFT, 125);
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
}

}  // namespace
