// The program's resources under their ids, which the entry hands to the framework, as the
// resource compiler's output is bound to an executable.
#include "res/velmora_resources.h"

#include "res/resource.h"

const ResourceSet& VelmoraResources() {
    static const ResourceSet resources = {
        VelmoraStrings(),
        {{IDR_MAINFRAME, VelmoraMainMenu()}},
        {{IDR_MAINFRAME, VelmoraAccelerators()}},
        {
            {IDD_ABOUTBOX, &AboutBoxTemplate()},
            {IDD_EDIT_LIST, &EditListTemplate()},
            {IDD_NEXT_FORM, &NextFormTemplate()},
            {IDD_DISPLAY, &DisplayTemplate()},
        },
        {{IDR_MAINFRAME, VelmoraIcon()}},
        VelmoraVersion(),
    };
    return resources;
}
