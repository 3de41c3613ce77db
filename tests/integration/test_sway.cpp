// sway, headless with software rendering: swaybg draws the background that Velmora's
// wallpaper call sets through sway's IPC, grim takes the screenshots, and Velmora itself runs
// as a native Wayland client. sway refuses to run as root: then it and its clients run as an
// unprivileged user, in a session folder handed to that user.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/integration/support/desktop_requirements.h"
#include "tests/integration/support/desktop_session.h"
#include "tests/integration/support/desktop_user.h"
#include "tests/integration/support/wait.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using desktop::Placement;
using namespace std::chrono_literals;

// The words of a file of NUL-separated words, as /proc/PID/cmdline is.
std::vector<std::string> words(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> found;
    for (std::string word; std::getline(in, word, '\0');) found.push_back(word);
    return found;
}

// The command lines of the running programs of that name whose environment has the variable
// so set: sway starts swaybg apart from itself, in a session of its own, with its own
// environment.
std::vector<std::vector<std::string>> commandsWith(const std::string& program, const std::string& variable) {
    std::vector<std::vector<std::string>> commands;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream name(entry.path() / "comm");
        std::string comm;
        if (!std::getline(name, comm) || comm != program) continue;
        const auto environment = words(entry.path() / "environ");
        std::vector<std::string> command = words(entry.path() / "cmdline");
        // A program that has ended but is not yet reaped has no command line.
        if (!command.empty() && std::find(environment.begin(), environment.end(), variable) != environment.end())
            commands.push_back(std::move(command));
    }
    return commands;
}

// What swaybg is told for one output: "-o OUTPUT" and then its options.
struct Background {
    std::string image, mode, colour;
};

std::map<std::string, Background> outputSettings(const std::vector<std::string>& command) {
    std::map<std::string, Background> settings;
    Background* current = nullptr;
    for (std::size_t i = 1; i + 1 < command.size(); i += 2) {
        const std::string& option = command[i];
        const std::string& value = command[i + 1];
        if (option == "-o") current = &settings[value];
        else if (current && option == "-i") current->image = value;
        else if (current && option == "-m") current->mode = value;
        else if (current && option == "-c") current->colour = value;
    }
    return settings;
}

std::string describe(const std::vector<std::vector<std::string>>& commands) {
    std::string text = commands.empty() ? "none runs" : "";
    for (const auto& command : commands) {
        text += "\n ";
        for (const auto& word : command) text += " " + word;
    }
    return text;
}

// A window of sway's tree: where it is and whether it shows.
struct SwayWindow {
    std::string workspace;
    bool visible = false;
};

void findWindows(const QJsonObject& node, long long pid, std::string workspace, std::vector<SwayWindow>& found) {
    if (node.value("type").toString() == "workspace") workspace = node.value("name").toString().toStdString();
    if (node.value("pid").toInteger() == pid) found.push_back({workspace, node.value("visible").toBool()});
    for (const char* children : {"nodes", "floating_nodes"})
        for (const auto& child : node.value(children).toArray()) findWindows(child.toObject(), pid, workspace, found);
}

class Sway : public ::testing::Test {
protected:
    void SetUp() override {
        INTEGRATION_REQUIRE("sway", "swaymsg", "swaybg", "grim", "setpriv");
        Environment& environment = session.environment();
        environment["XDG_CURRENT_DESKTOP"] = "sway";
        environment["WLR_BACKENDS"] = "headless";
        environment["WLR_RENDERER"] = "pixman";
        environment["WLR_LIBINPUT_NO_DEVICES"] = "1";
        runtime = environment["XDG_RUNTIME_DIR"];
        // One output of the session's size and nothing of sway's own on it (no bar, no
        // X server); the background starts black, so the wallpaper's arrival shows.
        session.writeFile("sway.conf", "xwayland disable\noutput * resolution " + std::to_string(session.width()) +
                                           "x" + std::to_string(session.height()) + " bg #000000 solid_color\n");
        ASSERT_TRUE(handOverToDesktopUser(fs::path(session.home()).parent_path().string()));
        sway = &session.start(asDesktopUser({"sway", "--config", session.home() + "/sway.conf"}));
        std::string socket, display;
        ASSERT_TRUE(waitUntil([&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(runtime, error)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("sway-ipc.") && name.ends_with(".sock")) socket = entry.path().string();
                if (name.starts_with("wayland-") && !name.ends_with(".lock")) display = name;
            }
            return (!socket.empty() && !display.empty()) || !sway->running();
        }, 20s) && sway->running()) << "sway did not start";
        environment["SWAYSOCK"] = socket;
        environment["WAYLAND_DISPLAY"] = display;
        session.takeScreenshotsWith([this] { return screenshot(); });
        // sway's own word for the output it made.
        std::string outputs;
        ASSERT_TRUE(waitUntil([&] {
            outputs = session.run({"swaymsg", "-r", "-t", "get_outputs"}).output;
            const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(outputs)).array();
            return list.size() == 1 && list[0].toObject().value("active").toBool() &&
                   list[0].toObject().value("rect").toObject().value("width").toInt() == session.width();
        })) << outputs;
    }

    // The screen as grim takes it (as the desktop's user: grim is a client like any other).
    gdi::Picture screenshot() {
        const std::string shot = runtime + "/screen.png";
        fs::remove(shot);
        if (!session.run(asDesktopUser({"grim", shot})).succeeded()) return {};
        return loadScreenshot(shot);
    }

    // What sway recorded: it hands each output's background to swaybg on its command line.
    std::vector<std::vector<std::string>> backgrounds() { return commandsWith("swaybg", "XDG_RUNTIME_DIR=" + runtime); }

    QJsonObject tree() {
        return QJsonDocument::fromJson(QByteArray::fromStdString(session.run({"swaymsg", "-r", "-t", "get_tree"}).output))
            .object();
    }
    std::vector<SwayWindow> windowsOf(pid_t pid) {
        std::vector<SwayWindow> found;
        findWindows(tree(), pid, "", found);
        return found;
    }

    // An odd size: swaybg centres a picture at half pixels where the output is an odd number
    // of pixels wider or higher than it.
    DesktopSession session{"sway", 639, 479};
    Process* sway = nullptr;
    std::string runtime;
};

