// ICON IDR_MAINFRAME: a desktop monitor showing a landscape, with the two arrows of a
// change below it; 32 × 32 pixels in the 16 colours of the standard palette.
#include "res/velmora_resources.h"

const IconResource& VelmoraIcon() {
    // One hex digit per pixel, an index into the palette; '.' is transparent.
    static const IconResource icon = {
        32,
        32,
        {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
         0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF},
        {
            "................................",
            ".000000000000000000000000000000.",
            ".077777777777777777777777777770.",
            ".078000000000000000000000000870.",
            ".0780EEEEEEEEEEEEEEEEEEEEEE0870.",
            ".0780EEEEEEEEEEEEEEEEEEBBBE0870.",
            ".0780EEEEFFFEEEEEEEEEEBBBBB0870.",
            ".0780EEEFFFFFFEEEEEEEEBBBBB0870.",
            ".0780EEEEEEEEEEEEEEEEEEBBBE0870.",
            ".0780EEEEEEEEEEEEEEEEEEEEEE0870.",
            ".0780EEEEEEEEEEE2EEEEEEEEEE0870.",
            ".0780EEEEEEEEEE222EEEEEEEEE0870.",
            ".0780EEEEE2EEE22222EEEEEEEE0870.",
            ".0780EEEE222E2222222EEEEEAE0870.",
            ".0780EEE22222222222222EEAAA0870.",
            ".0780EE2222222222222222AAAA0870.",
            ".0780AAAAAAAAAA22222AAAAAAA0870.",
            ".0780AAAAAAAAAAAAAAAAAAAAAA0870.",
            ".078000000000000000000000000870.",
            ".078888888888888888888888888870.",
            ".077777777777777777777777777770.",
            ".000000000000000000000000000000.",
            "...........077777777770.........",
            "..........07777777777770........",
            ".........0000000000000000.......",
            "................9...............",
            "......999999999999..............",
            "................9...............",
            "................................",
            "...............C................",
            "..............CCCCCCCCCCCC......",
            "...............C................",
        },
    };
    return icon;
}
