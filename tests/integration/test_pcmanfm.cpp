// LXDE and LXQt: the file manager draws the desktop (pcmanfm --desktop, pcmanfm-qt
// --desktop) and keeps its wallpaper in its own settings file. Each is also restarted, as
// a new login does, and must come back with the same wallpaper.
#include <gtest/gtest.h>

#include <QSettings>
#include <fstream>
#include <QString>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

using desktop::Placement;

bool isVelmoraPicture(const DesktopSession& session, const std::string& path) {
    return path.starts_with(session.home() + "/.cache/velmora/");
}

// The colour the user has set for the desktop, which it shows around a centred picture.
constexpr std::uint32_t kUserColour = 0x336699;

TEST(Lxde, PcmanfmShowsTheWallpaperInTheUsersColourAlsoAfterARestart) {
    INTEGRATION_REQUIRE("Xvfb", "pcmanfm");
    DesktopSession session("lxde");
    session.environment()["XDG_CURRENT_DESKTOP"] = "LXDE";
    // The user's colour, and no Trash, Documents or volume icons over the wallpaper.
    session.writeFile(".config/pcmanfm/default/desktop-items-0.conf",
                      "[*]\ndesktop_bg=#336699\nshow_trash=0\nshow_documents=0\nshow_mounts=0\n");
    ASSERT_TRUE(session.startXServer());
    ASSERT_TRUE(session.startBus());
    Process* desktop = &session.start({"pcmanfm", "--desktop"});
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Pcmanfm"); })) << "pcmanfm shows no desktop";
    session.expectColour(kUserColour);

    session.expectEveryPlacement(std::chrono::seconds(15), [&](Placement placement, const gdi::Picture&,
                                                               const std::string& what) {
        const std::string config = session.configHome() + "/pcmanfm/default/desktop-items-0.conf";
        std::string mode, wallpaper, colour;
        EXPECT_TRUE(waitUntil([&] {
            const QSettings saved(QString::fromStdString(config), QSettings::IniFormat);
            mode = saved.value("*/wallpaper_mode").toString().toStdString();
            wallpaper = saved.value("*/wallpaper").toString().toStdString();
            colour = saved.value("*/desktop_bg").toString().toStdString();
            return mode == (placement == Placement::Centred ? "center" : "tile") && isVelmoraPicture(session, wallpaper);
        })) << what << ": " << config << ": wallpaper_mode=" << mode << " wallpaper=" << wallpaper;
        EXPECT_EQ(colour, "#336699") << what;

        // Started again, it shows what it saved.
        ASSERT_TRUE(desktop->stop()) << "pcmanfm did not end by itself";
        session.clearRoot();
        desktop = &session.start({"pcmanfm", "--desktop"});
        ASSERT_TRUE(waitUntil([&] { return session.windowShown("Pcmanfm"); })) << "pcmanfm did not come back";
        EXPECT_EQ(session.waitForPlacement(placement), "") << what << " after a restart";
    });
}

// Two monitors of different sizes, the second lower than the first, on outputs of their own,
// each with settings of its own in the profile LXDE's session runs pcmanfm with (pcmanfm's
// command line sets its first monitor alone): each is a screen of its own, in the user's
// colour, also after pcmanfm has been turned off and started again.
TEST(Lxde, PcmanfmShowsTheWallpaperOnTwoMonitorsAsOnTwoScreensAlsoAfterARestart) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "pcmanfm");
    DesktopSession session("lxde-two-monitors");
    session.environment()["XDG_CURRENT_DESKTOP"] = "LXDE";
    // Settings of the user's own beside the colour, and where an icon stands, which stay.
    const std::string settings =
        "[*]\ndesktop_bg=#336699\ndesktop_font=Sans 12\nshow_trash=0\nshow_documents=0\nshow_mounts=0\n\n"
        "[notes.txt]\nx=24\ny=36\n";
    const std::string folder = ".config/pcmanfm/LXDE/";
    for (const char* file : {"desktop-items-0.conf", "desktop-items-1.conf"}) session.writeFile(folder + file, settings);
    ASSERT_TRUE(session.startXServer({{0, 0, 640, 400}, {640, 20, 512, 384}}));
    ASSERT_TRUE(session.startBus());
    const std::vector<std::string> desktop{"pcmanfm", "--desktop", "--profile", "LXDE"};
    session.start(desktop);
    ASSERT_TRUE(waitUntil([&] { return session.windowShown("Pcmanfm"); })) << "pcmanfm shows no desktop";
    session.expectColour(kUserColour);

    session.expectEveryPlacement(std::chrono::seconds(15), [&](Placement placement, const gdi::Picture&,
                                                               const std::string& what) {
        for (const char* file : {"desktop-items-0.conf", "desktop-items-1.conf"}) {
            const QSettings saved(QString::fromStdString(session.configHome() + "/pcmanfm/LXDE/" + file),
                                  QSettings::IniFormat);
            EXPECT_EQ(saved.value("*/wallpaper_mode").toString().toStdString(), "screen") << what << ": " << file;
            EXPECT_TRUE(isVelmoraPicture(session, saved.value("*/wallpaper").toString().toStdString())) << what << ": " << file;
            EXPECT_EQ(saved.value("*/desktop_bg").toString().toStdString(), "#336699") << what << ": " << file;
            EXPECT_EQ(saved.value("*/desktop_font").toString().toStdString(), "Sans 12") << what << ": " << file;
            EXPECT_EQ(saved.value("notes.txt/x").toInt(), 24) << what << ": " << file;
        }

        // Turned off and started again, it shows what it saved.
        ASSERT_TRUE(session.run({"pcmanfm", "--desktop-off"}).succeeded());
        ASSERT_TRUE(waitUntil([&] { return !session.windowShown("Pcmanfm"); })) << "pcmanfm's desktop stayed";
        session.clearRoot();
        session.start(desktop);
        ASSERT_TRUE(waitUntil([&] { return session.windowShown("Pcmanfm"); })) << "pcmanfm did not come back";
        EXPECT_EQ(session.waitForPlacement(placement), "") << what << " after a restart";
    });
}

