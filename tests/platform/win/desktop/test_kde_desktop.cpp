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
    KdeDesktop make() { return KdeDesktop(std::make_unique<RecordingBus>(log), store()); }
    // The shell answers the question for the screens' sizes with this.
    void screens(const char* sizes) {
        log->answer = [sizes](const BusCall&) { return BusReply{true, {QString::fromLatin1(sizes)}, {}}; };
    }
    std::string script(std::size_t call) const { return log->calls.at(call).arguments.at(0).toString().toStdString(); }
};

TEST_F(KdeDesktopTest, CentresThePictureItselfOnEveryDesktop) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(3, 3), Placement::Centred));
    ASSERT_EQ(log->calls.size(), 1u);
    const BusCall& call = log->calls[0];
    EXPECT_EQ(call.service, "org.kde.plasmashell");
    EXPECT_EQ(call.path, "/PlasmaShell");
    EXPECT_EQ(call.interface, "org.kde.PlasmaShell");
    EXPECT_EQ(call.method, "evaluateScript");
    const auto files = cachedFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string uri = "file://" + cache() + "/" + *files.begin();
    EXPECT_EQ(script(0), plasmaWallpaperScript(uri, Placement::Centred));
    EXPECT_NE(script(0).find("writeConfig(\"FillMode\", 6);"), std::string::npos) << script(0);
    EXPECT_EQ(load(pathOf(uri)).size(), QSize(3, 3));
}

TEST_F(KdeDesktopTest, TilesEachScreenWithTheDesktopComposedAtItsSizeFromTheTopLeftCorner) {
    screens("64x48;40x30;64x48;");
    auto desktop = make();
    const gdi::Picture picture = pattern(5, 7);
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Tiled));
    ASSERT_EQ(log->calls.size(), 2u);
    EXPECT_EQ(script(0), plasmaScreenSizesScript());
    const std::string tiling = script(1);
    EXPECT_NE(tiling.find("writeConfig(\"FillMode\", 3);"), std::string::npos) << tiling;
    // One picture for each size of screen, then the picture itself for a desktop of another size.
    const auto uris = urisIn(tiling);
    ASSERT_EQ(uris.size(), 3u) << tiling;
    EXPECT_NE(tiling.find("\"64x48\": \"" + uris[0] + "\""), std::string::npos) << tiling;
    EXPECT_NE(tiling.find("\"40x30\": \"" + uris[1] + "\""), std::string::npos) << tiling;
    EXPECT_EQ(load(pathOf(uris[2])).size(), QSize(5, 7));
    for (int screen : {0, 1}) {
        const QImage shown = load(pathOf(uris[screen]));
        ASSERT_EQ(shown.size(), screen == 0 ? QSize(64, 48) : QSize(40, 30));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), picture.pixels[std::size_t(y % 7) * 5 + std::size_t(x % 5)])
                    << "screen " << screen << " at " << x << "," << y;
    }
    EXPECT_EQ(cachedFiles().size(), 3u);
}

TEST_F(KdeDesktopTest, TilesThePictureItselfWhenNoScreenSizeIsKnown) {
    screens("");
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(5, 7), Placement::Tiled));
    ASSERT_EQ(log->calls.size(), 2u);
    const auto uris = urisIn(script(1));
    ASSERT_EQ(uris.size(), 1u);
    EXPECT_EQ(load(pathOf(uris[0])).size(), QSize(5, 7));
}

struct Refusal {
    const char* name;
    Placement placement;
    std::size_t refusedCall;  // the call the shell refuses
};

class KdeRefusals : public KdeDesktopTest, public ::testing::WithParamInterface<Refusal> {};

// As the shell does while its widgets are locked.
TEST_P(KdeRefusals, FailAndKeepTheShownPicture) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto before = cachedFiles();
    log->answer = [this](const BusCall&) {
        if (log->calls.size() == GetParam().refusedCall + 2)
            return busError(QStringLiteral("org.freedesktop.DBus.Error.Failed"));
        return BusReply{true, {QStringLiteral("4x4;")}, {}};
    };
    EXPECT_FALSE(desktop.setWallpaper(pattern(2, 2), GetParam().placement));
    EXPECT_EQ(cachedFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Calls, KdeRefusals,
                         ::testing::Values(Refusal{"Centred", Placement::Centred, 0},
                                           Refusal{"TiledScreenSizes", Placement::Tiled, 0},
                                           Refusal{"TiledWallpaper", Placement::Tiled, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KdeDesktopTest, TheSamePictureAgainNamesANewFile) {
    auto desktop = make();
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    ASSERT_EQ(log->calls.size(), 2u);
    EXPECT_NE(script(0), script(1));
    EXPECT_EQ(cachedFiles().size(), 1u);
}

struct SizesCase {
    const char* answer;
    std::vector<std::pair<int, int>> sizes;
};

class PlasmaScreenSizes : public ::testing::TestWithParam<SizesCase> {};

TEST_P(PlasmaScreenSizes, AreReadOncePerSize) {
    std::vector<std::pair<int, int>> read;
    for (const auto& size : parsePlasmaScreenSizes(GetParam().answer)) read.emplace_back(size.width, size.height);
    EXPECT_EQ(read, GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PlasmaScreenSizes,
    ::testing::Values(SizesCase{"", {}}, SizesCase{"640x480;", {{640, 480}}},
                      SizesCase{"1920x1080;1280x1024;1920x1080;", {{1920, 1080}, {1280, 1024}}},
                      // A desktop on no screen has an empty geometry.
                      SizesCase{"0x0;640x480;", {{640, 480}}}, SizesCase{"-5x4;axb;12x;x9;7;", {}},
                      SizesCase{"undefinedxundefined;800x600", {{800, 600}}}));

TEST(PlasmaScript, QuotesTheUrisAsScriptStrings) {
    const std::string script = plasmaWallpaperScript("file:///a\"b\\c\nd", Placement::Tiled,
                                                     {{640, 480, "file:///e\"f"}});
    EXPECT_NE(script.find("|| \"file:///a\\\"b\\\\c\\u000ad\";"), std::string::npos) << script;
    EXPECT_NE(script.find("\"640x480\": \"file:///e\\\"f\""), std::string::npos) << script;
}

}  // namespace
}  // namespace desktop::test
