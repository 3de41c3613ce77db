#include "core/random_source.h"

#include <cstdint>

namespace {

std::uint32_t g_state = 1;

}  // namespace

int DrawRandom() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void ResetRandomSource() { g_state = 1; }
