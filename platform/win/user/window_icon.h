// The icon of a top-level window, shown in its title bar and while it is minimised.
#pragma once

#include "platform/win/win_types.h"

class QIcon;

namespace user {

void setWindowIcon(HWND hwnd, const QIcon& icon);

}  // namespace user
