// The hidden files a save writes before they take a file's place. Each is named after the
// process that writes it and locked by it while it lives, so that one left behind by a
// writer that was killed is told from one still being written, and removed.
#pragma once

#include <sys/types.h>

#include <string>

namespace kernel {

// Creates a new, empty temporary in the folder, open for writing and locked for as long
// as fd stays open. Its name is short, so that it fits in a folder where the file it
// stands for has the longest name there may be. 0, or the host error.
int createTemporary(const std::string& folder, mode_t mode, std::string& path, int& fd);

// Removes the folder's temporaries whose writers are gone: the process named is no more
// (or is this one, whose live temporaries are locked) and nobody holds the lock. Those of
// running writers stay.
void removeStaleTemporaries(const std::string& folder);

}  // namespace kernel
