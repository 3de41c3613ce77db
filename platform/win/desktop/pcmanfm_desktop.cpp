#include "platform/win/desktop/pcmanfm_desktop.h"

namespace desktop {

PcmanfmDesktop::PcmanfmDesktop(std::string program, std::unique_ptr<CommandRunner> runner, PictureStore store,
                               MonitorArea composeAt)
    : m_program(std::move(program)), m_runner(std::move(runner)), m_store(std::move(store)),
      m_composeAt(std::move(composeAt)) {}

bool PcmanfmDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    const std::optional<Area> monitor = m_composeAt ? m_composeAt() : std::nullopt;
    auto change = m_store.begin();
    const auto path =
        monitor ? change.add(DesktopRows(picture, placement, monitor->width, monitor->height)) : change.add(picture);
    if (!path) return false;
    // At the monitor's own size every mode but "colour only" shows the composed desktop
    // pixel for pixel.
    const std::string mode = monitor ? "stretch" : placement == Placement::Centred ? "center" : "tile";
    // The "=" form keeps the path one argument whatever it begins with.
    if (!m_runner->run({m_program, "--set-wallpaper=" + *path, "--wallpaper-mode=" + mode}).succeeded()) return false;
    change.commit();
    return true;
}

}  // namespace desktop
