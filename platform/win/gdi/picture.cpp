/*
 * Hands out pixels through one call whether a picture sits in memory or comes from a source, and
 * copies the second kind into the first row by row.
 */
#include "platform/win/gdi/picture.h"

#include <algorithm>

namespace gdi {

bool Picture::usable() const {
    return width > 0 && height > 0 && (source || pixels.size() == std::size_t(width) * std::size_t(height));
}

bool Picture::readRow(int y, int x, int count, std::uint32_t* out) const {
    // Comparing count with width - x keeps a huge count from overflowing: at width 10 and x 8,
    // count 2 passes and 3 fails.
    if (y < 0 || y >= height || x < 0 || count < 0 || count > width - x) return false;
    if (source) return source->read(y, x, count, out);
    if (pixels.size() != std::size_t(width) * std::size_t(height)) return false;
    const auto* from = pixels.data() + std::size_t(y) * std::size_t(width) + std::size_t(x);
    std::copy(from, from + count, out);
    return true;
}

std::optional<Picture> held(const Picture& picture) {
    if (!picture.usable()) return std::nullopt;
    if (!picture.source) return picture;
    Picture whole;
    whole.width = picture.width;
    whole.height = picture.height;
    whole.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        // One failed row gives up the whole copy, so no half-filled picture gets out.
        if (!picture.readRow(y, 0, picture.width, whole.pixels.data() + std::size_t(y) * std::size_t(picture.width)))
            return std::nullopt;
    }
    return whole;
}

}  // namespace gdi
