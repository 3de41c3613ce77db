// Replacing a host file as one step: the new bytes go to a file beside it, which is then
// renamed over it, so a crash or a full disk leaves either the old file or the new one.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Writes the bytes to hostPath (through a link, to the file it leads to), keeping the
// old file's permissions; false, with the old file untouched, when any step fails.
bool replaceFileAtomically(const std::string& hostPath, std::string_view bytes);

}  // namespace host
