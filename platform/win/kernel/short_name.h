// The 8.3 short name under which DOS sees a host name that it cannot name itself (code
// page 932 cannot hold it, or it holds a backslash): what the code page holds of the name's
// start and extension, and a checksum of the whole name, as Windows and Samba give such
// names aliases ("IMGENE~1", "A1B2C~3D"). Computed from the name's bytes alone, so the same
// name has the same short name on every run and every machine:
//
//     Imágenes          IM~APGR8
//     Café.bmp          CA~5VZGK.BMP
//     Київ.jpg          К~H7P16.JPG    (the code page's Cyrillic "К" is two bytes)
//     𠮷野家.bmp        野~DCTJE.BMP   (a kanji outside JIS X 0208 left out)
//     🌸.bmp            _~PNY9F.BMP    (nothing the code page holds: "_")
//
// The folder decides between names whose short names meet (dir_entries.h).
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// The short name of a host name in a round of the folder's search for a free one: round 0
// is the name's own; rounds 1, 2, ... draw further checksums for a name whose short name an
// earlier one took. The stem keeps at most two bytes, then "~" and five checksum letters,
// then "." and at most three bytes of the extension; ASCII letters are upper case.
std::string shortNameOf(std::string_view hostName, unsigned round = 0);
// Whether a DOS name has the form of a short name (ASCII letters in either case), so that
// a lookup only searches the short names of a folder for names that could be one.
bool hasShortNameForm(std::string_view name);

}  // namespace kernel
