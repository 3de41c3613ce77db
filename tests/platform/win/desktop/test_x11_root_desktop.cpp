/*
 * Checks what X11RootDesktop leaves on an X server: the pixels of the root window, the properties
 * naming its pixmap, and which pixmaps still exist afterwards. The tests set a wallpaper through
 * one connection and read the result through the fixture's own. Most share one Xvfb for the whole
 * suite, so properties set by one test are still there for the next. Tests that need another depth
 * or no shared memory start their own server.
 */
#include "platform/win/desktop/x11_root_desktop.h"

// Qt's headers go before Xlib's, whose macros (Bool, Status) they cannot stand.
#include <QStandardPaths>

#include "platform/win/desktop/compose.h"

#include "desktop_fixture.h"
#include "private_x_server.h"

#include "x_probe.h"

#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>

namespace desktop::test {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

class X11RootDesktopTest : public DesktopTest {
protected:
    static void SetUpTestSuite() {
        // Without Xvfb the pointer stays null, and SetUp() skips each test, including those that
        // start a server of their own.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return;
        server = new PrivateXServer(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        DesktopTest::SetUp();
        if (!server) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
        display = XOpenDisplay(server->name().c_str());
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }

    // Reads a full screen's worth of pixels, so a pixmap passed here must be at least as large as
    // the screen.
    gdi::Picture read(Drawable drawable) { return readPixels(display, drawable, kWidth, kHeight); }
    Pixmap property(const char* name) { return rootPixmapProperty(display, name); }
    // The qualified name is needed, as the member would otherwise hide the free function it calls.
    bool pixmapExists(Pixmap pixmap) { return desktop::test::pixmapExists(display, pixmap); }

    bool set(const gdi::Picture& picture, Placement placement) {
        // The desktop object is gone when this returns, so whatever the tests then find has
        // outlived it.
        return X11RootDesktop(server->name()).setWallpaper(picture, placement);
    }

    static inline PrivateXServer* server = nullptr;
    Display* display = nullptr;
    Window root = 0;
};

std::uint32_t at(const gdi::Picture& picture, int x, int y) { return picture.pixels[std::size_t(y) * picture.width + x]; }

TEST_F(X11RootDesktopTest, CentresThePictureOnTheDesktopColour) {
    const gdi::Picture picture = pattern(50, 30);
    ASSERT_TRUE(set(picture, Placement::Centred));
    const gdi::Picture shown = read(root);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The origin is (200 - 50) / 2 = 75 and (100 - 30) / 2 = 35, and the picture ends
            // before 125 and 65.
            const bool inside = x >= 75 && x < 125 && y >= 35 && y < 65;
            ASSERT_EQ(at(shown, x, y), inside ? at(picture, x - 75, y - 35) : kDesktopColour) << x << "," << y;
        }
}

TEST_F(X11RootDesktopTest, TilesThePictureFromTheTopLeft) {
    const gdi::Picture picture = pattern(30, 40, 5);
    ASSERT_TRUE(set(picture, Placement::Tiled));
    const gdi::Picture shown = read(root);
    // The screen is no multiple of the picture, so cut tiles are covered too: after six whole
    // tiles 20 columns remain, and after two whole rows of tiles 20 lines.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(at(shown, x, y), at(picture, x % 30, y % 40)) << x << "," << y;
}

TEST_F(X11RootDesktopTest, PublishesThePixmapForCompositorsAndTerminals) {
    const gdi::Picture picture = pattern(16, 16);
    ASSERT_TRUE(set(picture, Placement::Tiled));
    const Pixmap published = property("_XROOTPMAP_ID");
    ASSERT_NE(published, 0u);
    // Both properties must name the same pixmap; the test on a pixmap still in use by its owner
    // shows what the second one decides.
    EXPECT_EQ(property("ESETROOT_PMAP_ID"), published);
    // It outlives Velmora's connection and holds what the root shows.
    ASSERT_TRUE(pixmapExists(published));
    // The picture is 16 by 16, but the pixmap has to hold the whole tiled screen for this
    // comparison.
    EXPECT_EQ(read(published).pixels, read(root).pixels);
}

TEST_F(X11RootDesktopTest, ASecondChangeFreesTheFirstPixmap) {
    ASSERT_TRUE(set(pattern(8, 8), Placement::Centred));
    const Pixmap first = property("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmapExists(first));
    // The same picture again still makes a new pixmap and frees the old one.
    ASSERT_TRUE(set(pattern(8, 8), Placement::Centred));
    const Pixmap second = property("_XROOTPMAP_ID");
    EXPECT_NE(second, first);
    // Without this release, each change would leave another screen-sized pixmap in the server.
    EXPECT_FALSE(pixmapExists(first));
    EXPECT_TRUE(pixmapExists(second));
}

TEST_F(X11RootDesktopTest, LeavesAPixmapThatIsStillInUseByItsOwner) {
    // A desktop that publishes its own pixmap but not ESETROOT_PMAP_ID keeps it: only a
    // setter's retained pixmap is freed.
    const Pixmap owned = XCreatePixmap(display, root, 4, 4, unsigned(DefaultDepth(display, DefaultScreen(display))));
    // Xlib takes data of format 32 as an array of long, which is the size of a Pixmap, so its
    // address can be passed as it is.
    XChangeProperty(display, root, XInternAtom(display, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&owned), 1);
    // An earlier test on the shared server may have left this property behind.
    XDeleteProperty(display, root, XInternAtom(display, "ESETROOT_PMAP_ID", False));
    // The setter uses another connection, so the server must have handled these requests first.
    XSync(display, False);
    ASSERT_TRUE(set(pattern(8, 8), Placement::Tiled));
    EXPECT_TRUE(pixmapExists(owned));
    EXPECT_NE(property("_XROOTPMAP_ID"), owned);
}

TEST_F(X11RootDesktopTest, CentresOnEachMonitor) {
    // Two monitors side by side; the left one takes the screen's output, so the server's
    // own monitor for that output gives way to them.
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XRRQueryExtension(display, &eventBase, &errorBase));
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    ASSERT_TRUE(resources && resources->noutput > 0);
    const RROutput output = resources->outputs[0];
    XRRFreeScreenResources(resources);
    const Atom left = XInternAtom(display, "VELMORA-LEFT", False);
    const Atom right = XInternAtom(display, "VELMORA-RIGHT", False);
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, 1);
    monitor->name = left;
    monitor->x = 0, monitor->y = 0, monitor->width = 120, monitor->height = 100;
    monitor->mwidth = 120, monitor->mheight = 100;
    monitor->outputs[0] = output;
    XRRSetMonitor(display, root, monitor);
    monitor->name = right;
    monitor->x = 120, monitor->width = 80, monitor->mwidth = 80;
    // The structure is used again for the right monitor, which gets no output because the left one
    // holds the only one used here.
    monitor->noutput = 0;
    XRRSetMonitor(display, root, monitor);
    XFree(monitor);
    XSync(display, False);

