// LXDE on several monitors: pcmanfm takes a wallpaper from its command line for its first
// monitor alone, and reads each monitor's own settings (desktop-items-N.conf of its profile)
// only when its desktop starts. So every monitor's settings are written, and the running
// desktop is turned off and started again as it was started, to read them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/command_runner.h"

namespace desktop {

// The text of a desktop-items-N.conf with the wallpaper keys of its [*] group set so that
// the monitor shows its own part of `picture`, a picture of the whole screen: "screen" mode,
// one picture on every workspace. Every other line and group stays as it was, byte for byte;
// a text without the group gets it at its end.
std::string withScreenWallpaper(const std::string& text, const std::string& picture);

// pcmanfm's profile on its command line (--profile=P, --profile P, -p P, -pP); "default"
// without one.
std::string pcmanfmProfile(const std::vector<std::string>& argv);

struct RunningProgram {
    pid_t pid = -1;
    std::vector<std::string> argv;
};

// The pcmanfm of this user that draws the desktop of that display (started with --desktop,
// DISPLAY the same), found among the processes below procRoot ("/proc").
std::optional<RunningProgram> runningPcmanfmDesktop(const std::string& procRoot, uid_t user,
                                                    const std::string& display);

// What is done to the running desktop; tests put recorders in its place.
struct PcmanfmProcesses {
    std::function<std::optional<RunningProgram>()> find;
    // Whether the process ended within the while given; one that stays (it has file
    // manager windows open) has turned its desktop off all the same.
    std::function<bool(pid_t, std::chrono::milliseconds)> ended;
    // Starts a program that outlives Velmora; false when it could not be started.
    std::function<bool(const std::vector<std::string>&)> start;
};

// The processes of this machine, for the session on `display`.
PcmanfmProcesses systemProcesses(std::string display);

class PcmanfmMonitors {
public:
    // configHome: the user's configuration folder ($XDG_CONFIG_HOME, ~/.config).
    PcmanfmMonitors(std::string configHome, PcmanfmProcesses processes);

    // Every one of `monitors` monitors shows its own part of `picture` (a picture of the
    // whole screen): false, and the settings as they were, when there is no running desktop
    // or its settings could not be written; false also when it could not be started again.
    bool showOnEveryMonitor(CommandRunner& runner, const std::string& picture, std::size_t monitors);
    // The colour (0xFFRRGGBB) the user gave the running desktop's first monitor (desktop_bg),
    // which pcmanfm shows around a centred picture; black, pcmanfm's own, where none is set.
    std::uint32_t desktopColour() const;

private:
    // The running desktop's profile folder; nullopt when no desktop runs.
    std::optional<std::string> profileFolder() const;

    std::string m_configHome;
    PcmanfmProcesses m_processes;
};

}  // namespace desktop
