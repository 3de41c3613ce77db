// A bare X server under window managers that draw no desktop: Velmora draws the root
// window's background itself. And the hand-over with another root setter, both ways:
// each frees the pixmap the other left, so none is leaked.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

// Xlib last: its macros clash with what comes before.
#include "tests/platform/win/desktop/x_probe.h"

#include <X11/extensions/XRes.h>

namespace test {
namespace {

using desktop::Placement;

// The pixmaps every client of the server holds, added up.
long pixmapsOnServer(Display* display) {
    int clients = 0;
    XResClient* list = nullptr;
    if (!XResQueryClients(display, &clients, &list)) return -1;
    const Atom pixmapType = XInternAtom(display, "PIXMAP", False);
    long pixmaps = 0;
    for (int i = 0; i < clients; ++i) {
        int types = 0;
        XResType* counts = nullptr;
        if (!XResQueryClientResources(display, list[i].resource_base, &types, &counts)) continue;
        for (int t = 0; t < types; ++t)
            if (counts[t].resource_type == pixmapType) pixmaps += counts[t].count;
        XFree(counts);
    }
    XFree(list);
    return pixmaps;
}

// Where two screen-sized pictures first differ, or "" when they are the same.
std::string firstDifference(const gdi::Picture& a, const gdi::Picture& b) {
    if (a.pixels.size() != b.pixels.size()) return "the sizes differ";
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i])
            return "pixel (" + std::to_string(int(i) % a.width) + "," + std::to_string(int(i) / a.width) + ") differs";
    return {};
}

struct WindowManager {
    const char* name;  // the case
    std::vector<std::string> argv;
    // Its configuration in the home: no panel over the desktop, no background of its own.
    std::vector<std::pair<std::string, std::string>> files;
    // The monitors the screen is divided into (RandR's); none: the screen is one.
    std::vector<Rect> monitors = {};
};

void PrintTo(const WindowManager& wm, std::ostream* out) { *out << wm.name; }

class UnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(UnderWindowManager, TheRootWindowShowsTheWallpaperCentredThenTiled) {
    const WindowManager& wm = GetParam();
    INTEGRATION_REQUIRE("Xvfb", "xrandr", wm.argv.front().c_str());
    int width = 640, height = 480;
    for (std::size_t i = 0; i < wm.monitors.size(); ++i) {
        width = std::max(i == 0 ? 0 : width, wm.monitors[i].x + wm.monitors[i].width);
        height = std::max(i == 0 ? 0 : height, wm.monitors[i].y + wm.monitors[i].height);
    }
    DesktopSession session(wm.name, width, height);
    for (const auto& [file, text] : wm.files) session.writeFile(file, text);
    ASSERT_TRUE(session.startXServer());
    if (!wm.monitors.empty()) {
        ASSERT_TRUE(session.splitIntoMonitors(wm.monitors));
    }
    session.start(wm.argv);
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); })) << wm.name << " did not start";
    // Nothing of a desktop's own: Windows 3.1's desktop colour around a centred picture.
    session.expectColour(0xC0C0C0);

    session.expectEveryPlacement(std::chrono::seconds(15),
                                 [&](Placement placement, const gdi::Picture& bitmap, const std::string& what) {
        // What the server records for other clients: the root setters' property names a
        // pixmap that holds the same picture.
        const Pixmap published = desktop::test::rootPixmapProperty(session.display(), "_XROOTPMAP_ID");
        ASSERT_NE(published, 0u);
        EXPECT_EQ(firstDifference(desktop::test::readPixels(session.display(), published, session.width(), session.height()),
                                  session.screenshot()),
                  "");
    });
}

INSTANTIATE_TEST_SUITE_P(
    BareX, UnderWindowManager,
    ::testing::Values(WindowManager{"fluxbox",
                                    {"fluxbox", "-no-slit", "-no-toolbar"},
                                    {{".fluxbox/init", "session.screen0.toolbar.visible: false\n"
                                                       "session.screen0.slit.autoHide: true\n"},
                                     // Its style would set a background of its own, whenever
                                     // fbsetbg gets to it.
                                     {".fluxbox/overlay", "background: none\n"}}},
                      WindowManager{"icewm", {"icewm"}, {{".icewm/preferences", "ShowTaskBar=0\nShowWorkspaceStatus=0\n"}}},
                      // Of different sizes, the second lower than the first: each is a screen
                      // of its own, its tiles from its own corner.
                      WindowManager{"icewm-two-monitors",
                                    {"icewm"},
                                    {{".icewm/preferences", "ShowTaskBar=0\nShowWorkspaceStatus=0\n"}},
                                    {{0, 0, 640, 400}, {640, 20, 512, 384}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(BareX, HandsTheRootOverWithAnotherRootSetterAndLeaksNoPixmap) {
    INTEGRATION_REQUIRE("Xvfb", "hsetroot");
    DesktopSession session("hsetroot");
    ASSERT_TRUE(session.startXServer());
    Display* display = session.display();
    const auto published = [&] { return desktop::test::rootPixmapProperty(display, "_XROOTPMAP_ID"); };
    const auto otherSetter = [&] { ASSERT_TRUE(session.run({"hsetroot", "-solid", "#336699"}).succeeded()); };

    otherSetter();
    const Pixmap theirs = published();
    ASSERT_NE(theirs, 0u);
    const long held = pixmapsOnServer(display);
    ASSERT_GT(held, 0);

    ASSERT_TRUE(session.setWallpaper(Placement::Centred));
    EXPECT_EQ(session.waitForPlacement(Placement::Centred), "");
    const Pixmap centred = published();
    EXPECT_NE(centred, theirs);
    EXPECT_FALSE(desktop::test::pixmapExists(display, theirs)) << "the other setter's pixmap was left";

    ASSERT_TRUE(session.setWallpaper(Placement::Tiled));
    EXPECT_EQ(session.waitForPlacement(Placement::Tiled), "");
    EXPECT_FALSE(desktop::test::pixmapExists(display, centred)) << "Velmora's earlier pixmap was left";
    EXPECT_EQ(pixmapsOnServer(display), held);

    // The other way: the next setter frees Velmora's pixmap as Velmora freed its own.
    const Pixmap tiled = published();
    otherSetter();
    EXPECT_FALSE(desktop::test::pixmapExists(display, tiled)) << "the other setter left Velmora's pixmap";
    EXPECT_EQ(pixmapsOnServer(display), held);
}

}  // namespace
}  // namespace test
