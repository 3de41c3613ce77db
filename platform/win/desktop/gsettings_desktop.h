// The desktops that keep their wallpaper in GSettings (GNOME, Budgie, MATE, Cinnamon): the
// picture keys of the desktop's background schema and its picture-options. GNOME stretches
// a tile to the monitor, centres an odd size half a pixel off and leaves black around a
// centred picture; Cinnamon runs one grid of tiles across its monitors: there the desktop is
// composed as Windows shows it on each monitor, in the desktop's own colour, and handed over
// as one picture of the whole desktop's size, which they show pixel for pixel (GNOME spanned,
// Cinnamon as the one tile of its grid: it fits a spanned picture to each monitor). MATE's
// file manager, caja, places a picture right on one monitor but runs one grid of tiles across
// several: there it is handed the spanned desktop too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/command_runner.h"
#include "platform/win/desktop/compose.h"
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
    // With spanOver, the desktop gets the desktop composed for the monitors it names when
    // there are at least spanFrom of them, or (when they cannot be told, or are fewer) the
    // picture and its placement as without it.
    GSettingsDesktop(const BackgroundSchema& schema, std::unique_ptr<CommandRunner> runner, PictureStore store,
                     MonitorLayout spanOver = {}, std::size_t spanFrom = 1);
    bool setWallpaper(const gdi::Picture& picture, Placement placement) override;

private:
    bool set(const std::string& key, const std::string& value);
    std::uint32_t desktopColour();

    const BackgroundSchema& m_schema;
    std::unique_ptr<CommandRunner> m_runner;
    PictureStore m_store;
    MonitorLayout m_spanOver;
    std::size_t m_spanFrom;
};

}  // namespace desktop
