// The picture that GDI hands on: what a bitmap decodes to and what the desktop shows.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

// A decoded picture: width × height pixels, rows from the top, each 0xFFRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace gdi
