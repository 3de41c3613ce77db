// The monitors file of mutter (GNOME Shell's monitors.xml) and of muffin (Cinnamon's
// cinnamon-monitors.xml): the layout the user last chose, which the shell applies at its
// start to the monitors it names.
#pragma once

#include <string>
#include <vector>

#include "tests/integration/support/four_colours.h"

namespace test {

// A monitor as the file names it: its connector and what it says of itself.
struct SavedMonitor {
    std::string connector;
    std::string vendor, product, serial;
    Rect area;  // where it lies, and the size of its mode (at 60 Hz)
};

// The outputs of DesktopSession::startXServer(outputs) as the shells name them: the dummy
// driver's DUMMY0, DUMMY1, ..., which say nothing of themselves.
std::vector<SavedMonitor> dummyOutputs(const std::vector<Rect>& outputs);

// The file laying the monitors out at the scale, the first of them primary.
std::string monitorsFile(const std::vector<SavedMonitor>& monitors, int scale = 1);

}  // namespace test
