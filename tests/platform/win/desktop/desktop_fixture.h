// The fixture of the desktop tests: a throw-away host (HOME and the XDG folders in a
// temporary folder), with helpers to make pictures and to look at those handed to a desktop.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"
#include "tests/support/temp_host.h"

namespace desktop::test {

// A picture whose every pixel differs from its neighbours, so a misplaced one shows.
inline gdi::Picture pattern(int width, int height, std::uint32_t seed = 0) {
    gdi::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(0xFF000000u | ((std::uint32_t(x) * 7 + seed) & 0xFF) << 16 |
                                     ((std::uint32_t(y) * 13) & 0xFF) << 8 | ((x + y + seed) & 0xFF));
    return picture;
}

// The picture, read from a source as a bitmap file is, whose rows from `failingRow` on
// cannot be had (a file cut short while it is drawn).
inline gdi::Picture failingFrom(const gdi::Picture& picture, int failingRow) {
    struct Rows final : gdi::PictureRows {
        gdi::Picture whole;
        int failing;
        Rows(gdi::Picture p, int f) : whole(std::move(p)), failing(f) {}
        bool read(int y, int x, int count, std::uint32_t* out) override {
            return y < failing && whole.readRow(y, x, count, out);
        }
    };
    gdi::Picture streamed{picture.width, picture.height, {}};
    streamed.source = std::make_shared<Rows>(picture, failingRow);
    return streamed;
}

inline QImage load(const std::string& path) { return QImage(QString::fromStdString(path)); }

class DesktopTest : public ::testing::Test {
protected:
    std::string root() const { return m_host.root(); }
    std::string cache() const { return m_host.cache(); }
    std::string home() const { return m_host.home(); }
    PictureStore store() const {
        return PictureStore([dir = cache()] { return dir; });
    }

    // The files in the cache folder, by name.
    std::set<std::string> cachedFiles() const {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(cache(), error))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    ::test::TempHost m_host;
};

}  // namespace desktop::test
