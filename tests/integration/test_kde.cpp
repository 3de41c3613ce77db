// KDE Plasma: plasmashell on an X server draws the desktop, and keeps each desktop's
// wallpaper in its applets file; Velmora's wallpaper call speaks to its scripting interface.
// Plasma lays tiles out from the middle of the screen, so the tiled case proves that the
// tiles start at the top-left corner, as Windows starts them.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QUrl>
#include <fstream>
#include <map>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

using desktop::Placement;
using namespace std::chrono_literals;

// A KDE configuration file's groups ("[Containments][1][Wallpaper]...") and their entries.
using ConfigGroups = std::map<std::string, std::map<std::string, std::string>>;

ConfigGroups readConfig(const std::string& path) {
    ConfigGroups groups;
    std::ifstream file(path);
    std::string group;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("[")) {
            group = line;
        } else if (const auto equals = line.find('='); equals != std::string::npos && !group.empty()) {
            groups[group][line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return groups;
}

// The image plugin's settings of every desktop, as Plasma saved them.
std::vector<std::map<std::string, std::string>> savedWallpapers(const DesktopSession& session) {
    std::vector<std::map<std::string, std::string>> wallpapers;
    for (const auto& [group, entries] : readConfig(session.configHome() + "/plasma-org.kde.plasma.desktop-appletsrc"))
        if (group.ends_with("[Wallpaper][org.kde.image][General]")) wallpapers.push_back(entries);
    return wallpapers;
}

RunResult evaluateScript(DesktopSession& session, const std::string& script) {
    return session.run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
                        "org.kde.PlasmaShell.evaluateScript", "string:" + script});
}

TEST(Kde, PlasmashellShowsTheWallpaperCentredThenTiledFromTheTopLeftCorner) {
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "dbus-send", "plasmashell");
    DesktopSession session("kde");
    session.environment()["XDG_CURRENT_DESKTOP"] = "KDE";
    session.environment()["KDE_FULL_SESSION"] = "true";
    session.environment()["KDE_SESSION_VERSION"] = "5";
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    session.start({"plasmashell"});
    // It starts in a few seconds here; the bound leaves room for a slow machine.
    ASSERT_TRUE(waitUntil([&] { return session.busNameOwned("org.kde.plasmashell") && session.windowShown("plasmashell"); },
                          90s))
        << "plasmashell shows no desktop";
    // The panel of the first start would stand over the wallpaper.
    ASSERT_TRUE(evaluateScript(session, "panels().forEach(function (panel) { panel.remove(); });").succeeded());

    for (Placement placement : {Placement::Centred, Placement::Tiled}) {
        ASSERT_TRUE(session.setWallpaper(placement)) << placementName(placement);
        EXPECT_EQ(session.waitForPlacement(placement), "") << placementName(placement);
        session.keepScreenshot(placement);
        // Centred: the picture itself at its own size; tiled: the desktop composed at the
        // screen's size, tiled (which Plasma then shows pixel for pixel).
        const std::string fillMode = placement == Placement::Centred ? "6" : "3";
        const QSize size = placement == Placement::Centred ? QSize(64, 48) : QSize(session.width(), session.height());
        std::vector<std::map<std::string, std::string>> saved;
        QSize shown;
        EXPECT_TRUE(waitUntil([&] {
            saved = savedWallpapers(session);
            if (saved.size() != 1 || saved[0]["FillMode"] != fillMode) return false;
            const std::string path = QUrl(QString::fromStdString(saved[0]["Image"])).toLocalFile().toStdString();
            shown = QImage(QString::fromStdString(path)).size();
            return path.starts_with(session.home() + "/.cache/velmora/") && shown == size;
        })) << placementName(placement) << ": " << saved.size() << " desktops saved"
            << (saved.empty() ? "" : ", FillMode=" + saved[0]["FillMode"] + " Image=" + saved[0]["Image"])
            << ", a picture of " << shown.width() << "x" << shown.height();
    }
}

}  // namespace
}  // namespace test
