/*
 * Turns a wallpaper change into a PNG on disk and an order to the file manager to show it.
 * setWallpaper first asks for the monitor layout, which decides between a desktop composed at the
 * full spanned size and the bare picture with a mode. The file belongs to a store change that
 * lives until the function returns: it is committed once the file manager has taken it, and
 * deleted by the change's destructor on the returns before that. The lookups above it find
 * pcmanfm-qt's own colour in its settings, falling back to black.
 */
#include "platform/win/desktop/pcmanfm_desktop.h"

#include <QSettings>
#include <QString>
#include <filesystem>
#include <sstream>

namespace desktop {
namespace {

// pcmanfm-qt's folder of the profile: the user's, when it exists; else the first system
// configuration folder ($XDG_CONFIG_DIRS, /etc/xdg unless set) that has it; none otherwise.
std::optional<std::string> pcmanfmQtProfileFolder(const Environment& environment, const std::string& profile) {
    const std::string below = "/pcmanfm-qt/" + profile;
    const std::string user = userConfigHome(environment);
    std::error_code error;
    if (std::filesystem::is_directory(user + below, error)) return user + below;
    const auto systemFolders = environment("XDG_CONFIG_DIRS");
    // A variable set to nothing counts as unset. Empty entries are skipped below: "/a::/b" tries
    // /a, then /b, where an empty one would search from the root folder.
    std::istringstream folders(systemFolders && !systemFolders->empty() ? *systemFolders : "/etc/xdg");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && std::filesystem::is_directory(folder + below, error)) return folder + below;
    return std::nullopt;
}

}  // namespace

std::string userConfigHome(const Environment& environment) {
    const auto configHome = environment("XDG_CONFIG_HOME");
    return configHome && !configHome->empty() ? *configHome : environment("HOME").value_or("") + "/.config";
}

std::uint32_t pcmanfmQtColour(const Environment& environment, const std::string& profile) {
    constexpr std::uint32_t kBlack = 0xFF000000;
    const auto folder = pcmanfmQtProfileFolder(environment, profile);
    if (!folder) return kBlack;
    const QSettings settings(QString::fromStdString(*folder + "/settings.conf"), QSettings::IniFormat);
    return parseColourSetting(settings.value(QStringLiteral("Desktop/BgColor")).toString().toStdString())
        .value_or(kBlack);
}

PcmanfmDesktop::PcmanfmDesktop(std::string program, std::unique_ptr<CommandRunner> runner, PictureStore store,
                               MonitorLayout composeFor, DesktopColour colour,
                               std::optional<PcmanfmMonitors> everyMonitor)
    : m_program(std::move(program)), m_runner(std::move(runner)), m_store(std::move(store)),
      m_composeFor(std::move(composeFor)), m_colour(std::move(colour)), m_everyMonitor(std::move(everyMonitor)) {}

bool PcmanfmDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    auto monitors = m_composeFor ? m_composeFor() : std::nullopt;
    // An empty layout has no size to compose for, so it falls back to the plain picture. With
    // m_everyMonitor a single monitor does too, as pcmanfm's command line reaches that one; two
    // monitors take the composed path.
    if (monitors && (monitors->empty() || (m_everyMonitor && monitors->size() < 2))) monitors.reset();
    auto change = m_store.begin();
    std::optional<std::string> path;
    if (monitors) {
        const Area size = spannedSize(*monitors);
        const std::uint32_t colour = m_everyMonitor ? m_everyMonitor->desktopColour()
                                     : m_colour     ? m_colour()
                                                    : kDesktopColour;
        path = change.add(DesktopRows(picture, placement, size.width, size.height, *monitors, colour));
    } else {
        path = change.add(picture);
    }
    if (!path) return false;
    if (monitors && m_everyMonitor) {
        if (!m_everyMonitor->showOnEveryMonitor(*m_runner, *path, monitors->size())) return false;
        change.commit();
        return true;
    }
    // pcmanfm-qt stretches one picture over all its monitors: at the size they span, every
    // mode but "colour only" shows the composed desktop pixel for pixel.
    const std::string mode = monitors ? "stretch" : placement == Placement::Centred ? "center" : "tile";
    // The "=" form keeps the path one argument whatever it begins with.
    if (!m_runner->run({m_program, "--set-wallpaper=" + *path, "--wallpaper-mode=" + mode}).succeeded()) return false;
    // Only now may earlier pictures go: until the command has succeeded the desktop may still be
    // showing one of them.
    change.commit();
    return true;
}

}  // namespace desktop
