// sway and the wlroots compositors that speak its IPC: the background of every output.
// swaybg centres a picture at half pixels where the output and the picture differ by an odd
// number of pixels, blurring it, so a centred wallpaper goes to each output as the desktop
// composed at its size.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "platform/win/desktop/sway_ipc.h"

namespace desktop {

// The active outputs in GET_OUTPUTS' JSON answer; empty when it cannot be read.
std::vector<Monitor> parseSwayOutputs(const std::string& json);

// The command that gives the output ("*": every output) the picture, centred on the desktop
// colour or tiled; nullopt for a name or path that sway's command language cannot quote.
std::optional<std::string> swayBackgroundCommand(const std::string& output, const std::string& path,
                                                 Placement placement);

class SwayDesktop final : public Desktop {
public:
    SwayDesktop(std::unique_ptr<SwayIpc> ipc, PictureStore store);
    // True only when sway reports success for every command.
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    std::unique_ptr<SwayIpc> m_ipc;
    PictureStore m_store;
};

}  // namespace desktop
