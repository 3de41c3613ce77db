/*
 * Turns rectangles into the XML layout a shell reads at its start: dummyOutputs() gives them
 * connector names by position, and monitorsFile() writes one logical monitor for each entry. The
 * texts go in unescaped, so they must hold no XML special characters.
 */
#include "tests/integration/support/monitors_file.h"

namespace test {

std::vector<SavedMonitor> dummyOutputs(const std::vector<Rect>& outputs) {
    std::vector<SavedMonitor> monitors;
    // The position makes the name, so the order must be that of the X server's outputs: the third
    // rectangle becomes DUMMY2.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        monitors.push_back({"DUMMY" + std::to_string(i), "unknown", "unknown", "unknown", outputs[i]});
    return monitors;
}

std::string monitorsFile(const std::vector<SavedMonitor>& monitors, int scale) {
    std::string layout;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const SavedMonitor& m = monitors[i];
        // The mode keeps its full pixel size at any scale: 1600 × 1200 at scale 2 is still written
        // as 1600 and 1200.
        layout += "<logicalmonitor><x>" + std::to_string(m.area.x) + "</x><y>" + std::to_string(m.area.y) +
                  "</y><scale>" + std::to_string(scale) + "</scale>" + (i == 0 ? "<primary>yes</primary>" : "") +
                  "<monitor><monitorspec><connector>" + m.connector + "</connector><vendor>" + m.vendor +
                  "</vendor><product>" + m.product + "</product><serial>" + m.serial +
                  "</serial></monitorspec><mode><width>" + std::to_string(m.area.width) + "</width><height>" +
                  std::to_string(m.area.height) + "</height><rate>60.000</rate></mode></monitor></logicalmonitor>\n";
    }
    return "<monitors version=\"2\"><configuration>\n" + layout + "</configuration></monitors>\n";
}

}  // namespace test
