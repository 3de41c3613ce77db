// LXQt and LXDE: the desktop belongs to the file manager (pcmanfm-qt, pcmanfm), which is
// told the wallpaper on its command line.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"

namespace desktop {

class PcmanfmDesktop final : public Desktop {
public:
    // The monitor a composed desktop is made for; nullopt when it cannot be told.
    using MonitorArea = std::function<std::optional<Area>()>;

    // program: "pcmanfm-qt" on LXQt, "pcmanfm" on LXDE. With composeAt, the file manager is
    // handed the desktop composed at that monitor's size rather than the picture and its mode.
    PcmanfmDesktop(std::string program, std::unique_ptr<CommandRunner> runner, PictureStore store,
                   MonitorArea composeAt = {});
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    std::string m_program;
    std::unique_ptr<CommandRunner> m_runner;
    PictureStore m_store;
    MonitorArea m_composeAt;
};

}  // namespace desktop
