#include "platform/win/desktop/kde_desktop.h"

#include "desktop_fixture.h"
#include "recording_bus.h"

namespace desktop::test {
namespace {

// The file:// URIs a script hands out, in the order it names them.
std::vector<std::string> urisIn(const std::string& script) {
    std::vector<std::string> uris;
    for (std::size_t at = script.find("\"file://"); at != std::string::npos; at = script.find("\"file://", at + 1))
        uris.push_back(script.substr(at + 1, script.find('"', at + 1) - at - 1));
    return uris;
}

std::string pathOf(const std::string& uri) { return uri.substr(std::string("file://").size()); }

class KdeDesktopTest : public DesktopTest {
protected:
    std::shared_ptr<BusLog> log = std::make_shared<BusLog>();
    std::optional<std::vector<Area>> monitors;
    KdeDesktop make() {
        return KdeDesktop(std::make_unique<RecordingBus>(log), store(), [this] { return monitors; });
    }
    // The shell answers the question for its desktops with this.
    void desktops(const char* listed) {
        log->answer = [listed](const BusCall&) { return BusReply{true, {QString::fromLatin1(listed)}, {}}; };
    }
    std::string script(std::size_t call) const { return log->calls.at(call).arguments.at(0).toString().toStdString(); }
    // The picture the wallpaper script hands the desktop with this id.
    QImage shownOn(int id) const {
        const std::string wallpaper = script(1);
        const std::string key = "\"" + std::to_string(id) + "\": \"";
        const std::size_t at = wallpaper.find(key);
        if (at == std::string::npos) return {};
        const std::size_t start = at + key.size();
        return load(pathOf(wallpaper.substr(start, wallpaper.find('"', start) - start)));
    }
};

// Every pixel of the shown picture against the desktop Windows draws on a screen of its size.
void expectWindowsScreen(const QImage& shown, const gdi::Picture& picture, Placement placement, int width, int height,
                         std::uint32_t colour) {
    ASSERT_EQ(shown.size(), QSize(width, height));
    const gdi::Picture expected = composeDesktop(picture, placement, width, height, {}, colour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(shown.pixel(x, y), expected.pixels[std::size_t(y) * width + std::size_t(x)]) << x << "," << y;
}

TEST_F(KdeDesktopTest, AsksTheShellForItsDesktopsThenSetsThemThroughItsScriptingInterface) {
    desktops("1|0|0|64|48|;");
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(3, 3), Placement::Centred));
    ASSERT_EQ(log->calls.size(), 2u);
    for (const BusCall& call : log->calls) {
        EXPECT_EQ(call.service, "org.kde.plasmashell");
        EXPECT_EQ(call.path, "/PlasmaShell");
        EXPECT_EQ(call.interface, "org.kde.PlasmaShell");
        EXPECT_EQ(call.method, "evaluateScript");
    }
    EXPECT_EQ(script(0), plasmaDesktopsScript());
    // Stretched, the picture of the screen's size is shown pixel for pixel.
    EXPECT_NE(script(1).find("writeConfig(\"FillMode\", image ? 0 : 6);"), std::string::npos) << script(1);
}

struct PlacementCase {
    const char* name;
    Placement placement;
};

class KdeEachPlacement : public KdeDesktopTest, public ::testing::WithParamInterface<PlacementCase> {};

// Centred on each screen in the colour its desktop has (black where none is set), or tiled
// from its top-left corner: as Windows draws a screen of that size.
TEST_P(KdeEachPlacement, GivesEachDesktopTheDesktopComposedAtItsScreensSize) {
    desktops("1|0|0|64|48|51,102,204;2|64|0|40|30|;3|0|0|64|48|#102030;");
    auto desktop = make();
    const gdi::Picture picture = pattern(5, 7);
    const Placement placement = GetParam().placement;
    ASSERT_TRUE(desktop.setWallpaper(picture, placement));
    ASSERT_EQ(log->calls.size(), 2u);
    const bool centred = placement == Placement::Centred;
    expectWindowsScreen(shownOn(1), picture, placement, 64, 48, 0xFF3366CC);
    expectWindowsScreen(shownOn(2), picture, placement, 40, 30, kPlasmaDefaultColour);
    expectWindowsScreen(shownOn(3), picture, placement, 64, 48, 0xFF102030);
    // Tiles need no colour, so desktops on screens of one size share one picture; then the
    // picture itself, for a desktop that comes later.
    const auto uris = urisIn(script(1));
    ASSERT_EQ(uris.size(), 4u) << script(1);
    EXPECT_EQ(uris[0] == uris[2], !centred);
    EXPECT_EQ(load(pathOf(uris[3])).size(), QSize(5, 7));
    EXPECT_NE(script(1).find(centred ? "image ? 0 : 6" : "image ? 0 : 3"), std::string::npos) << script(1);
    EXPECT_EQ(cachedFiles().size(), centred ? 4u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Placements, KdeEachPlacement,
                         ::testing::Values(PlacementCase{"Centred", Placement::Centred},
                                           PlacementCase{"Tiled", Placement::Tiled}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under Qt's scaling the shell's screen is the monitor's size divided by the scale, at the
// monitor's corner: the picture is composed at the monitor's own size.
TEST_F(KdeDesktopTest, ComposesAtTheMonitorsDevicePixelsUnderDisplayScaling) {
    monitors = std::vector<Area>{{0, 0, 128, 96}, {128, 10, 80, 60}};
    desktops("1|0|0|64|48|;2|128|10|40|30|;");
    auto desktop = make();
    const gdi::Picture picture = pattern(5, 7);
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Centred));
    expectWindowsScreen(shownOn(1), picture, Placement::Centred, 128, 96, kPlasmaDefaultColour);
    expectWindowsScreen(shownOn(2), picture, Placement::Centred, 80, 60, kPlasmaDefaultColour);
}

// A desktop on no screen (of another activity, or of a screen gone) has no size to compose
// at: it gets the picture itself, as does a desktop the shell makes after it was asked.
TEST_F(KdeDesktopTest, HandsThePictureItselfToADesktopOnNoScreen) {
    desktops("7|0|0|0|0|;");
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(5, 7), Placement::Tiled));
    ASSERT_EQ(log->calls.size(), 2u);
    const auto uris = urisIn(script(1));
    ASSERT_EQ(uris.size(), 1u);
    EXPECT_EQ(load(pathOf(uris[0])).size(), QSize(5, 7));
    EXPECT_EQ(shownOn(7), QImage());
}

