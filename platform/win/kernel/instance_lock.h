// The previous-instance test: Windows told a program whether another copy was running;
// here each copy takes advisory locks named after the executable in the user's runtime
// folder and in Velmora's state folder, which the system releases when the process ends,
// however it ends. The second lock makes copies started with different runtime folders
// (another XDG_RUNTIME_DIR, or none) still find each other, as they share the profile and
// the state folder.
#pragma once

#include <string_view>

namespace kernel {

// Takes the locks <folder>/<exeName>.lock unless another process holds one, and keeps them
// for the life of the process. True when another process holds one; false when this
// process has them (also on later calls) or no lock file can be opened at all.
bool otherInstanceRunning(std::string_view exeName);

}  // namespace kernel