TEST_F(Sway, SwaybgShowsTheWallpaperCentredThenTiled) {
    for (Placement placement : {Placement::Centred, Placement::Tiled}) {
        ASSERT_TRUE(session.setWallpaper(placement)) << placementName(placement);
        EXPECT_EQ(session.waitForPlacement(placement), "") << placementName(placement);
        session.keepScreenshot(placement);
        std::vector<std::vector<std::string>> shown;
        // What swaybg shows on the output: the settings given for it by name, else those for
        // every output ("*"). Centred, the output gets the desktop composed at its size (which
        // swaybg centres without a shift of half a pixel, at this odd size); tiled, the bitmap
        // itself. The colour is the one set last.
        const bool centred = placement == Placement::Centred;
        const QSize size = centred ? QSize(session.width(), session.height()) : QSize(64, 48);
        EXPECT_TRUE(waitUntil([&] {
            shown = backgrounds();
            if (shown.size() != 1) return false;
            const auto settings = outputSettings(shown[0]);
            const auto own = settings.find("HEADLESS-1");
            const auto it = own != settings.end() ? own : settings.find("*");
            if (it == settings.end()) return false;
            const Background& background = it->second;
            return background.image.starts_with(session.home() + "/.cache/velmora/") &&
                   QImage(QString::fromStdString(background.image)).size() == size &&
                   background.mode == (centred ? "center" : "tile") && background.colour == "#C0C0C0";
        })) << placementName(placement) << ": " << describe(shown);
    }
}

// Two outputs of different sizes, the second lower than the first: each shows the wallpaper
// as a Windows screen of its size, the odd bitmap as the even one.
TEST_F(Sway, EveryOutputShowsTheWallpaperAsAWindowsScreenOfItsSize) {
    ASSERT_TRUE(session.run({"swaymsg", "create_output"}).succeeded());
    ASSERT_TRUE(session.run({"swaymsg", "output HEADLESS-1 mode 640x400 position 0 0, output HEADLESS-2 mode 512x384 position 640 20"})
                    .succeeded());
    std::string outputs;
    ASSERT_TRUE(waitUntil([&] {
        outputs = session.run({"swaymsg", "-r", "-t", "get_outputs"}).output;
        const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(outputs)).array();
        return list.size() == 2 && list[1].toObject().value("rect").toObject().value("y").toInt() == 20;
    })) << outputs;
    session.setMonitors({{0, 0, 640, 400}, {640, 20, 512, 384}});
    session.expectColour(0xC0C0C0);
    session.expectEveryPlacement();
}

// At display scale 2 a bitmap pixel is still one device pixel, as on Windows.
TEST_F(Sway, AtScale2TheWallpaperKeepsItsPixelSize) {
    ASSERT_TRUE(session.run({"swaymsg", "output HEADLESS-1 mode 1280x800 scale 2"}).succeeded());
    std::string outputs;
    ASSERT_TRUE(waitUntil([&] {
        outputs = session.run({"swaymsg", "-r", "-t", "get_outputs"}).output;
        const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(outputs)).array();
        return list.size() == 1 && list[0].toObject().value("scale").toDouble() == 2.0 &&
               list[0].toObject().value("rect").toObject().value("width").toInt() == 640;
    })) << outputs;
    session.setMonitors({{0, 0, 1280, 800}});
    session.expectColour(0xC0C0C0);
    session.expectEveryPlacement();
}

// sway has no minimised state: Velmora, which starts as an icon, puts its window into the
// scratchpad, and "scratchpad show" brings it back onto the workspace.
TEST_F(Sway, VelmoraStartsAsAnIconInTheScratchpad) {
    // The desktop's user may not reach the build folder: it runs a copy in the session's.
    const std::string velmora = runtime + "/velmora";
    fs::copy_file(VELMORA_PROGRAM, velmora);
    ASSERT_TRUE(handOverToDesktopUser(velmora));
    session.environment()["QT_QPA_PLATFORM"] = "wayland";
    Process& app = session.start(asDesktopUser({velmora}));

    std::vector<SwayWindow> windows;
    ASSERT_TRUE(waitUntil([&] {
        windows = windowsOf(app.pid());
        return windows.size() == 1 && windows[0].workspace == "__i3_scratch";
    })) << (windows.empty() ? "no window of Velmora" : "Velmora's window is on workspace " + windows[0].workspace);
    EXPECT_FALSE(windows[0].visible);
    // Nothing stands over the wallpaper: the visible workspace holds no window at all.
    const QJsonObject workspace = [&] {
        const auto ws = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                    session.run({"swaymsg", "-r", "-t", "get_workspaces"}).output))
                            .array();
        return ws.isEmpty() ? QJsonObject() : ws[0].toObject();
    }();
    EXPECT_EQ(workspace.value("name").toString(), "1");
    EXPECT_TRUE(workspace.value("focus").toArray().isEmpty()) << "a window is on the visible workspace";

    ASSERT_TRUE(session.run({"swaymsg", "scratchpad show"}).succeeded());
    EXPECT_TRUE(waitUntil([&] {
        windows = windowsOf(app.pid());
        return windows.size() == 1 && windows[0].workspace == "1" && windows[0].visible;
    })) << "scratchpad show did not bring Velmora's window back";
}

}  // namespace
}  // namespace test