    const gdi::Picture picture = pattern(20, 10);
    // The result is kept and checked later, so that the monitors are removed from the shared
    // server even when the call failed.
    const bool ok = set(picture, Placement::Centred);
    XRRDeleteMonitor(display, root, left);
    XRRDeleteMonitor(display, root, right);
    XSync(display, False);
    ASSERT_TRUE(ok);
    const gdi::Picture shown = read(root);
    // (120 - 20) / 2 = 50 on the left one, 120 + (80 - 20) / 2 = 150 on the right one.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int origin = x < 120 ? 50 : 150;
            const bool inside = x >= origin && x < origin + 20 && y >= 45 && y < 55;
            ASSERT_EQ(at(shown, x, y), inside ? at(picture, x - origin, y - 45) : kDesktopColour) << x << "," << y;
        }
}

TEST_F(X11RootDesktopTest, AServerWithoutSharedMemoryGetsTheSamePicture) {
    // Where the server cannot read Velmora's memory, the strips go in the requests; the
    // desktop is taller than several strips, so each of them is put at its place.
    PrivateXServer plain("200x300x24", {"-extension", "MIT-SHM"});
    ASSERT_FALSE(plain.name().empty());
    Display* other = XOpenDisplay(plain.name().c_str());
    ASSERT_NE(other, nullptr);
    // Makes sure the server really lacks the extension, without which the test would prove nothing
    // about the other path.
    EXPECT_FALSE(XShmQueryExtension(other));
    const gdi::Picture picture = pattern(60, 250, 3);
    const bool ok = X11RootDesktop(plain.name()).setWallpaper(picture, Placement::Centred);
    const gdi::Picture shown = readPixels(other, DefaultRootWindow(other), 200, 300);
    // Closed before the first assertion on the result, which would leave the test early on
    // failure.
    XCloseDisplay(other);
    ASSERT_TRUE(ok);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) {
            // (200 - 60) / 2 = 70 and (300 - 250) / 2 = 25, so a strip put at the wrong height
            // shows up as a wrong pixel.
            const bool inside = x >= 70 && x < 130 && y >= 25 && y < 275;
            ASSERT_EQ(at(shown, x, y), inside ? at(picture, x - 70, y - 25) : kDesktopColour) << x << "," << y;
        }
}

TEST_F(X11RootDesktopTest, APictureWhoseRowsStopMidwayLeavesTheShownOne) {
    const gdi::Picture picture = pattern(40, 90, 2);
    // The picture has 90 rows, so a failure from row 90 on is never reached and this change
    // succeeds.
    ASSERT_TRUE(set(failingFrom(picture, 90), Placement::Centred));
    const Pixmap shown = property("_XROOTPMAP_ID");
    // The picture's origin is (200 - 40) / 2 = 80 and (100 - 90) / 2 = 5, so screen pixel (80, 50)
    // shows its pixel (0, 45).
    EXPECT_EQ(at(read(root), 80, 50), at(picture, 0, 45));
    // Rows 0 to 59 can be read before the failure, so a setter that drew straight onto the root
    // would already have changed it.
    EXPECT_FALSE(set(failingFrom(pattern(40, 90, 7), 60), Placement::Centred));
    EXPECT_EQ(property("_XROOTPMAP_ID"), shown);
    EXPECT_TRUE(pixmapExists(shown));
    EXPECT_EQ(at(read(root), 80, 50), at(picture, 0, 45));
}

TEST_F(X11RootDesktopTest, APaletteDisplayIsLeftAsItWas) {
    PrivateXServer palette("64x64x8");
    ASSERT_FALSE(palette.name().empty());
    // On a screen of depth 8 the change must be refused before anything is published.
    EXPECT_FALSE(X11RootDesktop(palette.name()).setWallpaper(pattern(8, 8), Placement::Tiled));
    Display* other = XOpenDisplay(palette.name().c_str());
    ASSERT_NE(other, nullptr);
    // With True the atom is looked up but not created. On this fresh server, None shows that the
    // property's name was never even registered.
    EXPECT_EQ(XInternAtom(other, "_XROOTPMAP_ID", True), None);
    XCloseDisplay(other);
}

TEST_F(X11RootDesktopTest, NoServerIsAFailure) {
    // A connection that cannot be opened has to come back as false.
    EXPECT_FALSE(X11RootDesktop(":65000").setWallpaper(pattern(2, 2), Placement::Tiled));
}

}  // namespace
}  // namespace desktop::test
