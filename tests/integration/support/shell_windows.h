// The windows of a desktop's shell by its own account, and driven as its own window switcher
// drives them: GNOME Shell and Cinnamon (built on mutter and muffin) through the shell's Eval
// call, KWin through its scripting (support/kwin_windows.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tests/integration/support/desktop_session.h"

namespace test {

// The text as a string in a script.
std::string scriptString(const std::string& text);

// Runs a script in the shell; what it answers (the value as JSON), "" when it refuses.
using ShellEval = std::function<std::string(const std::string& script)>;

// The Eval call of the shell that owns that name on the session bus ("org.gnome.Shell",
// "org.Cinnamon"), at the object and interface named after it, as both shells have it.
ShellEval shellEval(DesktopSession& session, const std::string& service);

struct ShellWindow {
    bool minimized = false;  // the window manager's state
    bool drawn = false;      // in the picture the compositor shows
    Rect frame;              // where it lies on the screen, its frame included
};

// What a case asks a desktop's shell about its windows.
struct ShellWindows {
    // Whether the shell answers yet.
    std::function<bool()> answers;
    // The window of that title, or nullopt when the shell has none.
    std::function<std::optional<ShellWindow>(const std::string& title)> find;
    // Brings the window of that title back as the shell's window switcher (Alt+Tab) does when
    // the user picks it; false when the switcher does not list it.
    std::function<bool(const std::string& title)> pick;
};

// The windows of GNOME Shell or Cinnamon, through the shell's Eval call: a window is drawn
// when its actor is mapped, and picked from the display's tab list, activated as the
// switcher activates it.
ShellWindows mutterWindows(const ShellEval& eval);

// Starts Velmora in the session and checks that its window starts as an icon out of sight
// (minimised, not drawn, and the desktop's colour on the screen where it comes back), and
// that it comes back, shown and drawn, when the user picks it in the shell's window switcher.
void expectVelmoraStartsAsAnIconAndComesBack(DesktopSession& session, const ShellWindows& shell,
                                             std::uint32_t desktopColour);

}  // namespace test
