// ICON IDR_MAINFRAME: a monitor whose screen shows a landscape wallpaper, with a badge of two
// arrows turning round at its foot, the sign of a change; 32 × 32 pixels in the 16 colours
// of the standard palette. tools/make_icon.py makes the desktop's icon files from it.
#include "res/velmora_resources.h"

const IconResource& VelmoraIcon() {
    // One hex digit per pixel, an index into the palette; '.' is transparent.
    static const IconResource icon = {
        32,
        32,
        {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
         0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF},
        {
            "000000000000000000000000000000..",
            "0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0..",
            "0F7777777777777777777777777780..",
            "0F7000000000000000000000000780..",
            "0F70EEEEEEEEEEEEEEEEEEEEEE0780..",
            "0F70EEEEEEEEEEEEEEEEEBBEEE0780..",
            "0F70EEEFFFFEEEEEEEEEBBBBEE0780..",
            "0F70EEFFFFFFFEEEEEEEBBBBEE0780..",
            "0F70EEEEEEEEEEEEEEEEEBBEEE0780..",
            "0F70EEEEEEEEFEEEEEEEEEEEEE0780..",
            "0F70EEEEEEEFFFEEEEEEEEEEEE0780..",
            "0F70EEEEEE22222EEEEEEEEEEE0780..",
            "0F70EE2EE2222222EEEEEEEEEE0780..",
            "0F70E222222222222EEEEEEEEE0780..",
            "0F7022222222222222EEEEEEEE0780..",
            "0F70AAAAAAAAAAAAAAAAAAAAAA0780..",
            "0F70AAAAAAAAAAAAAAAAAAAAAA0780..",
            "0F7022222222222222222200000780..",
            "0F70000000000000000000FFFFF000..",
            "0F777777777777777770FFFFFFFFF0..",
            "0F77777777777777770FFF99999FFF0.",
            "0F88888888888888880FF9999999FF0.",
            "000000000000888880FF999FFF9FFFF0",
            "...........0888880FFCCFFF9999990",
            "...........0000000FCCCCFFF9999F0",
            ".......0FFFFFFFFF0CCCCCCFFF99FF0",
            ".......07777777770FFFFCFFFCCCFF0",
            ".......000000000000FFCCCCCCCFF0.",
            "..................0FFFCCCCCFFF0.",
            "...................0FFFFFFFFF0..",
            "....................00FFFFF00...",
            "......................00000.....",
        },
    };
    return icon;
}
