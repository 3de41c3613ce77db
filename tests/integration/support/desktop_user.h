// The user a desktop that refuses to run as root (sway) runs as: the tests' own user, or
// nobody when the tests run as root.
#pragma once

#include <string>
#include <vector>

namespace test {

// argv as the desktop's user runs it (through setpriv when the tests run as root).
std::vector<std::string> asDesktopUser(std::vector<std::string> argv);
// Gives the file, or the folder and everything in it, to the desktop's user, so that its programs can
// write their settings and sockets there; false when that failed.
bool handOverToDesktopUser(const std::string& folder);

}  // namespace test
