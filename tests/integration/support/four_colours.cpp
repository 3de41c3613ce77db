#include "tests/integration/support/four_colours.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/support/bitmap_files.h"

namespace integration {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::uint32_t kQuarters[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFF00}};
// A desktop that draws through its own toolkit may round a channel; more than this is
// another colour.
constexpr int kTolerance = 12;

std::uint32_t at(const gdi::Picture& picture, int x, int y) {
    return picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
}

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

bool sizeWrong(const gdi::Picture& screen, std::string& message) {
    if (screen.width > 0 && screen.height > 0 && screen.pixels.size() == std::size_t(screen.width) * screen.height)
        return false;
    message = "no screenshot";
    return true;
}

}  // namespace

gdi::Picture fourColours() {
    gdi::Picture picture{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture.pixels.push_back(kQuarters[y >= kHeight / 2][x >= kWidth / 2]);
    return picture;
}

std::string fourColoursBitmap() {
    const gdi::Picture picture = fourColours();
    return ::test::bitmapFile24(picture.width, picture.height, picture.pixels);
}

std::string centredMismatch(const gdi::Picture& screen, const gdi::Picture& picture) {
    std::string message;
    if (sizeWrong(screen, message)) return message;
    const int left = (screen.width - picture.width) / 2;
    const int top = (screen.height - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!near(at(screen, left + x, top + y), at(picture, x, y)))
                return pixelWrong(left + x, top + y, at(screen, left + x, top + y), at(picture, x, y), "expected");
    // The ring just outside: each pixel must not continue the picture's edge beside it.
    for (int y = -1; y <= picture.height; ++y)
        for (int x = -1; x <= picture.width; ++x) {
            if (x >= 0 && x < picture.width && y >= 0 && y < picture.height) continue;
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
            const std::uint32_t edge = at(picture, std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
            if (near(at(screen, sx, sy), edge))
                return pixelWrong(sx, sy, at(screen, sx, sy), edge, "outside the picture but like its edge");
        }
    return {};
}

std::string tiledMismatch(const gdi::Picture& screen, const gdi::Picture& picture, const std::vector<Rect>& covered) {
    std::string message;
    if (sizeWrong(screen, message)) return message;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            bool hidden = false;
            for (const Rect& rect : covered) hidden = hidden || rect.contains(x, y);
            const std::uint32_t expected = at(picture, x % picture.width, y % picture.height);
            if (!hidden && !near(at(screen, x, y), expected))
                return pixelWrong(x, y, at(screen, x, y), expected, "expected");
        }
    return {};
}

bool savePng(const gdi::Picture& screen, const std::string& path) {
    QImage image(screen.width, screen.height, QImage::Format_RGB32);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) image.setPixel(x, y, at(screen, x, y));
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace integration
