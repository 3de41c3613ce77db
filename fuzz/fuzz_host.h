// The host every fuzz target runs in: one throw-away home (drive C) with a few folders,
// made on first use and removed when the process ends, and the checks a target makes of
// what the code under test gave back.
#pragma once

#include "tests/support/temp_host.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Made on the first call: drive C is the home folder (the current directory) and drive D
// a small folder beside it; no drive reaches the rest of the machine.
const test::TempHost& host();

// Writes an input to a file below the host's root and returns its host path.
std::string writeInput(const std::string& relative, const std::uint8_t* data, std::size_t size);

// Ends the run as a finding when a property does not hold.
void require(bool holds, const char* property);

}  // namespace fuzz
