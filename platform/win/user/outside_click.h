// A click on a button asked for from outside the program (`velmora --next`): the
// notification a click makes, posted to the button's parent so that it runs from the message
// loop as a click does.
#pragma once

#include "platform/win/win_types.h"

namespace user {

// Posts the button's BN_CLICKED to its parent, unless the one an earlier request posted still
// waits in the queue: a burst of requests makes one click, and the queue never fills.
void postOutsideClick(HWND button);

}  // namespace user
