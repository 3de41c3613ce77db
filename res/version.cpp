// VERSIONINFO: version 1.0.0.1 of a 16-bit Windows application, with its U.S. English strings.
#include "res/velmora_resources.h"

const VersionResource& VelmoraVersion() {
    static const VersionResource version = {
        {1, 0, 0, 1},  // file version
        {1, 0, 0, 1},  // product version
        0x3F,          // file flags mask
        0,             // file flags
        0x00010001,    // VOS_DOS_WINDOWS16
        1,             // VFT_APP
        0,             // subtype
        {0, 0},        // no date
        "040904E4",
        {
            {"CompanyName", ""},
            {"FileDescription", "VELMORA MFC Application"},
            {"FileVersion", "1.0.001"},
            {"InternalName", "VELMORA"},
            {"LegalCopyright", ""},
            {"LegalTrademarks", ""},
            {"OriginalFilename", "VELMORA.EXE"},
            {"ProductName", "VELMORA"},
            {"ProductVersion", "1.0.001"},
        },
        {0x0409, 0x04E4},  // U.S. English, code page 1252
    };
    return version;
}
