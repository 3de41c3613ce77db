// Where a window made an icon goes on a desktop that has no minimised state (sway keeps
// every window on a workspace or in its scratchpad); the window core asks the session's.
#pragma once

#include <memory>
#include <string>

namespace desktop {

class IconPlace {
public:
    virtual ~IconPlace() = default;
    // Puts this process's window of that title out of sight. False while the desktop does not
    // show the window yet (it is mapped a moment after it is shown: try again) and when the
    // desktop refused.
    virtual bool putAway(const std::string& title) = 0;
};

// The place of this session (sway's scratchpad under sway); nullptr where the desktop
// minimises windows itself.
std::unique_ptr<IconPlace> makeSessionIconPlace();

}  // namespace desktop