struct DeviceCase {
    const char* name;
    Area screen;
    std::vector<Area> monitors;
    Area device;
};

class KdeDevicePixels : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(KdeDevicePixels, AreTheMonitorsAtTheScreensCorner) {
    const Area device = devicePixels(GetParam().screen, GetParam().monitors);
    EXPECT_EQ(std::tie(device.x, device.y, device.width, device.height),
              std::tie(GetParam().device.x, GetParam().device.y, GetParam().device.width, GetParam().device.height));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KdeDevicePixels,
    ::testing::Values(DeviceCase{"Unscaled", {0, 0, 640, 480}, {{0, 0, 640, 480}}, {0, 0, 640, 480}},
                      DeviceCase{"Scale2", {0, 0, 320, 240}, {{0, 0, 640, 480}}, {0, 0, 640, 480}},
                      DeviceCase{"SecondMonitor", {640, 20, 256, 192}, {{0, 0, 640, 400}, {640, 20, 512, 384}},
                                 {640, 20, 512, 384}},
                      DeviceCase{"NoMonitors", {0, 0, 320, 240}, {}, {0, 0, 320, 240}},
                      // A monitor smaller than the shell's screen is not that screen.
                      DeviceCase{"Smaller", {0, 0, 640, 480}, {{0, 0, 320, 240}}, {0, 0, 640, 480}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    Placement placement;
    std::size_t refusedCall;  // the call the shell refuses
};

class KdeRefusals : public KdeDesktopTest, public ::testing::WithParamInterface<Refusal> {};

// As the shell does while its widgets are locked.
TEST_P(KdeRefusals, FailAndKeepTheShownPicture) {
    desktops("1|0|0|4|4|;");
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto before = cachedFiles();
    log->answer = [this](const BusCall&) {
        if (log->calls.size() == GetParam().refusedCall + 3)
            return busError(QStringLiteral("org.freedesktop.DBus.Error.Failed"));
        return BusReply{true, {QStringLiteral("1|0|0|4|4|;")}, {}};
    };
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), GetParam().placement));
    EXPECT_EQ(cachedFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Calls, KdeRefusals,
                         ::testing::Values(Refusal{"CentredDesktops", Placement::Centred, 0},
                                           Refusal{"CentredWallpaper", Placement::Centred, 1},
                                           Refusal{"TiledDesktops", Placement::Tiled, 0},
                                           Refusal{"TiledWallpaper", Placement::Tiled, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KdeDesktopTest, TheSamePictureAgainNamesNewFilesAndKeepsOnlyThoseShown) {
    desktops("1|0|0|4|4|;");
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    ASSERT_EQ(log->calls.size(), 4u);
    EXPECT_NE(script(1), script(3));
    EXPECT_EQ(cachedFiles().size(), 2u);
}

struct DesktopsCase {
    const char* answer;
    std::vector<std::tuple<int, int, int, int, int, std::uint32_t>> desktops;  // id, x, y, width, height, colour
};

class PlasmaDesktops : public ::testing::TestWithParam<DesktopsCase> {};

TEST_P(PlasmaDesktops, AreReadWithTheirScreensAndColours) {
    std::vector<std::tuple<int, int, int, int, int, std::uint32_t>> read;
    for (const auto& d : parsePlasmaDesktops(GetParam().answer))
        read.emplace_back(d.id, d.screen.x, d.screen.y, d.screen.width, d.screen.height, d.colour);
    EXPECT_EQ(read, GetParam().desktops);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PlasmaDesktops,
    ::testing::Values(DesktopsCase{"", {}}, DesktopsCase{"1|0|0|640|480|;", {{1, 0, 0, 640, 480, 0xFF000000}}},
                      DesktopsCase{"1|0|0|640|400|51,102,204;16|640|20|512|384|#3366cc;",
                                   {{1, 0, 0, 640, 400, 0xFF3366CC}, {16, 640, 20, 512, 384, 0xFF3366CC}}},
                      // A desktop on no screen has an empty geometry; an unreadable colour is
                      // Plasma's default.
                      DesktopsCase{"3|0|0|0|0|;4|0|0|8|8|blue-ish;", {{3, 0, 0, 0, 0, 0xFF000000}, {4, 0, 0, 8, 8, 0xFF000000}}},
                      DesktopsCase{"x|0|0|8|8|;1|0|0|8|;1|0|0|8|8|;", {{1, 0, 0, 8, 8, 0xFF000000}}}));

struct ColourCase {
    const char* entry;
    std::optional<std::uint32_t> colour;
};

class PlasmaColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PlasmaColours, AreReadAsKdeWritesThem) { EXPECT_EQ(parsePlasmaColour(GetParam().entry), GetParam().colour); }

INSTANTIATE_TEST_SUITE_P(Entries, PlasmaColours,
                         ::testing::Values(ColourCase{"51,102,204", 0xFF3366CC}, ColourCase{"51,102,204,128", 0xFF3366CC},
                                           ColourCase{" 0, 0 ,255 ", 0xFF0000FF}, ColourCase{"#3366cc", 0xFF3366CC},
                                           ColourCase{"#FFF", 0xFFFFFFFF}, ColourCase{"", std::nullopt},
                                           ColourCase{"256,0,0", std::nullopt}, ColourCase{"1,2", std::nullopt},
                                           ColourCase{"#zz0000", std::nullopt}, ColourCase{"-1,0,0", std::nullopt}));

TEST(PlasmaScript, QuotesTheUrisAsScriptStrings) {
    const std::string script = plasmaWallpaperScript("file:///a\"b\\c\nd", Placement::Tiled, {{4, "file:///e\"f"}});
    EXPECT_NE(script.find("|| \"file:///a\\\"b\\\\c\\u000ad\");"), std::string::npos) << script;
    EXPECT_NE(script.find("\"4\": \"file:///e\\\"f\""), std::string::npos) << script;
}

}  // namespace
}  // namespace desktop::test
