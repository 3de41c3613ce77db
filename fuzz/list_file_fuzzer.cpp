// The list file loader: any bytes either load or fail with the archive's error, and a list
// that loaded saves to a file that loads back as the same list.
#include "core/wallpaper_list.h"
#include "fuzz/fuzz_host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// What a list file holds, to compare two loads.
struct Contents {
    std::vector<std::string> paths;
    std::string dir;
    signed char drive;
    std::int16_t index;

    bool operator==(const Contents&) const = default;
};

// Every byte of a string, zero bytes included.
std::string bytesOf(const CString& text) { return std::string(static_cast<LPCSTR>(text), text.GetLength()); }

Contents contentsOf(const CWallpaperList& list) {
    Contents out{{}, bytesOf(list.m_strDir), list.m_chDrive, list.m_nIndex};
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.paths.push_back(bytesOf(list.GetNext(pos)));
    return out;
}

// Runs Serialize over the file in the given direction; false when the framework's
// exception ended it (what a load of a damaged file does).
bool serialize(CWallpaperList& list, LPCSTR path, UINT fileMode, UINT archiveMode) {
    CFile file;
    if (!file.Open(path, fileMode)) return false;
    try {
        CArchive ar(&file, archiveMode);
        list.Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

bool load(CWallpaperList& list, LPCSTR path) {
    return serialize(list, path, CFile::modeRead | CFile::shareDenyWrite, CArchive::load);
}

bool save(CWallpaperList& list, LPCSTR path) {
    return serialize(list, path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, CArchive::store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput("home/FUZZ.VM", data, size);
    CWallpaperList loaded;
    if (!load(loaded, "C:\\FUZZ.VM")) return 0;
    fuzz::require(save(loaded, "C:\\SAVED.VM"), "a loaded list can be saved");
    CWallpaperList again;
    fuzz::require(load(again, "C:\\SAVED.VM"), "a saved list loads");
    fuzz::require(contentsOf(again) == contentsOf(loaded), "a saved list loads as the same list");
    return 0;
}
