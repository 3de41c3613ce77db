/*
 * Checks that x11MonitorAreas() reports the monitors of an X server with their positions and
 * sizes. Each fixture test starts a private Xvfb, adds monitors over its own connection where
 * needed, and points $DISPLAY at that server just before the call. The last test needs no server
 * and checks that a missing $DISPLAY gives no result.
 */
#include "platform/win/desktop/x11_monitors.h"

// Qt's headers go before Xlib's, whose macros (Bool, Status) they cannot stand.
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "private_x_server.h"

#include "x_probe.h"

#include <X11/extensions/Xrandr.h>

namespace desktop::test {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// $DISPLAY names the test's server while it lives, as x11MonitorAreas() reads it.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::string& name) {
        // The old value is copied before the variable changes, since the pointer from getenv() may
        // not survive that.
        if (const char* value = std::getenv("DISPLAY")) m_saved = value;
        if (name.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplayVariable() {
        if (m_saved)
            setenv("DISPLAY", m_saved->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    // Empty when DISPLAY was not set, in which case the destructor removes the variable again.
    std::optional<std::string> m_saved;
};

bool operator==(const Area& a, const Area& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class X11MonitorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves display null, and TearDown() still runs, hence its check.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<PrivateXServer>(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
        display = XOpenDisplay(server->name().c_str());
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        // The connection is closed while the server still runs; the server member is destroyed
        // only after TearDown().
        if (display) XCloseDisplay(display);
    }

    // A monitor of the test's own; the first one takes the screen's output.
    void addMonitor(const char* name, int x, int width, bool primary, bool takesOutput) {
        const Window root = DefaultRootWindow(display);
        XRRScreenResources* resources = XRRGetScreenResources(display, root);
        ASSERT_TRUE(resources && resources->noutput > 0);
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, takesOutput ? 1 : 0);
        monitor->name = XInternAtom(display, name, False);
        monitor->primary = primary;
        monitor->x = x, monitor->y = 0, monitor->width = width, monitor->height = kHeight;
        monitor->mwidth = width, monitor->mheight = kHeight;
        // The output's id is copied out before the resources that list it are freed.
        if (takesOutput) monitor->outputs[0] = resources->outputs[0];
        XRRFreeScreenResources(resources);
        XRRSetMonitor(display, root, monitor);
        XFree(monitor);
        // Waits until the server has handled the request, because x11MonitorAreas() asks over
        // another connection and could otherwise see the old monitors.
        XSync(display, False);
    }

    std::unique_ptr<PrivateXServer> server;
    Display* display = nullptr;
};

TEST_F(X11MonitorsTest, OneMonitorIsTheWholeScreen) {
    DisplayVariable variable(server->name());
    const auto areas = x11MonitorAreas();
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((areas->front() == Area{0, 0, kWidth, kHeight}));
}

TEST_F(X11MonitorsTest, EveryMonitorIsWhereItLies) {
    // Taking the output makes the server's automatic monitor give way, so two areas are left and
    // not three. The two share the 200 pixels of width: 0 to 119 and 120 to 199.
    addMonitor("VELMORA-LEFT", 0, 120, false, true);
    addMonitor("VELMORA-RIGHT", 120, 80, true, false);
    DisplayVariable variable(server->name());
    auto areas = x11MonitorAreas();
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 2u);
    // RandR lists the primary monitor first.
    std::sort(areas->begin(), areas->end(), [](const Area& a, const Area& b) { return a.x < b.x; });
    EXPECT_TRUE(((*areas)[0] == Area{0, 0, 120, kHeight})) << (*areas)[0].x << "," << (*areas)[0].width;
    EXPECT_TRUE(((*areas)[1] == Area{120, 0, 80, kHeight})) << (*areas)[1].x << "," << (*areas)[1].width;
}

TEST(X11Monitors, WithoutADisplayThereIsNone) {
    // An empty name removes the variable for the length of the test.
    DisplayVariable variable("");
    EXPECT_FALSE(x11MonitorAreas());
}

}  // namespace
}  // namespace desktop::test
