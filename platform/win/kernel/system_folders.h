// The host folders that stand in for the places Windows kept things: the Windows directory
// (profiles and the drive map), the cache (the desktop picture) and the runtime folder
// (the instance lock); and Velmora's own state folder (the records of saves under way, and
// the second instance lock). Each is read from the environment at every call and created,
// with its missing parents, when it does not exist yet.
#pragma once

#include <string>

namespace kernel {

// $XDG_CONFIG_HOME/velmora, or ~/.config/velmora.
std::string windowsDirectory();
// $XDG_CACHE_HOME/velmora, or ~/.cache/velmora.
std::string cacheDirectory();
// $XDG_STATE_HOME/velmora, or ~/.local/state/velmora, when it is the user's own folder
// and not a link (its mode is made 0700); or else, beside it, the user's own velmora-<uid>
// (or velmora-<uid>.<n>), mode 0700 and not a link, made when missing; empty when there is
// none.
std::string stateDirectory();
// $XDG_RUNTIME_DIR; or else the user's own folder in the temporary folder ($TMPDIR or
// /tmp): velmora-<uid> when it is theirs, mode 0700 and not a link, or the next such
// velmora-<uid>.<n>, made when missing.
std::string runtimeDirectory();

// The user's home folder: $HOME, or the password database's entry.
std::string homeDirectory();

}  // namespace kernel
