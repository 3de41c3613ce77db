// The main of every test program: tests run on Qt's offscreen platform, never on a real display,
// see no desktop session, so that nothing the program does reaches the user's desktop, and
// reach no session bus but the private ones they start.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* session : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"}) unsetenv(session);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
