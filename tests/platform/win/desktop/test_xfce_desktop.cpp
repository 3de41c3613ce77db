/*
 * Checks how XfceDesktop sets the wallpaper through xfconf, using a recording bus instead of a
 * live session. The fixture gives the desktop a bus that shares a log with the test: calls are
 * written to it, and replies come from its answer function. A test fills in backdrops or monitors,
 * calls setWallpaper, then compares the SetProperty calls in order and the files left in the
 * cache. Tests of a refused call first set one picture successfully, then swap the answer function
 * before setting a second.
 */
#include "platform/win/desktop/xfce_desktop.h"

#include "desktop_fixture.h"
#include "recording_bus.h"

namespace desktop::test {
namespace {

// One SetProperty call as the test reads it back: property name and plain value.
struct Set {
    std::string property;
    QVariant value;
    bool operator==(const Set&) const = default;
};

class XfceDesktopTest : public DesktopTest {
protected:
    // Shared with the bus that make() hands over, so a test can still read the calls and replace
    // the answers while the desktop owns the bus.
    std::shared_ptr<BusLog> log = std::make_shared<BusLog>();
    std::vector<std::string> monitors{"HDMI-1"};
    QVariantMap existing;  // what GetAllProperties answers

    void SetUp() override {
        DesktopTest::SetUp();
        // The lambda reads existing when a call arrives, so a test may fill it after SetUp has
        // run.
        log->answer = [this](const BusCall& call) {
            if (call.method == "GetAllProperties") return BusReply{true, {existing}, {}};
            return BusReply{true, {}, {}};
        };
    }
    XfceDesktop make() {
        return XfceDesktop(std::make_unique<RecordingBus>(log), [this] { return monitors; }, store());
    }
    // Keeps the order of the calls, which the expected lists rely on, and leaves out the reads.
    // Arguments 0, 1 and 2 are the channel, the property and the value.
    std::vector<Set> sets() const {
        std::vector<Set> found;
        for (const auto& call : log->calls) {
            if (call.method != "SetProperty") continue;
            EXPECT_EQ(call.arguments.value(0).toString(), "xfce4-desktop");
            found.push_back({call.arguments.value(1).toString().toStdString(), variantValue(call.arguments.value(2))});
        }
        return found;
    }
    // Needs at least one cached file, since begin() of an empty collection cannot be dereferenced;
    // the tests call it after setWallpaper has succeeded.
    std::string shown() const { return cache() + "/" + *cachedFiles().begin(); }
};

TEST_F(XfceDesktopTest, ReadsTheBackdropsFromXfconf) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    ASSERT_FALSE(log->calls.empty());
    const BusCall& call = log->calls[0];
    EXPECT_EQ(call.service, "org.xfce.Xfconf");
    EXPECT_EQ(call.path, "/org/xfce/Xfconf");
    EXPECT_EQ(call.interface, "org.xfce.Xfconf");
    EXPECT_EQ(call.method, "GetAllProperties");
    EXPECT_EQ(call.arguments, (QVariantList{QStringLiteral("xfce4-desktop"), QStringLiteral("/backdrop")}));
}

TEST_F(XfceDesktopTest, SetsEveryMonitorAndWorkspaceThatExists) {
    // The two properties of monitoreDP-1/workspace0 must give one backdrop, not two, and
    // single-workspace-mode names no monitor, so it must add none. Six entries thus become three
    // backdrops and six SetProperty calls.
    existing = {{"/backdrop/screen0/monitoreDP-1/workspace0/last-image", "/old.png"},
                {"/backdrop/screen0/monitoreDP-1/workspace0/image-style", 5},
                {"/backdrop/screen0/monitoreDP-1/workspace1/last-image", "/old.png"},
                {"/backdrop/screen0/monitorDP-2/workspace0/last-image", "/other.png"},
                {"/backdrop/screen0/monitorDP-2/workspace0/color-style", 0},
                {"/backdrop/single-workspace-mode", true}};
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Tiled));
    const QVariant path = QString::fromStdString(shown());
    // The backdrops come in key order, where capital D sorts before small e, so monitorDP-2
    // precedes monitoreDP-1. Each gets its style before its image, and Tiled is sent as 2 whatever
    // style stood there before.
    const std::vector<Set> expected{
        {"/backdrop/screen0/monitorDP-2/workspace0/image-style", 2},
        {"/backdrop/screen0/monitorDP-2/workspace0/last-image", path},
        {"/backdrop/screen0/monitoreDP-1/workspace0/image-style", 2},
        {"/backdrop/screen0/monitoreDP-1/workspace0/last-image", path},
        {"/backdrop/screen0/monitoreDP-1/workspace1/image-style", 2},
        {"/backdrop/screen0/monitoreDP-1/workspace1/last-image", path},
    };
    EXPECT_EQ(sets(), expected);
}

