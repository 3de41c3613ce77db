/*
 * Holds the process's one desktop in a function-local static, creating it on request whenever the
 * slot is empty.
 */
#include "platform/win/desktop/desktop.h"

namespace desktop {
namespace {

std::unique_ptr<Desktop>& installed() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

}  // namespace

Desktop& currentDesktop() {
    auto& desktop = installed();
    if (!desktop) desktop = makeSessionDesktop();
    return *desktop;
}

void setDesktopForTesting(std::unique_ptr<Desktop> desktop) { installed() = std::move(desktop); }

}  // namespace desktop
