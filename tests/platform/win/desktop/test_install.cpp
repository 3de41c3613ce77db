// Installing Velmora with cmake --install puts a desktop program in place: the binary, its
// desktop entry with the "Next wallpaper" action, the .vm list type, the icon at its sizes,
// the AppStream metainfo, the compressed man page and the package's documents.
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/win/desktop/command_runner.h"

#include "desktop_fixture.h"

namespace desktop::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string text(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The keys of a group of a desktop entry, [Desktop Entry] unless another is named.
std::map<std::string, std::string> desktopEntry(const fs::path& path, const std::string& group = "[Desktop Entry]") {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text(path));
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == group;
            continue;
        }
        const auto equals = line.find('=');
        if (inGroup && equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

class InstallTest : public DesktopTest {
protected:
    // The build folder this test program belongs to (build/tests/<program>).
    static fs::path buildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

    void SetUp() override {
        DesktopTest::SetUp();
        if (!fs::exists(buildFolder() / "cmake_install.cmake")) GTEST_SKIP() << "not run from a build folder";
        prefix = root() + "/prefix";
        const CommandResult installed =
            makeProcessRunner(120s)->run({"cmake", "--install", buildFolder().string(), "--prefix", prefix.string()});
        ASSERT_TRUE(installed.succeeded()) << installed.output;
    }

    fs::path prefix;
};

TEST_F(InstallTest, PutsTheProgramAndItsDesktopFilesInPlace) {
    EXPECT_TRUE(QFileInfo(QString::fromStdString((prefix / "bin/velmora").string())).isExecutable());

    const auto entry = desktopEntry(prefix / "share/applications/velmora.desktop");
    EXPECT_EQ(entry.at("Type"), "Application");
    EXPECT_EQ(entry.at("Name"), "Velmora");
    EXPECT_EQ(entry.at("Exec"), "velmora %f");
    EXPECT_EQ(entry.at("Icon"), "velmora");
    EXPECT_EQ(entry.at("MimeType"), "application/x-velmora-list;");
    EXPECT_EQ(entry.at("Actions"), "Next;");
    const auto next = desktopEntry(prefix / "share/applications/velmora.desktop", "[Desktop Action Next]");
    EXPECT_EQ(next.at("Name"), "Next wallpaper");
    EXPECT_EQ(next.at("Exec"), "velmora --next");
    EXPECT_FALSE(entry.at("Comment").empty());
    // The Japanese comment is UTF-8 text of its own, not the English one again.
    const QString japanese = QString::fromStdString(entry.at("Comment[ja]"));
    EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](QChar c) { return c.unicode() >= 0x3000; }));

    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string sized = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon = load((prefix / "share/icons/hicolor" / sized / "apps/velmora.png").string());
        EXPECT_EQ(icon.size(), QSize(size, size)) << sized;
    }

    const CommandResult unpacked = makeProcessRunner(20s)->run({"gzip", "-dc", (prefix / "share/man/man1/velmora.1.gz").string()});
    ASSERT_TRUE(unpacked.succeeded());
    const std::string& manual = unpacked.output;
    for (const char* part : {"VELMORA.INI", "WIN.INI", "dosdevices", ".cache/velmora", ".config/velmora", ".SH OPTIONS",
                             ".SH FILES", ".SH EXIT STATUS", "\\-\\-next", "VELMORA_DESKTOP=picture\\-file"})
        EXPECT_NE(manual.find(part), std::string::npos) << part;

    const std::string metainfo = text(prefix / "share/metainfo/org.velmora.Velmora.metainfo.xml");
    for (const char* part : {"<id>org.velmora.Velmora</id>", "<launchable type=\"desktop-id\">velmora.desktop</launchable>",
                             "<binary>velmora</binary>", "<mediatype>application/x-velmora-list</mediatype>",
                             "/docs/screens/main-window-1x.png</image>"})
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;
    for (const char* document : {"copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/velmora" / document)) << document;
}

TEST_F(InstallTest, AFileManagerKnowsAListFileByItsName) {
    // The MIME database is read once per process, from XDG_DATA_DIRS: this is its first use here.
    setenv("XDG_DATA_DIRS", (prefix / "share").c_str(), 1);
    setenv("XDG_DATA_HOME", (prefix / "share").c_str(), 1);
    QMimeDatabase database;
    EXPECT_EQ(database.mimeTypeForFile(QStringLiteral("/nowhere/SEA.vm"), QMimeDatabase::MatchExtension).name(),
              "application/x-velmora-list");
}

}  // namespace
}  // namespace desktop::test
