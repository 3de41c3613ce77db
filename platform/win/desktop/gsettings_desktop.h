// The desktops that keep their wallpaper in GSettings (GNOME, Budgie, MATE, Cinnamon): the
// picture keys of the desktop's background schema and its picture-options.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/desktop.h"
#include "platform/win/desktop/picture_store.h"

namespace desktop {

// Where one desktop family keeps its wallpaper.
struct BackgroundSchema {
    std::string schema;
    std::string pictureKey;
    // Keys that also name the picture in later releases; an older desktop without them
    // still shows the change.
    std::vector<std::string> laterPictureKeys;
    bool takesUri = true;  // a file:// URI, or a plain path
};

// GNOME and Budgie: the light and the dark picture (dark mode reads only picture-uri-dark).
const BackgroundSchema& gnomeBackground();
const BackgroundSchema& mateBackground();
const BackgroundSchema& cinnamonBackground();

class GSettingsDesktop final : public Desktop {
public:
    GSettingsDesktop(const BackgroundSchema& schema, std::unique_ptr<CommandRunner> runner, PictureStore store);
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    bool set(const std::string& key, const std::string& value);

    const BackgroundSchema& m_schema;
    std::unique_ptr<CommandRunner> m_runner;
    PictureStore m_store;
};

}  // namespace desktop
