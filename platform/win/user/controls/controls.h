// The standard control classes ("BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX") on Qt
// widgets: their registration, and the host hooks the rest of the layer and the tests use.
#pragma once

#include "platform/win/win_types.h"

#include <functional>

class QIcon;

namespace user {

// Registers the five classes with the window core; later calls do nothing.
void registerStandardControls();

// The most entries a list or combo box holds (32767, as its 16-bit count allows); a test
// lowers it to reach LB_ERRSPACE quickly. Zero or less restores 32767.
void setListBoxCapacityForTesting(int capacity);

// Where an SS_ICON static gets the icon its text names ("#2" is icon 2 of `instance`). The
// resource loader installs it; without one the static shows no picture.
using StaticIconLoader = std::function<QIcon(HINSTANCE instance, LPCSTR name)>;
void setStaticIconLoader(StaticIconLoader loader);

}  // namespace user
