// The program's one document: the wallpaper list, the display settings and the countdown,
// with the one-second step and the immediate change of the wallpaper.
#pragma once

#include "core/display_settings.h"
#include "core/wallpaper_list.h"
#include "platform/afx/afxwin.h"

#include <cstdint>

class CVelmoraDoc : public CDocument, public DisplaySettings {
    DECLARE_DYNCREATE(CVelmoraDoc)

public:
    CVelmoraDoc();
    ~CVelmoraDoc() override;

    // The list file is the wallpaper list's.
    void Serialize(CArchive& ar) override;
    // Empties the paths and restarts the countdown; the browse place, index and settings stay.
    BOOL OnNewDocument() override;

    // The countdown starts again from the period.
    void ResetCountdown();
    // One timer tick: draws a number, and with automatic change on counts down and
    // changes the wallpaper once the countdown has run out.
    void OnTick();
    // Changes the wallpaper now: draws a number, restarts the countdown, writes the
    // placement to WIN.INI and applies the next (or a random) path.
    void ChangeNow();

    CWallpaperList m_wallpapers;
    // Ticks left before the next automatic change; the period until the first reset.
    std::int16_t m_nCountdown;

protected:
    DECLARE_MESSAGE_MAP()
};