// pcmanfm-qt's [Desktop] settings of LXQt's profile.
struct SavedDesktop {
    std::string wallpaper, mode;
};

SavedDesktop savedDesktop(const DesktopSession& session) {
    QSettings saved(QString::fromStdString(session.configHome() + "/pcmanfm-qt/lxqt/settings.conf"), QSettings::IniFormat);
    saved.beginGroup("Desktop");
    return {saved.value("Wallpaper").toString().toStdString(), saved.value("WallpaperMode").toString().toStdString()};
}

// LXQt's profile as it is shipped (WallpaperMode=stretch, a wallpaper of its own), with the
// user's colour for the desktop and less the desktop shortcuts (Home, Trash, ...) that would
// stand over the wallpaper.
std::string lxqtProfile() {
    std::ifstream shipped("/usr/share/pcmanfm-qt/lxqt/settings.conf");
    std::string profile;
    for (std::string line; std::getline(shipped, line);) {
        if (line.starts_with("BgColor=")) line = "BgColor=#336699";
        if (!line.starts_with("DesktopShortcuts=")) profile += line + "\n";
    }
    return profile;
}

// pcmanfm-qt's desktop on the session's X server, as LXQt's session starts it, with the
// user's colour; each placement is then checked also after a restart of it. pcmanfm-qt saves
// its settings when it ends (as at a logout, on SIGTERM) and starts with them: the wallpaper
// must come back placed as it was.
void expectEveryPlacementAlsoAfterARestart(DesktopSession& session) {
    session.environment()["XDG_CURRENT_DESKTOP"] = "LXQt";
    const std::string profile = lxqtProfile();
    ASSERT_NE(profile.find("BgColor=#336699"), std::string::npos) << profile;
    session.writeFile(".config/pcmanfm-qt/lxqt/settings.conf", profile);
    ASSERT_TRUE(session.startBus());
    Process* desktop = nullptr;
    const auto start = [&] {
        desktop = &session.start({"pcmanfm-qt", "--desktop", "--profile=lxqt"});
        return waitUntil([&] { return session.busNameOwned("org.pcmanfm.PCManFM") && session.windowShown("pcmanfm-qt"); });
    };
    ASSERT_TRUE(start()) << "pcmanfm-qt shows no desktop";
    session.expectColour(kUserColour);

    session.expectEveryPlacement(std::chrono::seconds(15), [&](Placement placement, const gdi::Picture&,
                                                               const std::string& what) {
        std::string wallpaper;
        EXPECT_TRUE(waitUntil([&] { return isVelmoraPicture(session, wallpaper = savedDesktop(session).wallpaper); }))
            << what << ": saved Wallpaper=" << wallpaper;
        ASSERT_TRUE(desktop->stop()) << "pcmanfm-qt did not end by itself";
        const SavedDesktop saved = savedDesktop(session);
        EXPECT_TRUE(isVelmoraPicture(session, saved.wallpaper)) << saved.wallpaper;
        session.clearRoot();
        ASSERT_TRUE(start()) << "pcmanfm-qt did not come back";
        EXPECT_EQ(session.waitForPlacement(placement), "")
            << what << " after a restart; saved: Wallpaper=" << saved.wallpaper << " WallpaperMode=" << saved.mode;
    });
}

TEST(Lxqt, PcmanfmQtShowsTheWallpaperInTheUsersColourAlsoAfterARestart) {
    INTEGRATION_REQUIRE("Xvfb", "pcmanfm-qt");
    DesktopSession session("lxqt");
    ASSERT_TRUE(session.startXServer());
    expectEveryPlacementAlsoAfterARestart(session);
}

// Of different sizes, the second lower than the first, on outputs of their own (pcmanfm-qt
// stretches one picture over both): each is a screen of its own, in the user's colour.
TEST(Lxqt, PcmanfmQtShowsTheWallpaperOnTwoMonitorsAsOnTwoScreensAlsoAfterARestart) {
    INTEGRATION_REQUIRE("Xorg", "xrandr", "pcmanfm-qt");
    DesktopSession session("lxqt-two-monitors");
    ASSERT_TRUE(session.startXServer({{0, 0, 640, 400}, {640, 20, 512, 384}}));
    expectEveryPlacementAlsoAfterARestart(session);
}

}  // namespace
}  // namespace test
