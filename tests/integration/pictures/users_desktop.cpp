/*
 * Prepares a home folder in which Velmora has one wallpaper to show, then drives the program
 * through a desktop session and judges the result from screenshots. The constructor writes the
 * bitmap, the list and the settings, so it must run before startVelmora(). next() asks for the
 * change, waitForWallpaper() takes screenshots until they match, and keep() saves the last of
 * them. The decoded bitmap and placement() are shared by the settings and the check, so both
 * expect the same picture.
 */
#include "tests/integration/pictures/users_desktop.h"

#include <cstdlib>
#include <filesystem>

#include "platform/win/gdi/bitmap.h"
#include "tests/integration/support/wait.h"
#include "tests/support/bitmap_files.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string folderNamed(const char* variable) {
    // A variable set to nothing counts as unset.
    const char* folder = std::getenv(variable);
    return folder && *folder ? folder : "";
}

// A string as a list file keeps it: its length in one byte, then its bytes.
std::string archived(const std::string& text) { return std::string(1, char(text.size())) + text; }

}  // namespace

UsersDesktop::UsersDesktop(std::string name, Wallpaper wallpaper, int width, int height)
    : m_name(name), m_wallpaper(wallpaper), m_session("users-" + name, width, height) {
    const fs::path painted = fs::path(folderNamed("VELMORA_WALLPAPERS")) / (bitmapName() + ".BMP");
    const auto bitmap = gdi::decodeBitmap(painted.string());
    // A constructor cannot fail the case, so m_bitmap stays without pixels here and startVelmora()
    // returns false because of it.
    if (!bitmap) return;
    m_bitmap = *bitmap;
    const std::string home = m_session.home();
    fs::copy_file(painted, fs::path(home) / painted.filename(), fs::copy_options::overwrite_existing);
    // The list: one wallpaper, the editor's folder C:\, the first entry next.
    m_session.writeFile("Desktop/" + bitmapName() + ".VM", le16(1) + archived("C:\\" + bitmapName() + ".BMP") +
                                                          archived("\\") + le16('C') + le16(0));
    // Center comes from placement(), which also picks the comparison in waitForWallpaper(); the
    // two must agree or the wait runs to its time-out.
    m_session.writeFile(".config/velmora/VELMORA.INI",
                        std::string("[Action]\r\nAuto=0\r\nRandom=0\r\nCenter=") +
                            (placement() == desktop::Placement::Centred ? "1" : "0") + "\r\nPeriod=180\r\n");
}

desktop::Placement UsersDesktop::placement() const {
    return m_wallpaper == Wallpaper::Lake ? desktop::Placement::Centred : desktop::Placement::Tiled;
}

std::string UsersDesktop::bitmapName() const { return m_wallpaper == Wallpaper::Lake ? "LAKE" : "BRICKS"; }

bool UsersDesktop::startVelmora() {
    if (m_bitmap.pixels.empty()) return false;
    std::vector<std::string> command = m_velmora;
    command.push_back(m_session.home() + "/Desktop/" + bitmapName() + ".VM");
    m_session.start(command);
    return waitUntil([&] { return m_session.busNameOwned("org.velmora.Velmora"); }, 30s);
}

bool UsersDesktop::next() {
    std::vector<std::string> command = m_velmora;
    command.push_back("--next");
    return m_session.run(command).succeeded();
}

std::string UsersDesktop::waitForWallpaper(const std::vector<Rect>& covered, std::chrono::milliseconds timeout) {
    // With no monitors recorded, one default Rect keeps the loop below running once. An empty list
    // would compare nothing and leave the mismatch empty, which counts as right.
    const std::vector<Rect> monitors = m_session.monitors().empty() ? std::vector<Rect>{Rect{}} : m_session.monitors();
    std::string mismatch = "no screenshot";
    bool right = false;
    gdi::Picture previous;
    auto stillSince = std::chrono::steady_clock::now();
    waitUntil(
        [&] {
            m_screen = m_session.screenshot();
            mismatch.clear();
            for (std::size_t i = 0; i < monitors.size() && mismatch.empty(); ++i)
                mismatch = placement() == desktop::Placement::Centred
                               ? centredMismatch(m_screen, m_bitmap, monitors[i])
                               : tiledMismatch(m_screen, m_bitmap, monitors[i], covered);
            const auto now = std::chrono::steady_clock::now();
            // Each changed pixel starts the three seconds again: a last change at 2 s lets the
            // wait end at 5 s at the earliest.
            if (m_screen.pixels != previous.pixels) stillSince = now;
            previous = m_screen;
            right = mismatch.empty();
            // Once nothing has moved for three seconds, the panel has caught up with the new
            // window, and the desktop with its icons, even on a busy machine.
            return right && now - stillSince >= 3s;
        },
        timeout);
    // Right, if perhaps never still (a clock that shows seconds, a CPU graph in the panel).
    if (right) return "";
    // The logs folder beside the home is kept by the session when the case has failed, so this
    // picture outlives it.
    savePng(m_screen, m_session.home() + "/../logs/" + m_name + ".png");
    return mismatch;
}

bool UsersDesktop::keep() {
    // Saves the screen waitForWallpaper() last looked at, not a new one, so the kept picture is
    // the one that was checked.
    const std::string folder = folderNamed("VELMORA_DESKTOP_PICTURES");
    if (folder.empty() || m_screen.pixels.empty()) return false;
    fs::create_directories(folder);
    return savePng(m_screen, folder + "/" + m_name + ".png");
}

}  // namespace test
