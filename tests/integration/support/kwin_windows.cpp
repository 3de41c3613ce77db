/*
 * Questions KWin by loading small JavaScript files into it over D-Bus and reading the answers from
 * its log, as the call that runs a script hands back no value. kwinScript() does one whole round:
 * write, load, run, wait for the marked line, unload. kwinWindows() builds its three functions on
 * that, each with a script of its own. KWin must have been started with the variable
 * letKwinPrint() sets, and the program name must be the one whose log it writes, or the answers
 * stay empty.
 */
#include "tests/integration/support/kwin_windows.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <fstream>
#include <iterator>

#include "tests/integration/support/wait.h"

namespace test {
namespace {

using namespace std::chrono_literals;

// The script's value for the window of that title (as `window`, undefined when KWin has none).
std::string forWindow(const std::string& title, const std::string& value) {
    // The caption must match in full, and the first match wins when titles repeat. With no match,
    // [0] gives undefined, so the value has to test window before reading from it.
    return "var window = workspace.clientList().filter(function (c) { return c.caption === " + scriptString(title) +
           "; })[0];\nanswer(" + value + ");\n";
}

}  // namespace

void letKwinPrint(Environment& environment) {
    // Qt writes a program's messages to the journal when its output is no terminal.
    environment["QT_FORCE_STDERR_LOGGING"] = "1";
}

std::string kwinScript(DesktopSession& session, const std::string& program, const std::string& script) {
    // Each script is a plugin of its own, named in the line it prints.
    static int scripts = 0;
    // The count runs through the whole test process, across sessions, so an earlier script's line
    // is not taken for this one's. The blank after the name in the mark keeps velmora-3 apart from
    // velmora-30.
    const std::string name = "velmora-" + std::to_string(++scripts);
    const std::string file = "kwin/" + name + ".js";
    // JSON.stringify escapes line breaks, so an answer stays on one line, as the search in the log
    // expects.
    session.writeFile(file, "function answer(value) { print(\"" + name + " \" + JSON.stringify(value)); }\n" + script);
    const RunResult loaded = session.run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
                                          "org.kde.kwin.Scripting.loadScript", "string:" + session.home() + "/" + file,
                                          "string:" + name}, 5s);
    // The value stands last in the printed reply, after its header. From "int32 5" the text after
    // those six characters gives 5, and the object is /5.
    const auto id = loaded.output.rfind("int32 ");
    if (!loaded.succeeded() || id == std::string::npos) return "";
    // KWin names the loaded script's object by its number.
    const std::string object = "/" + std::to_string(std::stoi(loaded.output.substr(id + 6)));
    std::string answer;
    if (session.run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", object, "org.kde.kwin.Script.run"},
                    5s).succeeded()) {
        // KWin reads the file and runs it a moment after it answered.
        const std::string mark = "js: " + name + " ";
        // The whole log is read again at each try. A marked line without its line break may be
        // half written, so it counts as not there yet; "js: velmora-3 true" with its break gives
        // "true".
        waitUntil([&] {
            std::ifstream file(session.logFile(program));
            const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            const auto at = log.find(mark);
            if (at == std::string::npos) return false;
            const auto end = log.find('\n', at);
            if (end == std::string::npos) return false;
            answer = log.substr(at + mark.size(), end - at - mark.size());
            return true;
        }, 5s);
    }
    // Unloaded even when the run failed or timed out, so that scripts do not pile up in KWin.
    session.run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
                 "org.kde.kwin.Scripting.unloadScript", "string:" + name}, 5s);
    return answer;
}

ShellWindows kwinWindows(DesktopSession& session, const std::string& program) {
    ShellWindows windows;
    // The three functions keep a reference to the session, which must outlive them, but their own
    // copy of the program's name.
    windows.answers = [&session, program] { return kwinScript(session, program, "answer(true);") == "true"; };
    windows.find = [&session, program](const std::string& title) -> std::optional<ShellWindow> {
        const std::string answer = kwinScript(
            session, program,
            forWindow(title, "window ? {minimized: window.minimized, hidden: window.hidden, x: window.x, y: window.y, "
                             "width: window.width, height: window.height} : null"));
        // Both "null" (no such window) and "" (no answer from KWin) parse to an empty object, so
        // the caller sees nullopt for either.
        const QJsonObject found = QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object();
        if (found.isEmpty()) return std::nullopt;
        const bool minimized = found.value("minimized").toBool();
        return ShellWindow{minimized, !minimized && !found.value("hidden").toBool(),
                           {found.value("x").toInt(), found.value("y").toInt(), found.value("width").toInt(),
                            found.value("height").toInt()}};
    };
    windows.pick = [&session, program](const std::string& title) {
        // True says that the switcher lists the window and that activation was asked for, not that
        // the window is drawn already; a caller has to wait for that. The double negation turns
        // the window or undefined into a plain boolean.
        return kwinScript(session, program,
                          "var listed = workspace.clientList().filter(function (c) { return c.caption === " +
                              scriptString(title) + " && !c.skipSwitcher; })[0];\n"
                              "if (listed) workspace.activeClient = listed;\nanswer(!!listed);\n") == "true";
    };
    return windows;
}

}  // namespace test
