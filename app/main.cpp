// The process entry: hands the arguments to the framework, which runs the application object.
#include "platform/afx/winmain.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
