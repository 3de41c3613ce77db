// A desktop as its user sees it, for the README's pictures: the desktop's own session with
// its panel and icons, Velmora started with a list of one wallpaper and changed with
// `velmora --next` as a user would, and the screen kept once it shows that wallpaper.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/integration/support/desktop_session.h"

namespace test {

// The two wallpapers tools/make_wallpapers.py paints: a scene to centre, a tile to tile.
enum class Wallpaper { Lake, Bricks };

class UsersDesktop {
public:
    // name: the picture's (docs/desktops/users/<name>.png). The home has the wallpaper from
    // the start (C:\LAKE.BMP or C:\BRICKS.BMP), a list file naming it alone on the desktop
    // (~/Desktop, which the desktop's icons show), and VELMORA.INI with its placement and no
    // change of its own.
    UsersDesktop(std::string name, Wallpaper wallpaper, int width = 800, int height = 600);

    DesktopSession& session() { return m_session; }
    desktop::Placement placement() const;

    // How the desktop's user runs Velmora (sway's user is another); unless told, Velmora itself.
    void runVelmoraAs(std::vector<std::string> argv) { m_velmora = std::move(argv); }
    // Velmora started with the list as a user starts it, up once it answers on the session
    // bus; false also when the wallpaper was not painted ($VELMORA_WALLPAPERS).
    bool startVelmora();
    // `velmora --next`, as from a key or the desktop entry's action; true when it was heard.
    bool next();
    // Waits until the screen shows the wallpaper so placed (outside the covered parts, where
    // the desktop's panels and icons are) and then holds still, so the panel has drawn
    // Velmora's task button too; "" then, else what was wrong at the time-out.
    std::string waitForWallpaper(const std::vector<Rect>& covered = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(40));
    // Saves the screen as <name>.png in $VELMORA_DESKTOP_PICTURES; false when it could not.
    bool keep();

private:
    std::string bitmapName() const;

    std::string m_name;
    Wallpaper m_wallpaper;
    std::vector<std::string> m_velmora = {VELMORA_PROGRAM};
    DesktopSession m_session;
    gdi::Picture m_bitmap;
    gdi::Picture m_screen;
};

}  // namespace test
