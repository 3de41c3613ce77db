// VERSIONINFO: version 1.0.0.1 of a 16-bit Windows application, with its U.S. English strings.
#include "res/velmora_resources.h"

const VersionResource& VelmoraVersion() {
    static const VersionResource version = {
        {1, 0, 0, 1},           // FILEVERSION
        {1, 0, 0, 1},           // PRODUCTVERSION
        VS_FFI_FILEFLAGSMASK,   // FILEFLAGSMASK
        0,                      // FILEFLAGS
        VOS_DOS_WINDOWS16,      // FILEOS
        VFT_APP,                // FILETYPE
        VFT2_UNKNOWN,           // FILESUBTYPE
        0,                      // no date
        0,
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
        0x0409,  // U.S. English
        0x04E4,  // code page 1252
    };
    return version;
}
