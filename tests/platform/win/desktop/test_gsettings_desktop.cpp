/*
 * Checks how a wallpaper reaches the desktops set through the gsettings tool, without running it.
 * A picture handed to setWallpaper is written to the cache folder and then named in the schema's
 * keys, while a recording runner keeps each command line and gives the answer the test chose. The
 * tests compare these commands with the files left in the cache, since a file must stay while a
 * key may still name it. Where enough monitors are known, the user's colour is read first and the
 * composed desktop is written in place of the bare picture.
 */
#include "platform/win/desktop/gsettings_desktop.h"

#include "desktop_fixture.h"
#include "recording_runner.h"

namespace desktop::test {
namespace {

using Commands = std::vector<std::vector<std::string>>;

class GSettingsDesktopTest : public DesktopTest {
protected:
    // Shared with the runner that each desktop owns, so a test can read the commands and change
    // the answer between two calls.
    std::shared_ptr<RunnerLog> log = std::make_shared<RunnerLog>();
    GSettingsDesktop make(const BackgroundSchema& schema) {
        return GSettingsDesktop(schema, std::make_unique<RecordingRunner>(log), store());
    }
    // The one wallpaper file in the cache folder.
    std::string shown() const {
        const auto files = cachedFiles();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::string() : cache() + "/" + *files.begin();
    }
};

struct SchemaCase {
    // A function rather than a schema, so it is called when the test runs, not while the cases are
    // listed.
    const BackgroundSchema& (*schema)();
    Placement placement;
    // The expected commands, with @ where the picture's file:// URI stands and % for its path.
    Commands expected;
};

class GSettingsCases : public GSettingsDesktopTest, public ::testing::WithParamInterface<SchemaCase> {};

std::string fill(std::string text, const std::string& uri, const std::string& path) {
    // At most one mark of each kind is replaced. The % is sought after the URI has gone in, so the
    // URI must hold no escape such as %20.
    if (auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, uri);
    if (auto at = text.find('%'); at != std::string::npos) text.replace(at, 1, path);
    return text;
}

TEST_P(GSettingsCases, SetsTheSchemaKeys) {
    const auto& c = GetParam();
    auto desktop = make(c.schema());
    ASSERT_TRUE(desktop.setWallpaper(pattern(3, 2), c.placement));
    const std::string path = shown();
    const std::string uri = "file://" + path;
    Commands expected;
    for (auto command : c.expected) {
        for (auto& word : command) word = fill(word, uri, path);
        expected.push_back(command);
    }
    EXPECT_EQ(log->commands, expected);
    EXPECT_EQ(load(path).size(), QSize(3, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, GSettingsCases,
    ::testing::Values(
        SchemaCase{gnomeBackground, Placement::Centred,
                   {{"gsettings", "set", "org.gnome.desktop.background", "picture-options", "centered"},
                    {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "'@'"},
                    {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", "'@'"}}},
        SchemaCase{gnomeBackground, Placement::Tiled,
                   {{"gsettings", "set", "org.gnome.desktop.background", "picture-options", "wallpaper"},
                    {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "'@'"},
                    {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", "'@'"}}},
        SchemaCase{mateBackground, Placement::Centred,
                   {{"gsettings", "set", "org.mate.background", "picture-options", "centered"},
                    {"gsettings", "set", "org.mate.background", "picture-filename", "'%'"}}},
        SchemaCase{mateBackground, Placement::Tiled,
                   {{"gsettings", "set", "org.mate.background", "picture-options", "wallpaper"},
                    {"gsettings", "set", "org.mate.background", "picture-filename", "'%'"}}},
        SchemaCase{cinnamonBackground, Placement::Centred,
                   {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", "centered"},
                    {"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", "'@'"}}},
        SchemaCase{cinnamonBackground, Placement::Tiled,
                   {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", "wallpaper"},
                    {"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", "'@'"}}}));

TEST_F(GSettingsDesktopTest, TheSamePictureAgainStillChangesTheKey) {
    auto desktop = make(gnomeBackground());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    // Each change of the GNOME wallpaper takes three commands, for picture-options, picture-uri
    // and picture-uri-dark, so commands 1 and 4 carry the two picture-uri values, in word 4.
    const std::string first = log->commands[1][4];
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const std::string second = log->commands[4][4];
    EXPECT_NE(first, second);
    // shown() also expects a single file, so the first picture's file must be gone by now.
    EXPECT_EQ("'file://" + shown() + "'", second);
}

TEST_F(GSettingsDesktopTest, UriAndValueAreQuotedForTheTool) {
    PictureStore odd([dir = root() + "/it's a dir"] { return dir; });
    GSettingsDesktop desktop(gnomeBackground(), std::make_unique<RecordingRunner>(log), odd);
    ASSERT_TRUE(desktop.setWallpaper(pattern(1, 1), Placement::Tiled));
    const std::string value = log->commands[1][4];
    // rfind from position 0 tests for a prefix, as the rest of the file name is not known here.
    // The space becomes %20 for the URI; the apostrophe stays in the URI and gets a backslash
    // because the value stands in single quotes.
    EXPECT_EQ(value.rfind("'file://" + root() + "/it\\'s%20a%20dir/wallpaper-", 0), 0u) << value;

    GSettingsDesktop mate(mateBackground(), std::make_unique<RecordingRunner>(log), odd);
    ASSERT_TRUE(mate.setWallpaper(pattern(1, 1), Placement::Tiled));
    // MATE takes a plain path, so the space stays and only the apostrophe is escaped.
    EXPECT_EQ(log->commands.back()[4].rfind("'" + root() + "/it\\'s a dir/wallpaper-", 0), 0u) << log->commands.back()[4];
}

TEST_F(GSettingsDesktopTest, AGnomeWithoutTheDarkKeyStillChanges) {
    auto desktop = make(gnomeBackground());
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto first = cachedFiles();
    // GNOME before 42: the tool answers "No such key" for picture-uri-dark.
    log->answer = [](const std::vector<std::string>& argv) { return finished(argv[3] == "picture-uri-dark" ? 1 : 0); };
    EXPECT_TRUE(desktop.setWallpaper(pattern(3, 3), Placement::Tiled));
    EXPECT_EQ(log->commands.size(), 6u);
    // The new picture is shown; the old one stays while the dark key may still name it.
    const auto second = cachedFiles();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_TRUE(std::includes(second.begin(), second.end(), first.begin(), first.end()));
    log->answer = [](const std::vector<std::string>&) { return finished(0); };
    ASSERT_TRUE(desktop.setWallpaper(pattern(3, 3), Placement::Tiled));
    // Three files were written by now; once every key took the newest, both older ones go.
    EXPECT_EQ(cachedFiles().size(), 1u);
}

struct FailureCase {
    const char* name;
    CommandResult result;
};

class GSettingsFailures : public GSettingsDesktopTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GSettingsFailures, LeaveTheWallpaperAsItWas) {
    auto desktop = make(gnomeBackground());
    // A wallpaper must be in place first, or there would be none to keep.
    ASSERT_TRUE(desktop.setWallpaper(pattern(2, 2), Placement::Centred));
    const auto before = cachedFiles();
    log->answer = [&](const std::vector<std::string>& argv) {
        return argv[3] == "picture-uri" ? GetParam().result : finished(0);
    };
    // Fails at the fifth command: three for the first wallpaper, then picture-options and
    // picture-uri; picture-uri-dark is not reached.
    EXPECT_FALSE(desktop.setWallpaper(pattern(4, 4), Placement::Centred));
    // The tool is asked no more once it failed, and the picture still shown stays.
    EXPECT_EQ(log->commands.size(), 5u);
    // Equal sets mean that no file of the refused picture is left either.
    EXPECT_EQ(cachedFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Tools, GSettingsFailures,
                         ::testing::Values(FailureCase{"fails", finished(1)}, FailureCase{"hangs", timedOut()},
                                           FailureCase{"missing", notStarted()}),
                         [](const auto& info) { return std::string(info.param.name); });


// GNOME and Cinnamon: the desktop composed for its monitors, in the user's own colour,
// spanning them all.
TEST_F(GSettingsDesktopTest, SpansTheComposedDesktopOverTheMonitorsInTheUsersColour) {
    // Together they cover 12 + 9 = 21 columns and 8 rows; rows 0 and 1 above the second one show
    // on no monitor.
    const std::vector<Area> monitors{{0, 0, 12, 8}, {12, 2, 9, 6}};
    log->answer = [](const std::vector<std::string>& argv) {
        return argv[1] == "get" ? finished(0, "'#336699'\n") : finished(0);
    };
    const gdi::Picture picture = pattern(5, 3);
    for (const BackgroundSchema* schema : {&gnomeBackground(), &cinnamonBackground()}) {
        // Every desktop here writes to the same cache folder, so shown() finds one file only if
        // each new wallpaper clears away the last, even one left by the desktop before.
        GSettingsDesktop desktop(*schema, std::make_unique<RecordingRunner>(log), store(), [&] {
            return std::optional<std::vector<Area>>(monitors);
        });
        for (Placement placement : {Placement::Centred, Placement::Tiled}) {
            log->commands.clear();
            ASSERT_TRUE(desktop.setWallpaper(picture, placement));
            const std::string path = shown();
            // The colour comes first, as it is needed to compose the picture. Both placements
            // expect spanned, because the centring or tiling is already in the pixels.
            Commands expected{{"gsettings", "get", schema->schema, "primary-color"},
                              {"gsettings", "set", schema->schema, "picture-options", "spanned"},
                              {"gsettings", "set", schema->schema, "picture-uri", "'file://" + path + "'"}};
            for (const auto& key : schema->laterPictureKeys)
                expected.push_back({"gsettings", "set", schema->schema, key, "'file://" + path + "'"});
            EXPECT_EQ(log->commands, expected) << schema->schema;
            const QImage written = load(path);
            // composeDesktop itself gives the expected pixels, so this checks what is written, not
            // the layout, which the compose tests cover. 0xFF336699 is the #336699 answered above
            // with full alpha.
            const gdi::Picture composed = composeDesktop(picture, placement, 21, 8, monitors, 0xFF336699);
            ASSERT_EQ(written.size(), QSize(21, 8));
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 21; ++x)
                    ASSERT_EQ(written.pixel(x, y), composed.pixels[std::size_t(y) * 21 + x]) << x << "," << y;
        }
    }
}

// MATE: caja places the picture itself on one monitor, and gets the spanned desktop on two.
TEST_F(GSettingsDesktopTest, MateSpansTheComposedDesktopOnlyOverSeveralMonitors) {
    // Captured by reference below, so a monitor added later is seen by the same desktop at its
    // next change.
    std::vector<Area> monitors{{0, 0, 12, 8}};
    log->answer = [](const std::vector<std::string>& argv) {
        return argv[1] == "get" ? finished(0, "'#336699'\n") : finished(0);
    };
    const gdi::Picture picture = pattern(5, 3);
    // The closing 2 is the number of monitors from which the desktop is composed; with fewer, the
    // picture goes out as it is.
    GSettingsDesktop desktop(mateBackground(), std::make_unique<RecordingRunner>(log), store(),
                             [&] { return std::optional<std::vector<Area>>(monitors); }, 2);
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Tiled));
    EXPECT_EQ(log->commands, (Commands{{"gsettings", "set", "org.mate.background", "picture-options", "wallpaper"},
                                       {"gsettings", "set", "org.mate.background", "picture-filename", "'" + shown() + "'"}}));
    EXPECT_EQ(load(shown()).size(), QSize(5, 3));

    monitors.push_back({12, 2, 9, 6});
    log->commands.clear();
    ASSERT_TRUE(desktop.setWallpaper(picture, Placement::Tiled));
    ASSERT_EQ(log->commands.size(), 3u);
    // The path is taken from the command, less its quotes, so the number of files in the cache
    // does not matter here.
    const std::string quoted = log->commands.back().back();
    const std::string path = quoted.substr(1, quoted.size() - 2);
    EXPECT_EQ(log->commands, (Commands{{"gsettings", "get", "org.mate.background", "primary-color"},
                                       {"gsettings", "set", "org.mate.background", "picture-options", "spanned"},
                                       {"gsettings", "set", "org.mate.background", "picture-filename", "'" + path + "'"}}));
    const QImage written = load(path);
    const gdi::Picture composed = composeDesktop(picture, Placement::Tiled, 21, 8, monitors, 0xFF336699);
    ASSERT_EQ(written.size(), QSize(21, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(written.pixel(x, y), composed.pixels[std::size_t(y) * 21 + x]) << x << "," << y;
}

TEST_F(GSettingsDesktopTest, WithoutItsMonitorsTheDesktopPlacesThePictureItself) {
    GSettingsDesktop desktop(cinnamonBackground(), std::make_unique<RecordingRunner>(log), store(),
                             [] { return std::optional<std::vector<Area>>(); });
    ASSERT_TRUE(desktop.setWallpaper(pattern(3, 2), Placement::Tiled));
    // The source answers that the monitors are not known, so no colour is read: the first command
    // already sets picture-options, to the desktop's own tiling, and the file keeps the picture's
    // size, 3x2.
    EXPECT_EQ(log->commands.front(),
              (std::vector<std::string>{"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", "wallpaper"}));
    EXPECT_EQ(load(shown()).size(), QSize(3, 2));
}

}  // namespace
}  // namespace desktop::test
