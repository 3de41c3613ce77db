// LXQt and LXDE: the desktop belongs to the file manager (pcmanfm-qt, pcmanfm), which is
// told the wallpaper on its command line.
#pragma once

#include <memory>
#include <string>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"

namespace host {

class PcmanfmDesktop final : public Desktop {
public:
    // program: "pcmanfm-qt" on LXQt, "pcmanfm" on LXDE.
    PcmanfmDesktop(std::string program, std::unique_ptr<CommandRunner> runner, PictureStore store);
    bool setWallpaper(const Picture& picture, Placement placement) override;

private:
    std::string m_program;
    std::unique_ptr<CommandRunner> m_runner;
    PictureStore m_store;
};

}  // namespace host
