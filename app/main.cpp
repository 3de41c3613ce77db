// The process entry: the one application object, and the arguments, the resources and what
// the command line offers beside a list file handed to the framework, which runs it.
#include "app/velmora_app.h"
#include "platform/afx/winmain.h"
#include "res/resource.h"
#include "res/velmora_resources.h"

namespace {

constexpr char kUsage[] =
    "Usage: velmora [LISTFILE]\n"
    "       velmora --next | --help | --version\n"
    "\n"
    "Changes the desktop wallpaper to the next bitmap of a wallpaper list (.vm), every so\n"
    "many seconds or when NEXT is pressed. With LISTFILE it starts with that list, else with\n"
    "the one LastFile names in VELMORA.INI, else with a new, empty list.\n"
    "\n"
    "  --next     makes the running Velmora change the wallpaper at once, as its NEXT does\n"
    "  --help     prints this text\n"
    "  --version  prints the name and version\n"
    "\n"
    "Each option works only alone: any other command line is the name of a list file.\n"
    "Without a display Velmora runs only with VELMORA_DESKTOP=picture-file, drawing the\n"
    "desktop into ~/.cache/velmora/desktop.png.\n";

}  // namespace

// Constructed without a name, so the framework takes the application name from the string
// table.
CVelmoraApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv, VelmoraResources(), AfxCommandOptions{kUsage, IDC_NEXT});
}
