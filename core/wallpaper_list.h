// The wallpaper list: bitmap paths in rotation order, the list editor's browse place, and
// the index of the next wallpaper, which ApplyNext sets on the desktop.
#pragma once

#include "platform/afx/afxwin.h"

#include <cstdint>

class CWallpaperList : public CStringList {
public:
    // An empty list whose browse place is the current drive and directory.
    CWallpaperList();
    ~CWallpaperList() override;

    // Takes the source's paths in order, then its browse directory, drive and index.
    CWallpaperList& operator=(const CWallpaperList& source);

    // Sets the path at the index as the desktop wallpaper and moves the index on; an index
    // outside the list starts again at 0; an empty list changes nothing.
    void ApplyNext();

    // The list file: count, paths, browse directory, browse drive and index.
    void Serialize(CArchive& ar) override;

    CString m_strDir;       // browse directory without the drive, as \WALLPAPER (\ at a root)
    signed char m_chDrive;  // browse drive letter: upper case from the current directory, lower case once picked
    std::int16_t m_nIndex;  // index of the next wallpaper; may lie past the end
};
