// Which desktop the session runs, told from the variables each desktop sets.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace desktop {

enum class SessionKind { Gnome, Kde, Xfce, Mate, Cinnamon, Lxqt, Lxde, Sway, Hyprland, X11Root, PictureFile };

// Reads one environment variable; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The environment setting by which the user asks for the picture-file desktop, whatever the
// session; it also lets Velmora run with no display at all.
inline constexpr const char* kDesktopSetting = "VELMORA_DESKTOP";
inline constexpr const char* kPictureFileDesktop = "picture-file";

// The picture file when the user asked for it (kDesktopSetting); else XDG_CURRENT_DESKTOP first (its first name Velmora knows), then the markers a desktop
// leaves (SWAYSOCK, KDE_FULL_SESSION, DESKTOP_SESSION, ...); an X display with none of
// them is a bare X server, and no display at all is the picture file.
SessionKind detectSession(const Environment& environment);

// The process's own environment.
Environment processEnvironment();

}  // namespace desktop
