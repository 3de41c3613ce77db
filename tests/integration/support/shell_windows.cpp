/*
 * Questions and drives the windows of mutter's kind of shell with JavaScript sent through Eval,
 * and checks how Velmora's window starts and comes back. shellEval() strips a reply down to its
 * JSON text, and mutterWindows() builds its three functions on that. The check itself uses only a
 * ShellWindows and the session's screenshots, so it also runs on KWin, and it holds the shell's
 * account of the window against the pixels on the screen.
 */
#include "tests/integration/support/shell_windows.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>

#include "tests/integration/support/wait.h"

namespace test {
namespace {

using namespace std::chrono_literals;

// Both find and pick compare the whole title, so this must equal the main window's title exactly.
const std::string kMainWindow = "Velmora - wplist";

std::string describe(const std::optional<ShellWindow>& window) {
    if (!window) return "the shell has no window titled " + kMainWindow;
    const Rect& f = window->frame;
    return std::string(window->minimized ? "minimised" : "not minimised") + ", " +
           (window->drawn ? "drawn" : "not drawn") + ", at " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
           std::to_string(f.width) + "x" + std::to_string(f.height);
}

// The part of the rectangle on the screen.
Rect onScreen(const Rect& r, const gdi::Picture& screen) {
    // A rectangle at x = -20, 100 wide, becomes x = 0, 80 wide. One wholly outside gets a size of
    // 0 rather than a negative one, which the caller tests for.
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    const int right = std::min(r.x + r.width, screen.width), bottom = std::min(r.y + r.height, screen.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

std::uint32_t colourAt(const gdi::Picture& screen, int x, int y) {
    // The mask drops the top byte, leaving 0xRRGGBB to compare. Nothing is checked here: callers
    // must keep x and y inside the picture.
    return screen.pixels[std::size_t(y) * screen.width + x] & 0xFFFFFF;
}

// Empty when every pixel of the part is that colour; else the first that is not.
std::string otherColourIn(const gdi::Picture& screen, const Rect& part, std::uint32_t colour) {
    // An empty part passes, having no pixel to differ, so the caller must rule it out first.
    for (int y = part.y; y < part.y + part.height; ++y)
        for (int x = part.x; x < part.x + part.width; ++x)
            if (colourAt(screen, x, y) != colour)
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is not the desktop's colour";
    return {};
}

}  // namespace

std::string scriptString(const std::string& text) {
    // The text is wrapped in an array, and the two brackets are cut off again: say "hi" becomes
    // ["say \"hi\""], then "say \"hi\"". The escaping keeps a quote in a title from ending the
    // script's string early.
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

ShellEval shellEval(DesktopSession& session, const std::string& service) {
    // org.gnome.Shell gives the object path /org/gnome/Shell.
    std::string path = "/" + service;
    std::replace(path.begin(), path.end(), '.', '/');
    return [&session, service, path](const std::string& script) -> std::string {
        const RunResult reply = session.run(
            {"gdbus", "call", "--session", "--dest", service, "--object-path", path, "--method", service + ".Eval", script},
            5s);
        // gdbus prints the reply as a tuple: (true, '{"x":1}') is cut to {"x":1}, and a refusal,
        // which starts with (false, gives "". A value with an apostrophe is printed in double
        // quotes, so it gives "" too.
        const std::string prefix = "(true, '";
        if (!reply.succeeded() || !reply.output.starts_with(prefix)) return "";
        std::string value = reply.output.substr(prefix.size());
        return value.substr(0, value.rfind("')"));
    };
}

ShellWindows mutterWindows(const ShellEval& eval) {
    ShellWindows windows;
    windows.answers = [eval] { return eval("true") == "true"; };
    windows.find = [eval](const std::string& title) -> std::optional<ShellWindow> {
        // Wrapped in a function called at once, so that the script can return early and its names
        // stay out of the shell's global scope.
        const std::string answer = eval(
            "(() => { const actor = global.get_window_actors().find(a => a.meta_window.get_title() === " +
            scriptString(title) +
            "); if (!actor) return null; const frame = actor.meta_window.get_frame_rect(); "
            "return {minimized: actor.meta_window.minimized, drawn: actor.is_mapped(), "
            "x: frame.x, y: frame.y, width: frame.width, height: frame.height}; })()");
        const QJsonObject found = QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object();
        // A missing window (null) and a refused call ("") both end here.
        if (found.isEmpty()) return std::nullopt;
        return ShellWindow{found.value("minimized").toBool(), found.value("drawn").toBool(),
                           {found.value("x").toInt(), found.value("y").toInt(), found.value("width").toInt(),
                            found.value("height").toInt()}};
    };
    windows.pick = [eval](const std::string& title) {
        // The null workspace asks for the windows of all workspaces.
        return eval("(() => { const window = global.display.get_tab_list(imports.gi.Meta.TabList.NORMAL, null)"
                    ".find(w => w.get_title() === " + scriptString(title) +
                    "); if (!window) return false; Main.activateWindow(window); return true; })()") == "true";
    };
    return windows;
}

void expectVelmoraStartsAsAnIconAndComesBack(DesktopSession& session, const ShellWindows& shell,
                                             std::uint32_t desktopColour) {
    // A failed ASSERT leaves this function only; the caller's code after it still runs.
    ASSERT_TRUE(waitUntil(shell.answers, 30s)) << "the shell does not answer";
    session.start({VELMORA_PROGRAM});
    std::optional<ShellWindow> window;
    // Each call stores what it found in window, so the frames read below and the failure messages
    // show the latest state.
    const auto windowIs = [&](bool minimized, bool drawn) {
        window = shell.find(kMainWindow);
        return window && window->minimized == minimized && window->drawn == drawn;
    };
    // The width is awaited as well, because the frame tells which part of the screen to examine
    // next.
    ASSERT_TRUE(waitUntil([&] { return windowIs(true, false) && window->frame.width > 0; }, 30s)) << describe(window);
    // Where it lies, the desktop shows: nothing of the window is drawn over it.
    const Rect placed = window->frame;
    // Holds the reason the last try failed, and is empty once the desktop's colour fills the whole
    // part.
    std::string covered;
    EXPECT_TRUE(waitUntil([&] {
        const gdi::Picture screen = session.screenshot();
        const Rect part = onScreen(placed, screen);
        // The missing screenshot is tested first, since an empty picture also clips the part to
        // nothing and would be reported as a window off the screen.
        covered = screen.width == 0 ? "no screenshot"
                  : part.width * part.height == 0 ? "the window lies off the screen"
                                                  : otherColourIn(screen, part, desktopColour);
        return covered.empty();
    }, 10s)) << covered << " where the icon's window lies, " << describe(window);
    // Still so once the screen was taken: not a moment on the way to being drawn.
    ASSERT_TRUE(windowIs(true, false)) << describe(window);

    ASSERT_TRUE(shell.pick(kMainWindow))
        << "the window switcher does not list Velmora's window";
    // The shell may need a moment to bring the window back, and the frame is read afresh
    // afterwards, as it may differ from the icon's.
    ASSERT_TRUE(waitUntil([&] { return windowIs(false, true); })) << describe(window);
    // The window's own pixels where it lies now.
    const Rect frame = window->frame;
    // One pixel stands for the window: a frame at 100,50 of 640 × 480 is looked at in (420, 290).
    const int x = frame.x + frame.width / 2, y = frame.y + frame.height / 2;
    EXPECT_TRUE(waitUntil([&] {
        const gdi::Picture screen = session.screenshot();
        // The bounds come first, so an empty screenshot or a middle off the screen means another
        // try, not a read outside the pixels.
        return Rect{0, 0, screen.width, screen.height}.contains(x, y) && colourAt(screen, x, y) != desktopColour;
    })) << "the desktop's colour is still at the middle of the window come back, " << describe(window);
}

}  // namespace test
