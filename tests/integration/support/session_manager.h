// A stand-in for the desktop's session manager on a case's bus: Cinnamon's settings daemon
// and panels start only inside a running session, which they ask the session manager about.
#pragma once

#include "tests/integration/support/desktop_session.h"

namespace test {

// Starts it (python3 with GObject's bindings) and waits until it owns its name on the
// session bus; false when it did not.
bool startSessionManager(DesktopSession& session);

}  // namespace test
