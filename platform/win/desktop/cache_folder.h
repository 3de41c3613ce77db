// Velmora's cache folder ($XDG_CACHE_HOME/velmora, else ~/.cache/velmora), where the
// pictures handed to the desktop are kept.
#pragma once

#include <string>

namespace host {

std::string cacheFolder();

}  // namespace host
