// sway and the wlroots compositors that speak its IPC: the background of every output.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/sway_ipc.h"

namespace host {

// The command that gives every output the picture, centred on the desktop colour or tiled;
// nullopt for a path that sway's command language cannot quote.
std::optional<std::string> swayBackgroundCommand(const std::string& path, Placement placement);

class SwayDesktop final : public Desktop {
public:
    SwayDesktop(std::unique_ptr<SwayIpc> ipc, PictureStore store);
    // True only when sway reports success for the command.
    bool setWallpaper(const Picture& picture, Placement placement) override;

private:
    std::unique_ptr<SwayIpc> m_ipc;
    PictureStore m_store;
};

}  // namespace host
