// sway's scratchpad as the place of icons: sway has no minimised state, and the scratchpad is
// its own place for windows kept out of sight, from which "scratchpad show" brings them back.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/win/desktop/icon_place.h"
#include "platform/win/desktop/sway_ipc.h"

namespace desktop {

struct SwayWindow {
    long long id = 0;  // sway's con_id
    bool inScratchpad = false;
};

// The window of process pid titled title in GET_TREE's JSON answer; nullopt when there is none.
std::optional<SwayWindow> findSwayWindow(const std::string& tree, long long pid, const std::string& title);

class SwayScratchpad final : public IconPlace {
public:
    SwayScratchpad(std::unique_ptr<SwayIpc> ipc, long long pid);
    // A window already in the scratchpad is away: nothing is sent.
    bool putAway(const std::string& title) override;

private:
    std::unique_ptr<SwayIpc> m_ipc;
    long long m_pid;
};

}  // namespace desktop
