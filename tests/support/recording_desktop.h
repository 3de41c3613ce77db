// A desktop for tests that keeps every wallpaper it is given, with its placement, and
// answers with a result the test chooses.
#pragma once

#include "platform/win/desktop/desktop.h"

#include <memory>
#include <optional>
#include <vector>

namespace test {

class RecordingDesktop final : public desktop::Desktop {
public:
    struct Call {
        gdi::Picture picture;
        desktop::Placement placement;
    };

    // Makes a recording desktop the current one; it lives until the next one is installed.
    static RecordingDesktop& install() {
        auto owned = std::make_unique<RecordingDesktop>();
        RecordingDesktop& recorder = *owned;
        desktop::setDesktopForTesting(std::move(owned));
        return recorder;
    }

    // The picture is kept whole, read from its file as a desktop reads it.
    bool setWallpaper(const gdi::Picture& picture, desktop::Placement placement) override {
        std::optional<gdi::Picture> whole = gdi::held(picture);
        if (!whole) return false;
        calls.push_back({std::move(*whole), placement});
        return result;
    }

    // The numbers of the numbered bitmaps given, in order: each one's first pixel colour.
    std::vector<int> appliedNumbers() const {
        std::vector<int> numbers;
        for (const Call& call : calls) numbers.push_back(static_cast<int>(call.picture.pixels.at(0) & 0xFFFFFF));
        return numbers;
    }

    std::vector<Call> calls;
    bool result = true;  // what setWallpaper answers
};

}  // namespace test
