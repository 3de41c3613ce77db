// GNOME, MATE and Cinnamon keep their wallpaper in their background schemas; here on a
// real dconf, whose service the session bus starts. No shell runs to draw it: what the
// desktop was told is read back from dconf, and the picture it names from its file.
#include <gtest/gtest.h>

#include <QImage>
#include <QUrl>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"

namespace integration {
namespace {

using host::Placement;

struct BackgroundCase {
    const char* name;
    const char* currentDesktop;  // XDG_CURRENT_DESKTOP as the desktop sets it
    const char* schema;
    const char* folder;          // the schema's path in dconf
    const char* pictureKey;
    bool uri;                 // the key holds a file:// URI, or a plain path
    const char* darkKey = nullptr;  // GNOME's picture for dark mode, which must name the same
};

void PrintTo(const BackgroundCase& c, std::ostream* out) { *out << c.name; }

// A string as dconf prints it: 'text'.
std::string unquoted(std::string value) {
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') return value.substr(1, value.size() - 2);
    return value;
}

class BackgroundSchemas : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundSchemas, DconfRecordsThePictureAndItsPlacement) {
    const BackgroundCase& c = GetParam();
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "gsettings", "dconf");
    DesktopSession session(c.name);
    session.environment()["XDG_CURRENT_DESKTOP"] = c.currentDesktop;
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    // The schema comes with the desktop's own packages: without it gsettings refuses its keys.
    if (session.run({"gsettings", "list-keys", c.schema}).output.empty()) {
        const std::string why = std::string(c.schema) + " is not installed";
        if (desktopsRequired()) FAIL() << why;
        noteSkip(why);
        GTEST_SKIP() << why;
    }

    for (Placement placement : {Placement::Centred, Placement::Tiled}) {
        ASSERT_TRUE(session.setWallpaper(placement)) << placementName(placement);
        const auto read = [&](const std::string& key) {
            return unquoted(session.run({"dconf", "read", std::string(c.folder) + key}).output);
        };
        EXPECT_EQ(read("picture-options"), placement == Placement::Centred ? "centered" : "wallpaper");
        const std::string value = read(c.pictureKey);
        const std::string path = c.uri ? QUrl(QString::fromStdString(value)).toLocalFile().toStdString() : value;
        ASSERT_TRUE(path.starts_with(session.home() + "/.cache/velmora/")) << c.pictureKey << " = " << value;
        if (c.uri) EXPECT_TRUE(value.starts_with("file:///")) << value;
        if (c.darkKey) EXPECT_EQ(read(c.darkKey), value);
        // The picture at its own size: the desktop places it.
        const QImage picture(QString::fromStdString(path));
        ASSERT_FALSE(picture.isNull()) << path;
        const host::Picture expected = fourColours();
        ASSERT_EQ(picture.width(), expected.width);
        ASSERT_EQ(picture.height(), expected.height);
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x)
                ASSERT_EQ(picture.pixel(x, y), expected.pixels[std::size_t(y) * expected.width + x]) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gsettings, BackgroundSchemas,
    ::testing::Values(BackgroundCase{"gnome", "GNOME", "org.gnome.desktop.background", "/org/gnome/desktop/background/", "picture-uri", true,
                                     "picture-uri-dark"},
                      BackgroundCase{"mate", "MATE", "org.mate.background", "/org/mate/desktop/background/", "picture-filename", false},
                      BackgroundCase{"cinnamon", "X-Cinnamon", "org.cinnamon.desktop.background",
                                     "/org/cinnamon/desktop/background/", "picture-uri",
                                     true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace integration
