// The picture that GDI hands on: what a bitmap decodes to and what the desktop shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gdi {

// Where the rows of a picture that is not held whole come from: its file, decoded a few
// rows at a time as they are asked for, in any order.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    // Pixels [x, x + count) of row y (0 at the top) into out; false when the file could not
    // be read on.
    virtual bool read(int y, int x, int count, std::uint32_t* out) = 0;
};

// A picture of width × height pixels, each 0xFFRRGGBB: held whole (rows from the top), or
// read from its source as it is drawn, so that no buffer of its size need exist.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;    // the whole picture, when it is held
    std::shared_ptr<PictureRows> source = nullptr;  // otherwise, where its rows come from

    // Whether it has pixels to give: a size, and every pixel held or a source.
    bool usable() const;
    // Pixels [x, x + count) of row y (0 at the top) into out; false when they cannot be had.
    bool readRow(int y, int x, int count, std::uint32_t* out) const;
};

// The picture held whole, its source read out; nullopt when it is not usable or its source
// fails.
std::optional<Picture> held(const Picture& picture);

}  // namespace gdi
