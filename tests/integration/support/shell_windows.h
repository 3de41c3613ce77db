// The windows of a shell built on mutter or muffin (GNOME Shell, Cinnamon), by the shell's own
// account and driven as its own window switcher drives them, through the shell's Eval call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tests/integration/support/desktop_session.h"

namespace test {

// Runs a script in the shell; what it answers (the value as JSON), "" when it refuses.
using ShellEval = std::function<std::string(const std::string& script)>;

// The Eval call of the shell that owns that name on the session bus ("org.gnome.Shell",
// "org.Cinnamon"), at the object and interface named after it, as both shells have it.
ShellEval shellEval(DesktopSession& session, const std::string& service);

struct ShellWindow {
    bool minimized = false;  // the window manager's state
    bool drawn = false;      // its actor is in the picture the compositor shows
    Rect frame;              // where it lies on the screen, its frame included
};

// The window of that title, or nullopt when the shell has none.
std::optional<ShellWindow> shellWindow(const ShellEval& eval, const std::string& title);

// Starts Velmora in the session and checks that its window starts as an icon out of sight
// (minimised, not drawn, and the desktop's colour on the screen where it comes back), and
// that it comes back, shown and drawn, when the user picks it in the shell's window switcher
// (Alt+Tab): the window of that title from the display's tab list, activated as the switcher
// activates it.
void expectVelmoraStartsAsAnIconAndComesBack(DesktopSession& session, const ShellEval& eval,
                                             std::uint32_t desktopColour);

}  // namespace test
