/*
 * Makes the four-colour test picture and judges from a screenshot whether a desktop shows it
 * centred or tiled on a monitor. Both checks first let sizeWrong() settle the monitor's rectangle,
 * since the pixel reads after it have no bounds check, then compare with near() and stop at the
 * first difference. They return an empty string when everything fits, else what was wrong. Pixels
 * are 0xAARRGGBB values kept row by row.
 */
#include "tests/integration/support/four_colours.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <utility>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/support/bitmap_files.h"

namespace test {
namespace {

// Indexed [lower half][right half]: red and green above, blue and yellow below. A picture drawn
// upside down, mirrored or with red and blue swapped is already wrong in its first pixel.
constexpr std::uint32_t kQuarters[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFF00}};
// A desktop that draws through its own toolkit may round a channel; more than this is
// another colour.
constexpr int kTolerance = 12;

std::uint32_t at(const gdi::Picture& picture, int x, int y) {
    return picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
}

// Each channel counts by itself and alpha is left out: 0xFF against 0xF3 differs by 12 and passes,
// 0xF2 does not.
bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kTolerance) return false;
    return true;
}

std::string hex(std::uint32_t colour) {
    std::ostringstream text;
    text << "#" << std::hex << (colour & 0xFFFFFF);
    return text.str();
}

std::string pixelWrong(int x, int y, std::uint32_t seen, std::uint32_t expected, const char* what) {
    std::ostringstream text;
    text << "pixel (" << x << "," << y << ") is " << hex(seen) << ", " << what << " " << hex(expected);
    return text.str();
}

// False with the message when the screenshot is missing or does not hold the monitor (an
// empty monitor becomes the whole screen).
bool sizeWrong(const gdi::Picture& screen, Rect& monitor, std::string& message) {
    if (screen.width <= 0 || screen.height <= 0 || screen.pixels.size() != std::size_t(screen.width) * screen.height) {
        message = "no screenshot";
        return true;
    }
    // Written back through the reference, so the caller goes on with the whole screen as its
    // monitor.
    if (monitor.width <= 0 || monitor.height <= 0) monitor = Rect{0, 0, screen.width, screen.height};
    if (monitor.x < 0 || monitor.y < 0 || monitor.x + monitor.width > screen.width ||
        monitor.y + monitor.height > screen.height) {
        std::ostringstream text;
        text << "the screenshot of " << screen.width << "x" << screen.height << " does not hold the monitor "
             << monitor.width << "x" << monitor.height << "+" << monitor.x << "+" << monitor.y;
        message = text.str();
        return true;
    }
    return false;
}

}  // namespace

// An odd size gives the extra column and row to the right and lower quarters: 63x47 has 31 columns
// on the left and 32 on the right, 23 rows above and 24 below.
gdi::Picture fourColours(int width, int height) {
    gdi::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(kQuarters[y >= height / 2][x >= width / 2]);
    return picture;
}

std::string bitmapFile(const gdi::Picture& picture) {
    return ::test::bitmapFile24(picture.width, picture.height, picture.pixels);
}

std::string centredMismatch(const gdi::Picture& screen, const gdi::Picture& picture, Rect monitor,
                            std::optional<std::uint32_t> colour) {
    std::string message;
    if (sizeWrong(screen, monitor, message)) return message;
    // The division drops the half pixel, so an odd remainder leaves its spare pixel on the right
    // and below: on 640x480 both 64x48 and 63x47 start at (288,216).
    const int left = monitor.x + (monitor.width - picture.width) / 2;
    const int top = monitor.y + (monitor.height - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!near(at(screen, left + x, top + y), at(picture, x, y)))
                return pixelWrong(left + x, top + y, at(screen, left + x, top + y), at(picture, x, y), "expected");
    // The ring just outside: each pixel must not continue the picture's edge beside it, and
    // be the desktop's colour when that is known.
    for (int y = -1; y <= picture.height; ++y)
        for (int x = -1; x <= picture.width; ++x) {
            if (x >= 0 && x < picture.width && y >= 0 && y < picture.height) continue;
            const int sx = left + x, sy = top + y;
            // A picture as wide or high as the monitor has part of its ring on a neighbouring
            // monitor or off the screen.
            if (!monitor.contains(sx, sy)) continue;
            // The nearest picture pixel, so (-1,-1) is compared with (0,0). This finds an enlarged
            // picture: 64x48 drawn at double size about the same centre matches at every pixel
            // inside, and only the ring still shows its colours.
            const std::uint32_t edge = at(picture, std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
            if (near(at(screen, sx, sy), edge))
                return pixelWrong(sx, sy, at(screen, sx, sy), edge, "outside the picture but like its edge");
            if (colour && !near(at(screen, sx, sy), *colour))
                return pixelWrong(sx, sy, at(screen, sx, sy), *colour, "outside the picture, not the desktop colour");
        }
    // The monitor's corners, far from the picture, are the colour too.
    if (colour)
        for (const auto& [cx, cy] : {std::pair{monitor.x, monitor.y}, std::pair{monitor.x + monitor.width - 1, monitor.y + monitor.height - 1}})
            if (!near(at(screen, cx, cy), *colour)) return pixelWrong(cx, cy, at(screen, cx, cy), *colour, "a corner, not the desktop colour");
    return {};
}

std::string tiledMismatch(const gdi::Picture& screen, const gdi::Picture& picture, Rect monitor,
                          const std::vector<Rect>& covered) {
    std::string message;
    if (sizeWrong(screen, monitor, message)) return message;
    for (int y = monitor.y; y < monitor.y + monitor.height; ++y)
        for (int x = monitor.x; x < monitor.x + monitor.width; ++x) {
            bool hidden = false;
            for (const Rect& rect : covered) hidden = hidden || rect.contains(x, y);
            // Tiles are counted from the monitor's own corner, not the screen's: with a monitor at
            // x = 320 and a picture 64 wide, screen column 390 expects picture column 70 % 64 = 6.
            const std::uint32_t expected = at(picture, (x - monitor.x) % picture.width, (y - monitor.y) % picture.height);
            if (!hidden && !near(at(screen, x, y), expected))
                return pixelWrong(x, y, at(screen, x, y), expected, "expected");
        }
    return {};
}

gdi::Picture loadScreenshot(const std::string& path) {
    // Format_RGB32 holds each pixel as a 32-bit 0xFFRRGGBB, so whole rows can be copied below. An
    // unreadable file gives a null image and so an empty picture, which the checks report as "no
    // screenshot".
    const QImage rgb = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    gdi::Picture picture{rgb.width(), rgb.height(), {}};
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        picture.pixels.insert(picture.pixels.end(), row, row + rgb.width());
    }
    return picture;
}

bool savePng(const gdi::Picture& screen, const std::string& path) {
    QImage image(screen.width, screen.height, QImage::Format_RGB32);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) image.setPixel(x, y, at(screen, x, y));
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace test
