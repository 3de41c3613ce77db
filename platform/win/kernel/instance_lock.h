// The previous-instance test: Windows told a program whether another copy was running;
// here each copy takes an advisory lock named after the executable in the user's runtime
// folder, which the system releases when the process ends, however it ends.
#pragma once

#include <string_view>

namespace kernel {

// Takes the lock runtimeDirectory()/<exeName>.lock unless another process holds it, and
// keeps it for the life of the process. True when another process holds it; false when
// this process has it (also on later calls) or the lock file cannot be opened at all.
bool otherInstanceRunning(std::string_view exeName);

}  // namespace kernel
