#include "platform/win/desktop/cache_folder.h"

#include <cstdlib>

namespace host {

std::string cacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return std::string(cache) + "/velmora";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.cache/velmora";
}

}  // namespace host
