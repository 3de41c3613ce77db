// GNOME Shell 43 in a case's session, with Mesa's software GL: headless on Wayland with
// virtual monitors, or on X11 as the window manager of an X server of the session's, the
// monitors placed as a monitors.xml says. A small extension in the home allows the shell's
// Eval and Screenshot calls, as its development mode would.
#pragma once

#include <string>
#include <vector>

#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/shell_windows.h"

namespace test {

class GnomeShell {
public:
    // Sets the session's desktop variables; nothing starts yet.
    explicit GnomeShell(DesktopSession& session, bool x11 = false);

    // The background colour the user has set (#RRGGBB), before start().
    bool setColour(const std::string& colour);
    // Starts the shell on these monitors (the first primary) at the scale, and waits until
    // its start-up is over and it takes screenshots; false when it did not get so far. On
    // Wayland its clients then find it by WAYLAND_DISPLAY; on X11 it starts the session's X
    // server first: Xvfb at the session's size for one monitor, else one output each.
    bool start(const std::vector<Rect>& monitors, int scale = 1);
    // What the shell's Eval answers (a JSON text), or "" when it refuses.
    std::string eval(const std::string& script);
    // The screen as the shell's Screenshot call takes it; empty when it fails.
    gdi::Picture screenshot();

private:
    DesktopSession& m_session;
    bool m_x11;
    ShellEval m_eval;
};

}  // namespace test
