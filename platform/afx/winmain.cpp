#include "platform/afx/winmain.h"

#include <cstdio>

int AfxWinMain(int, char**) {
    std::puts("Velmora");
    return 0;
}
