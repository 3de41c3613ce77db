// The four display settings, kept together in this order because the display options
// dialog copies them in and out as one block.
#pragma once

#include <cstdint>

struct DisplaySettings {
    std::int16_t m_bCenter = 0;    // nonzero centres the wallpaper, 0 tiles it
    std::int16_t m_bRandom = 0;    // nonzero takes the wallpapers at random
    std::int16_t m_bAuto = 1;      // nonzero changes the wallpaper when the countdown runs out
    std::int16_t m_nPeriod = 180;  // the change interval in one-second ticks
};
