// Velmora's modal windows under real window managers, driven with the keys and the
// activations a user's window system sends: a window that a modal dialog or box disables,
// once activated, hands the activation and the keys on to the window on top of it; and a
// dialog's title bar offers no maximise, and no minimise where the window manager lets a
// window go without.
#include <gtest/gtest.h>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/wait.h"

#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

struct WindowManager {
    const char* name;  // the case, and the program
    std::vector<std::string> argv;
    bool needsBus;  // it keeps its settings in a service on the session bus
    // Whether it takes minimising away from a window whose hints leave it out: openbox
    // offers it to every window, whatever its Motif hints and its kind.
    bool honoursNoMinimise;
};

void PrintTo(const WindowManager& wm, std::ostream* out) { *out << wm.name; }

class ModalManners : public ::testing::TestWithParam<WindowManager> {
protected:
    // The windows whose title is exactly `title`, oldest first: shown ones, or any (an icon's too).
    std::vector<std::string> windowsTitled(DesktopSession& session, const std::string& title, bool shown = true) {
        std::vector<std::string> argv{"xdotool", "search", "--name", "^" + title + "$"};
        if (shown) argv.insert(argv.begin() + 2, "--onlyvisible");
        RunResult found = session.run(argv);
        std::vector<std::string> ids;
        std::istringstream lines(found.output);
        for (std::string id; std::getline(lines, id);) {
            if (!id.empty()) ids.push_back(id);
        }
        return ids;
    }
    // The window the window manager records as active.
    std::string activeWindow(DesktopSession& session) {
        std::string id = session.run({"xdotool", "getactivewindow"}).output;
        return id.substr(0, id.find('\n'));
    }
    // A key pressed where the window system sends keys.
    void press(DesktopSession& session, const std::string& key) {
        ASSERT_TRUE(session.run({"xdotool", "key", key}).succeeded()) << key;
    }
    // Activates `id` as a taskbar or Alt+Tab does until `expected` is the active window,
    // asking again each second: a window manager may not have taken a window in yet.
    bool activationGoesTo(DesktopSession& session, const std::string& id, const std::string& expected) {
        return waitUntil([&] {
            session.run({"xdotool", "windowactivate", id});
            return waitUntil([&] { return activeWindow(session) == expected; }, std::chrono::seconds(1));
        });
    }
};

TEST_P(ModalManners, ADisabledWindowHandsTheActivationAndTheKeysToTheWindowOnTop) {
    const WindowManager& wm = GetParam();
    INTEGRATION_REQUIRE("Xvfb", "dbus-daemon", "xdotool", "xprop", wm.name);
    DesktopSession session(std::string("modal-") + wm.name, 1024, 768);
    ASSERT_TRUE(session.startXServer());
    if (wm.needsBus) {
        ASSERT_TRUE(session.startBus());
    }
    session.start(wm.argv);
    ASSERT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    session.start({VELMORA_PROGRAM});

    const std::string mainTitle = "Velmora - wplist";
    // It starts as an icon, and is restored as a taskbar restores it.
    ASSERT_TRUE(waitUntil([&] { return windowsTitled(session, mainTitle, false).size() == 1; })) << "the main window";
    const std::string main = windowsTitled(session, mainTitle, false).front();
    ASSERT_TRUE(activationGoesTo(session, main, main));

    const std::string open = "開く";
    press(session, "ctrl+o");
    ASSERT_TRUE(waitUntil([&] { return windowsTitled(session, open).size() == 1; })) << "the Open dialog";
    const std::string dialog = windowsTitled(session, open).front();
    ASSERT_TRUE(waitUntil([&] { return activeWindow(session) == dialog; }));
    std::string actions = session.run({"xprop", "-id", dialog, "_NET_WM_ALLOWED_ACTIONS"}).output;
    if (wm.honoursNoMinimise) {
        EXPECT_EQ(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << actions;
    }
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;

    // A file that is not there: the dialog's warning, titled as the dialog is.
    ASSERT_TRUE(session.run({"xdotool", "type", "NOPE.VM"}).succeeded());
    press(session, "Return");
    ASSERT_TRUE(waitUntil([&] { return windowsTitled(session, open).size() == 2; })) << "the warning";
    std::string box;
    for (const std::string& id : windowsTitled(session, open)) {
        if (id != dialog) box = id;
    }
    ASSERT_TRUE(waitUntil([&] { return activeWindow(session) == box; }));

    for (const std::string& under : {main, dialog}) {
        EXPECT_TRUE(activationGoesTo(session, under, box)) << "the box takes over from " << under;
    }
    press(session, "Return");
    ASSERT_TRUE(waitUntil([&] { return windowsTitled(session, open).size() == 1; })) << "Return answered the box";
    EXPECT_TRUE(waitUntil([&] { return activeWindow(session) == dialog; })) << "the dialog has the keys again";

    EXPECT_TRUE(activationGoesTo(session, main, dialog)) << "the dialog takes over";
    press(session, "Escape");
    EXPECT_TRUE(waitUntil([&] { return windowsTitled(session, open).empty(); })) << "Escape reached the dialog";
    EXPECT_TRUE(waitUntil([&] { return activeWindow(session) == main; }));
}

INSTANTIATE_TEST_SUITE_P(UnderWindowManager, ModalManners,
                         ::testing::Values(WindowManager{"openbox", {"openbox"}, false, false},
                                           WindowManager{"xfwm4", {"xfwm4", "--compositor=off"}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
