// MATE keeps its wallpaper in its background schema; here on a real dconf, whose service the
// session bus starts. What the desktop was told is read back from dconf, and the picture it
// names from its file; MATE's desktop is drawn by its file manager, caja, which runs here
// too. GNOME's and Cinnamon's shells have cases of their own (test_gnome.cpp,
// test_cinnamon.cpp).
#include "tests/integration/support/wait.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QUrl>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"

namespace test {
namespace {

using desktop::Placement;

struct BackgroundCase {
    const char* name;
    const char* currentDesktop;  // XDG_CURRENT_DESKTOP as the desktop sets it
    const char* schema;
    const char* folder;          // the schema's path in dconf
    const char* pictureKey;
    bool uri;                 // the key holds a file:// URI, or a plain path
    const char* darkKey = nullptr;  // GNOME's picture for dark mode, which must name the same
    // The program that draws the desktop from the schema, with the settings it is run with
    // and the class of its window.
    std::vector<std::string> drawer = {};
    std::vector<std::vector<std::string>> drawerSettings = {};
    const char* drawerClass = nullptr;
};

void PrintTo(const BackgroundCase& c, std::ostream* out) { *out << c.name; }

// No desktop icons over the wallpaper.
const std::vector<std::vector<std::string>> kCajaWithoutIcons = {
    {"gsettings", "set", "org.mate.caja.desktop", "home-icon-visible", "false"},
    {"gsettings", "set", "org.mate.caja.desktop", "computer-icon-visible", "false"},
    {"gsettings", "set", "org.mate.caja.desktop", "trash-icon-visible", "false"},
    {"gsettings", "set", "org.mate.caja.desktop", "volumes-visible", "false"},
};

// The colour the user has set for the background, one solid colour, which the desktop shows
// around a centred picture.
constexpr std::uint32_t kUserColour = 0x336699;

class BackgroundSchemas : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundSchemas, TheDesktopShowsThePictureInTheUsersColourAndDconfRecordsIt) {
    const BackgroundCase& c = GetParam();
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "gsettings", "dconf", c.drawer.front().c_str());
    DesktopSession session(c.name);
    session.environment()["XDG_CURRENT_DESKTOP"] = c.currentDesktop;
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    // The schema comes with the desktop's own packages: without it gsettings refuses its keys.
    INTEGRATION_SKIP_IF(session.run({"gsettings", "list-keys", c.schema}).output.empty()
                            ? std::string(c.schema) + " is not installed"
                            : "");

    for (const auto& setting : c.drawerSettings) ASSERT_TRUE(session.run(setting).succeeded());
    ASSERT_TRUE(session.run({"gsettings", "set", c.schema, "color-shading-type", "'solid'"}).succeeded());
    ASSERT_TRUE(session.run({"gsettings", "set", c.schema, "primary-color", "'#336699'"}).succeeded());
    session.start(c.drawer);
    ASSERT_TRUE(waitUntil([&] { return session.windowShown(c.drawerClass); })) << c.drawer.front() << " shows no desktop";
    session.expectColour(kUserColour);

    session.expectEveryPlacement(std::chrono::seconds(15),
                                 [&](Placement placement, const gdi::Picture& bitmap, const std::string& what) {
        const auto read = [&](const std::string& key) {
            return unquoted(session.run({"dconf", "read", std::string(c.folder) + key}).output);
        };
        EXPECT_EQ(read("picture-options"), placement == Placement::Centred ? "centered" : "wallpaper") << what;
        const std::string value = read(c.pictureKey);
        const std::string path = c.uri ? QUrl(QString::fromStdString(value)).toLocalFile().toStdString() : value;
        ASSERT_TRUE(path.starts_with(session.home() + "/.cache/velmora/")) << c.pictureKey << " = " << value;
        if (c.uri) {
            EXPECT_TRUE(value.starts_with("file:///")) << value;
        }
        if (c.darkKey) {
            EXPECT_EQ(read(c.darkKey), value);
        }
        // The picture at its own size: the desktop places it.
        const QImage picture(QString::fromStdString(path));
        ASSERT_FALSE(picture.isNull()) << path;
        ASSERT_EQ(picture.width(), bitmap.width) << what;
        ASSERT_EQ(picture.height(), bitmap.height) << what;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                ASSERT_EQ(picture.pixel(x, y), bitmap.pixels[std::size_t(y) * bitmap.width + x])
                    << what << " " << x << "," << y;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Gsettings, BackgroundSchemas,
    ::testing::Values(BackgroundCase{"mate", "MATE", "org.mate.background", "/org/mate/desktop/background/",
                                     "picture-filename", false, nullptr, {"caja", "-n", "--force-desktop"},
                                     kCajaWithoutIcons, "Caja"}),
    [](const auto& info) { return std::string(info.param.name); });

// Of different sizes, the second lower than the first, on outputs of their own (caja draws
// a desktop window for each): each is a screen of its own, in the user's colour.
TEST(Mate, CajaShowsTheWallpaperOnTwoMonitorsAsOnTwoScreens) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "dbus-daemon", "gsettings", "dconf", "caja");
    DesktopSession session("mate-two-monitors");
    session.environment()["XDG_CURRENT_DESKTOP"] = "MATE";
    ASSERT_TRUE(session.startXServer({{0, 0, 640, 400}, {640, 20, 512, 384}}));
    ASSERT_TRUE(session.startBus());
    for (const auto& setting : kCajaWithoutIcons) ASSERT_TRUE(session.run(setting).succeeded());
    ASSERT_TRUE(session.run({"gsettings", "set", "org.mate.background", "color-shading-type", "'solid'"}).succeeded());
    ASSERT_TRUE(session.run({"gsettings", "set", "org.mate.background", "primary-color", "'#336699'"}).succeeded());
    session.start({"caja", "-n", "--force-desktop"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Caja"); })) << "caja shows no desktop";
    session.expectColour(kUserColour);
    // caja runs one grid of tiles across both: it is handed the desktop composed at the
    // screen's size, spanning them.
    session.expectEveryPlacement(std::chrono::seconds(15), [&](Placement, const gdi::Picture&, const std::string& what) {
        const auto read = [&](const std::string& key) {
            return unquoted(session.run({"dconf", "read", "/org/mate/desktop/background/" + key}).output);
        };
        EXPECT_EQ(read("picture-options"), "spanned") << what;
        const std::string path = read("picture-filename");
        ASSERT_TRUE(path.starts_with(session.home() + "/.cache/velmora/")) << path;
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(session.width(), session.height())) << what;
    });
}

}  // namespace
}  // namespace test
