#include "platform/win/desktop/pcmanfm_desktop.h"

namespace host {

PcmanfmDesktop::PcmanfmDesktop(std::string program, std::unique_ptr<CommandRunner> runner, PictureStore store)
    : m_program(std::move(program)), m_runner(std::move(runner)), m_store(std::move(store)) {}

bool PcmanfmDesktop::setWallpaper(const Picture& picture, Placement placement) {
    auto change = m_store.begin();
    const auto path = change.add(picture);
    if (!path) return false;
    // The "=" form keeps the path one argument whatever it begins with.
    const std::string mode = placement == Placement::Centred ? "center" : "tile";
    if (!m_runner->run({m_program, "--set-wallpaper=" + *path, "--wallpaper-mode=" + mode}).succeeded()) return false;
    change.commit();
    return true;
}

}  // namespace host
