// Velmora's wallpaper call on the desktop the session chooses: a bare X server's root
// window, and the picture file when there is no display at all.
#include <QStandardPaths>
#include <fstream>

#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/kernel/profile.h"
#include "platform/win/kernel/system_folders.h"
#include "platform/win/user/wallpaper.h"
#include "tests/support/bitmap_files.h"

#include "tests/platform/win/desktop/desktop_fixture.h"
#include "tests/platform/win/desktop/private_x_server.h"
#include "tests/platform/win/desktop/x_probe.h"

namespace desktop::test {
namespace {

// The 40 × 30 picture fits this screen four times each way, and centred it starts at ((160 - 40) /
// 2, (120 - 30) / 2) = (60, 45).
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Every variable by which a desktop makes itself known.
const char* const kDesktopVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                                         "DESKTOP_SESSION", "SWAYSOCK", "HYPRLAND_INSTANCE_SIGNATURE",
                                         "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                                         "CINNAMON_VERSION"};

class SessionDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        for (const char* name : kDesktopVariables) {
            // The value is copied into saved before unsetenv, which may invalidate the pointer
            // getenv gave.
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
            unsetenv(name);
        }
        // The session's desktop is chosen at the next wallpaper change.
        setDesktopForTesting(nullptr);
        pixels = pattern(40, 30);
        const std::string bitmap = ::test::bitmapFile24(40, 30, pixels.pixels);
        std::ofstream(home() + "/SEA.BMP", std::ios::binary) << bitmap;
    }
    void TearDown() override {
        setDesktopForTesting(nullptr);
        // Unsetting the whole list first removes what a test set itself, such as DISPLAY. A
        // variable that was absent before stays absent, and the others get their old values back.
        for (const char* name : kDesktopVariables) unsetenv(name);
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }

    // The tile setting is written first, since the wallpaper call reads it from the profile. The
    // path names the file that SetUp wrote into home().
    static BOOL change(const char* tile) {
        WriteProfileString("Desktop", "TileWallPaper", tile);
        char path[] = "C:\\SEA.BMP";
        return SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, path, 0);
    }

    gdi::Picture pixels;
    std::vector<std::pair<std::string, std::string>> saved;
};

std::uint32_t at(const gdi::Picture& picture, int x, int y) { return picture.pixels[std::size_t(y) * picture.width + x]; }

TEST_F(SessionDesktopTest, TheWallpaperCallSetsTheRootWindowOfABareXServer) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    PrivateXServer server(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    // DISPLAY must be set before the first change: SetUp dropped the chosen desktop, so that
    // change picks one from the environment as it is then.
    setenv("DISPLAY", server.name().c_str(), 1);
    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);

    ASSERT_TRUE(change("0"));
    gdi::Picture shown = readPixels(display, root, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Screen pixel (60, 45) shows picture pixel (0, 0) and (99, 74) shows (39, 29); around
            // them lies the desktop colour.
            const bool inside = x >= 60 && x < 100 && y >= 45 && y < 75;
            ASSERT_EQ(at(shown, x, y), inside ? at(pixels, x - 60, y - 45) : kDesktopColour) << x << "," << y;
        }
    const Pixmap centred = rootPixmapProperty(display, "_XROOTPMAP_ID");
    ASSERT_NE(centred, 0u);

    ASSERT_TRUE(change("1"));
    shown = readPixels(display, root, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(at(shown, x, y), at(pixels, x % 40, y % 30)) << x << "," << y;
    // After the second change the root property names a new pixmap, and the one named before must
    // be gone from the server. The new pixmap holds the same pixels as the window.
    const Pixmap tiled = rootPixmapProperty(display, "_XROOTPMAP_ID");
    EXPECT_NE(tiled, centred);
    EXPECT_FALSE(pixmapExists(display, centred));
    EXPECT_EQ(readPixels(display, tiled, kWidth, kHeight).pixels, shown.pixels);
    XCloseDisplay(display);
}

TEST_F(SessionDesktopTest, WithoutADisplayTheWallpaperGoesToThePictureFile) {
    ASSERT_TRUE(change("1"));
    const QImage desktop = load(kernel::cacheDirectory() + "/desktop.png");
    ASSERT_FALSE(desktop.isNull());
    // Pixel 41,31 lies in the second tile both across and down: 41 % 40 = 1 and 31 % 30 = 1.
    EXPECT_EQ(desktop.pixel(41, 31), at(pixels, 1, 1));
}

}  // namespace
}  // namespace desktop::test
