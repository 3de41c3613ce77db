/*
 * When the tests run as root, wraps a command so that it runs under unprivileged ids and gives
 * files to those same ids, so that the program can write them; under another user both calls
 * change nothing.
 */
#include "tests/integration/support/desktop_user.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {
namespace {

// Debian's unprivileged user of no login.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

bool root() { return ::geteuid() == 0; }

}  // namespace

std::vector<std::string> asDesktopUser(std::vector<std::string> argv) {
    if (!root()) return argv;
    std::vector<std::string> wrapped = {"setpriv", "--reuid=" + std::to_string(kNobody),
                                        "--regid=" + std::to_string(kNogroup), "--clear-groups", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

bool handOverToDesktopUser(const std::string& folder) {
    if (!root()) return true;
    namespace fs = std::filesystem;
    std::error_code error;
    // lchown changes a link itself, and the walk below does not enter linked folders it meets, so
    // what those links point to keeps its owner.
    bool handed = ::lchown(folder.c_str(), kNobody, kNogroup) == 0;
    if (!fs::is_directory(folder)) return handed;
    for (auto it = fs::recursive_directory_iterator(folder, error); handed && !error && it != fs::end(it);
         it.increment(error))
        handed = ::lchown(it->path().c_str(), kNobody, kNogroup) == 0;
    return handed && !error;
}

}  // namespace test
