// KWin's windows by its own account, through its scripting on the session bus: a script in
// the home, loaded and run by KWin, prints its answer into KWin's output.
#pragma once

#include <string>

#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/shell_windows.h"

namespace test {

// What KWin needs in its environment so that its scripts' lines reach its log.
void letKwinPrint(Environment& environment);

// Runs the script in the KWin whose output is the session's log of that program
// ("kwin_wayland", "kwin_x11"); what the script passes to answer(), "" when KWin does not run
// it or it answers nothing.
std::string kwinScript(DesktopSession& session, const std::string& program, const std::string& script);

// KWin's windows: a window is drawn when KWin shows it (neither minimised nor hidden), and
// picked as its task switcher and task manager pick it, made the active window, which brings
// it back from an icon.
ShellWindows kwinWindows(DesktopSession& session, const std::string& program);

}  // namespace test
