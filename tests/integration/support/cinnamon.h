// Cinnamon in a case's session, on its X server: the shell (cinnamon, a compositing window
// manager, with Mesa's software GL) and csd-background, the settings daemon's plugin that
// draws org.cinnamon.desktop.background onto the root window. Both start only inside a
// running session, which they ask the session manager about: a stand-in answers them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/integration/support/desktop_session.h"

namespace test {

// A setting as gsettings takes it: schema, key and value.
using GSetting = std::array<std::string, 3>;

// Sets Cinnamon's session variables, starts the system and session buses, makes the
// settings, then starts the stand-in session manager, the shell and csd-background on the
// session's X server (already started); false when a step failed or the shell did not start.
bool startCinnamon(DesktopSession& session, const std::vector<GSetting>& settings);

}  // namespace test
