#include "platform/win/desktop/png_file.h"

#include "platform/win/kernel/save_temporary.h"

#include <png.h>

#include <cerrno>
#include <unistd.h>

#include <bit>
#include <csetjmp>
#include <vector>

namespace desktop {
namespace {

void writeToFile(png_structp png, png_bytep data, png_size_t length) {
    const int fd = *static_cast<int*>(png_get_io_ptr(png));
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) png_error(png, "write failed");
        data += n;
        length -= std::size_t(n);
    }
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

void flushNothing(png_structp) {}

// libpng reports an error by a long jump back here, so this frame and the calls it makes
// between the jump's setting and libpng's hold nothing that needs destroying.
bool encode(png_structp png, png_infop info, int width, int height, const RowDrawer& drawRow, std::uint32_t* pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 0);
    png_write_info(png, info);
    // libpng takes the 0xFFRRGGBB pixels as they lie in memory and drops their alpha byte.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < height; ++y) {
        if (!drawRow(y, pixels)) return false;
        png_write_row(png, reinterpret_cast<png_bytep>(pixels));
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const RowDrawer& drawRow) {
    if (width <= 0 || height <= 0) return false;
    // The picture is the user's to change alone; the desktop, which may read it under an
    // identity of its own, can still read it. What a change killed midway left in the
    // folder goes first.
    const std::string folder = folderOf(path);
    kernel::removeStaleTemporaries(folder);
    std::string temporary;
    int fd = -1;
    if (kernel::createTemporary(folder, 0644, temporary, fd) != 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr;
    if (written) {
        png_set_write_fn(png, &fd, writeToFile, flushNothing);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width));
        written = encode(png, info, width, height, drawRow, pixels.data());
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (::close(fd) != 0) written = false;
    // The rename puts the picture in place of whatever has the name, a link included: a
    // link there is replaced, never followed.
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

bool writePng(const std::string& path, const gdi::Picture& picture) {
    if (!picture.usable()) return false;
    return writePng(path, picture.width, picture.height,
                    [&picture](int y, std::uint32_t* out) { return picture.readRow(y, 0, picture.width, out); });
}

bool writePng(const std::string& path, const DesktopRows& desktop) {
    return writePng(path, desktop.width(), desktop.height(), [&desktop](int y, std::uint32_t* out) { return desktop.draw(y, out); });
}

}  // namespace desktop
