#include "platform/win/desktop/kde_desktop.h"

#include "desktop_fixture.h"
#include "recording_bus.h"

namespace host::test {
namespace {

class KdeDesktopTest : public DesktopTest {
protected:
    std::shared_ptr<BusLog> log = std::make_shared<BusLog>();
    KdeDesktop make() { return KdeDesktop(std::make_unique<RecordingBus>(log), store()); }
};

struct FillCase {
    Placement placement;
    const char* fillMode;
};

class KdeFillModes : public KdeDesktopTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(KdeFillModes, AsksTheShellToSetEveryDesktop) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(3, 3), GetParam().placement));
    ASSERT_EQ(log->calls.size(), 1u);
    const BusCall& call = log->calls[0];
    EXPECT_EQ(call.service, "org.kde.plasmashell");
    EXPECT_EQ(call.path, "/PlasmaShell");
    EXPECT_EQ(call.interface, "org.kde.PlasmaShell");
    EXPECT_EQ(call.method, "evaluateScript");
    ASSERT_EQ(call.arguments.size(), 1);
    const auto files = cachedFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string uri = "file://" + cache() + "/" + *files.begin();
    const std::string expected =
        "var all = desktops();\n"
        "for (var i = 0; i < all.length; ++i) {\n"
        "    var desktop = all[i];\n"
        "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
        "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
        "    desktop.writeConfig(\"FillMode\", " + std::string(GetParam().fillMode) + ");\n"
        "    desktop.writeConfig(\"Image\", \"" + uri + "\");\n"
        "}\n";
    EXPECT_EQ(call.arguments[0].toString().toStdString(), expected);
}

// The image plugin's fill modes: 6 is at its own size in the middle, 3 is tiled.
INSTANTIATE_TEST_SUITE_P(Placements, KdeFillModes,
                         ::testing::Values(FillCase{Placement::Centred, "6"}, FillCase{Placement::Tiled, "3"}));

TEST_F(KdeDesktopTest, LockedWidgetsFailAndKeepTheShownPicture) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto before = cachedFiles();
    log->answer = [](const BusCall&) { return busError(QStringLiteral("org.freedesktop.DBus.Error.Failed")); };
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    EXPECT_EQ(cachedFiles(), before);
}

TEST_F(KdeDesktopTest, TheSamePictureAgainNamesANewFile) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    ASSERT_EQ(log->calls.size(), 2u);
    EXPECT_NE(log->calls[0].arguments[0].toString(), log->calls[1].arguments[0].toString());
    EXPECT_EQ(cachedFiles().size(), 1u);
}

TEST(PlasmaScript, QuotesTheUriAsAScriptString) {
    const std::string script = plasmaWallpaperScript("file:///a\"b\\c\nd", Placement::Centred);
    EXPECT_NE(script.find("writeConfig(\"Image\", \"file:///a\\\"b\\\\c\\u000ad\");"), std::string::npos) << script;
}

}  // namespace
}  // namespace host::test
