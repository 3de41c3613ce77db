#include "platform/win/desktop/png_file.h"

#include <png.h>

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace host {
namespace {

void writeToFile(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<QSaveFile*>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// libpng reports an error by a long jump back here, so this frame and the calls it makes
// between the jump's setting and libpng's hold nothing that needs destroying.
bool encode(png_structp png, png_infop info, int width, int height, const RowDrawer& drawRow,
            std::uint32_t* pixels, png_bytep rgb) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 0);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        drawRow(y, pixels);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            rgb[3 * x] = png_byte(p >> 16);
            rgb[3 * x + 1] = png_byte(p >> 8);
            rgb[3 * x + 2] = png_byte(p);
        }
        png_write_row(png, rgb);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const RowDrawer& drawRow) {
    if (width <= 0 || height <= 0) return false;
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_set_write_fn(png, &file, writeToFile, flushNothing);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width));
    std::vector<png_byte> rgb(std::size_t(width) * 3);
    const bool written = encode(png, info, width, height, drawRow, pixels.data(), rgb.data());
    png_destroy_write_struct(&png, &info);
    return written && file.commit();
}

bool writePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return false;
    return writePng(path, picture.width, picture.height, [&picture](int y, std::uint32_t* out) {
        const auto* row = picture.pixels.data() + std::size_t(y) * picture.width;
        std::copy(row, row + picture.width, out);
    });
}

bool writePng(const std::string& path, const DesktopRows& desktop) {
    return writePng(path, desktop.width(), desktop.height(), [&desktop](int y, std::uint32_t* out) { desktop.draw(y, out); });
}

}  // namespace host
