// The drive map: which host folder each drive letter stands for, read from the
// "dosdevices" links of the Windows directory (the convention Wine users know).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace kernel {

// The folder of a drive, as its link names it and with every link resolved; a host path
// may reach the drive through either form.
struct DriveRoot {
    std::string linked;
    std::string real;
};

using DriveMap = std::array<std::optional<DriveRoot>, 26>;  // [0] is A

// Reads windowsDir/dosdevices. When that folder does not exist yet (the first run), it is
// created with c: -> the home folder and z: -> /. An entry counts as a drive when its name
// is a letter and a colon and it leads to a folder; dangling links are no drives.
DriveMap loadDriveMap(const std::string& windowsDir);

// An absolute host path with ".", ".." and doubled or trailing slashes folded away;
// a relative one is taken from the host working directory.
std::string lexicalHostPath(const std::string& path);

}  // namespace kernel
