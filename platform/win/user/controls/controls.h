// The standard control classes ("BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX") on Qt
// widgets: their registration, and the capacity of list boxes that tests lower.
#pragma once

#include "platform/win/win_types.h"

namespace user {

// Registers the five classes with the window core; later calls do nothing.
void registerStandardControls();

// The most entries a list or combo box holds (32767, as its 16-bit count allows); a test
// lowers it to reach LB_ERRSPACE quickly. Zero or less restores 32767.
void setListBoxCapacityForTesting(int capacity);

}  // namespace user