TEST_F(XfceDesktopTest, CreatesTheBackdropsOfTheConnectedMonitorsWhenNoneExists) {
    monitors = {"HDMI-1", "eDP-1"};
    log->answer = [](const BusCall& call) {
        // xfconf answers a folder it does not have with its own error.
        if (call.method == "GetAllProperties") return busError(QStringLiteral("org.xfce.Xfconf.Error.InvalidProperty"));
        return BusReply{true, {}, {}};
    };
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const QVariant path = QString::fromStdString(shown());
    const std::vector<Set> expected{
        {"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 1},
        {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", path},
        {"/backdrop/screen0/monitoreDP-1/workspace0/image-style", 1},
        {"/backdrop/screen0/monitoreDP-1/workspace0/last-image", path},
    };
    // QVariant equality converts between number types, so an unsigned 1 would pass here; the type
    // checks that follow catch it.
    EXPECT_EQ(sets(), expected);
    // The style is sent as a D-Bus int32, the image as a string: the types xfdesktop reads.
    EXPECT_EQ(sets()[0].value.typeId(), QMetaType::Int);
    EXPECT_EQ(sets()[1].value.typeId(), QMetaType::QString);
}

TEST_F(XfceDesktopTest, NoBackdropAndNoMonitorFails) {
    monitors.clear();
    auto desktop = make();
    // The list of properties is empty and there is no monitor to fall back on, so the call must
    // fail without writing a property or leaving a file in the cache.
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(cachedFiles().empty());
}

TEST_F(XfceDesktopTest, ABackdropRefusedAfterOthersKeepsBothPictures) {
    existing = {{"/backdrop/screen0/monitorA/workspace0/last-image", "/old.png"},
                {"/backdrop/screen0/monitorB/workspace0/last-image", "/old.png"}};
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto first = cachedFiles();
    // Swapped in after the first picture was set. The list is still answered and monitorA
    // accepted, so the second call fails halfway through the backdrops.
    log->answer = [this](const BusCall& call) {
        if (call.method == "GetAllProperties") return BusReply{true, {existing}, {}};
        if (call.arguments.value(1).toString().contains("monitorB"))
            return busError(QStringLiteral("org.freedesktop.DBus.Error.NoReply"));
        return BusReply{true, {}, {}};
    };
    EXPECT_FALSE(desktop.setWallpaper(pattern(3, 3), Placement::Centred));
    // monitorA shows the new picture, monitorB still the old one: neither file may go.
    const auto both = cachedFiles();
    EXPECT_EQ(both.size(), 2u);
    EXPECT_TRUE(std::includes(both.begin(), both.end(), first.begin(), first.end()));
}

// One way for the bus to fail: calls of failingMethod get an error. GoogleTest makes name part of
// the test's name, so it may hold only letters, digits and underscores.
struct XfceFailure {
    const char* name;
    const char* failingMethod;
};

class XfceFailures : public XfceDesktopTest, public ::testing::WithParamInterface<XfceFailure> {};

TEST_P(XfceFailures, LeaveTheWallpaperAsItWas) {
    // With a single backdrop, a refused SetProperty means that no monitor took the new picture, so
    // its file must not stay, unlike the case of two monitors above.
    existing = {{"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/old.png"}};
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto before = cachedFiles();
    log->answer = [this](const BusCall& call) {
        // Tested before the list is answered, or the case that fails GetAllProperties would get
        // its normal reply.
        if (call.method == GetParam().failingMethod)
            return busError(QStringLiteral("org.freedesktop.DBus.Error.NoReply"));
        if (call.method == "GetAllProperties") return BusReply{true, {existing}, {}};
        return BusReply{true, {}, {}};
    };
    EXPECT_FALSE(desktop.setWallpaper(pattern(3, 3), Placement::Centred));
    EXPECT_EQ(cachedFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Calls, XfceFailures,
                         ::testing::Values(XfceFailure{"NoAnswerToTheList", "GetAllProperties"},
                                           XfceFailure{"RefusedSet", "SetProperty"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktop::test
