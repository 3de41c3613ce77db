/*
 * Gives each monitor of an LXDE desktop its part of one wide picture by rewriting pcmanfm's
 * settings files and restarting its desktop. The running process supplies what is needed: it is
 * found by scanning the process folders, its arguments name the profile whose files are edited,
 * and the same arguments start it again. showOnEveryMonitor therefore looks it up before anything
 * is turned off, then edits, renames, turns off, waits and starts, in that order. Finding, waiting
 * and starting go through the functions handed in as PcmanfmProcesses.
 */
#include "platform/win/desktop/pcmanfm_monitors.h"

#include "platform/win/desktop/compose.h"

#include <QProcess>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace desktop {
namespace {

// The wallpaper keys Velmora sets, in the order a missing one is added.
const std::array<const char*, 3> kWallpaperKeys{"wallpaper_mode", "wallpaper_common", "wallpaper"};

// Carriage returns count as blanks, so "[*]\r" from a file with CRLF line ends still compares
// equal to "[*]". Text of blanks alone gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The key of a "key=value" line; "" for any other line.
std::string keyOf(const std::string& line) {
    const auto equals = line.find('=');
    return equals == std::string::npos ? std::string() : trimmed(line.substr(0, equals));
}

// A file's text read whole; "" when there is none.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A NUL-separated list (/proc/PID/cmdline, /proc/PID/environ).
std::vector<std::string> nulSeparated(const std::string& text) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    // A NUL ends an item rather than dividing two: "pcmanfm\0--desktop\0" gives two items, with no
    // empty third after the last NUL, while an empty item in the middle is kept.
    while (start < text.size()) {
        const auto end = text.find('\0', start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return items;
}

bool isPcmanfm(const std::string& program) {
    return std::filesystem::path(program).filename() == "pcmanfm";
}

// Polls for the process's folder in /proc every 20 ms, since the process need not be a child that
// could be waited for. The folder is looked at before the clock, so a process already gone gives
// true even with a timeout of zero.
bool processEnded(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    while (std::filesystem::exists(folder, error)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool startDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    QStringList arguments;
    for (auto it = argv.begin() + 1; it != argv.end(); ++it) arguments << QString::fromStdString(*it);
    QProcess process;
    process.setProgram(QString::fromStdString(argv.front()));
    process.setArguments(arguments);
    // The desktop outlives Velmora: it must hold none of Velmora's own input and output open.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace

// One pass over the lines replaces keys where they stand and notes where the [*] group ends; keys
// not found go in there. With picture P, the lines "[*]", "wallpaper=/a.png", "", "[x]" become
// "[*]", "wallpaper=P", "wallpaper_mode=screen", "wallpaper_common=1", "", "[x]": the insertion
// point is 2, ahead of the blank line.
std::string withScreenWallpaper(const std::string& text, const std::string& picture) {
    const std::array<std::string, 3> values{"screen", "1", picture};
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);) lines.push_back(line);

    std::array<bool, 3> set{};
    std::ptrdiff_t groupEnd = -1;  // after the [*] group's last line that is not blank
    bool inGroup = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        if (line.starts_with('[')) {
            inGroup = line == "[*]";
            if (inGroup) groupEnd = std::ptrdiff_t(i) + 1;
            continue;
        }
        if (!inGroup) continue;
        if (!line.empty()) groupEnd = std::ptrdiff_t(i) + 1;
        // A key given twice in the group is rewritten both times, so a reader gets the new value
        // whichever line it goes by. The whole key must match: "#wallpaper=x" stays as it is.
        for (std::size_t k = 0; k < kWallpaperKeys.size(); ++k)
            if (keyOf(lines[i]) == kWallpaperKeys[k]) {
                lines[i] = std::string(kWallpaperKeys[k]) + "=" + values[k];
                set[k] = true;
            }
    }
    std::vector<std::string> missing;
    for (std::size_t k = 0; k < kWallpaperKeys.size(); ++k)
        if (!set[k]) missing.push_back(std::string(kWallpaperKeys[k]) + "=" + values[k]);
    if (groupEnd < 0) {
        groupEnd = std::ptrdiff_t(lines.size());
        missing.insert(missing.begin(), "[*]");
    }
    // Worked out before the insertion, which changes the line count it compares with.
    const bool addedAtTheEnd = !missing.empty() && groupEnd == std::ptrdiff_t(lines.size());
    lines.insert(lines.begin() + groupEnd, missing.begin(), missing.end());

    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) result += (i ? "\n" : "") + lines[i];
    // The text ends as it did, unless lines were added after its last one.
    if (text.empty() || text.back() == '\n' || addedAtTheEnd) result += '\n';
    return result;
}

// The first option that names a profile wins, and "--" ends the options. The 10 is the length of
// "--profile="; "-pLXDE" gives "LXDE", and a "--profile" with nothing after it falls through to
// "default".
std::string pcmanfmProfile(const std::vector<std::string>& argv) {
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& argument = argv[i];
        if (argument == "--") break;
        if ((argument == "--profile" || argument == "-p") && i + 1 < argv.size()) return argv[i + 1];
        if (argument.starts_with("--profile=")) return argument.substr(10);
        if (argument.starts_with("-p") && argument.size() > 2 && argument[1] != '-') return argument.substr(2);
    }
    return "default";
}

std::optional<RunningProgram> runningPcmanfmDesktop(const std::string& procRoot, uid_t user,
                                                    const std::string& display) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(procRoot, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat owner {};
        if (::stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != user) continue;
        std::vector<std::string> argv = nulSeparated(readText(entry.path() / "cmdline"));
        if (argv.empty() || !isPcmanfm(argv.front())) continue;
        bool desktop = false;
        // The whole argument must match, so a passing "pcmanfm --desktop-off" is not taken for the
        // desktop.
        for (const auto& argument : argv)
            if (argument == "--desktop") desktop = true;
        if (!desktop) continue;
        bool sameDisplay = false;
        // An environment that cannot be read comes back as "" and matches no display. The text is
        // compared exactly, so ":0" and ":0.0" count as different.
        for (const auto& variable : nulSeparated(readText(entry.path() / "environ")))
            if (variable == "DISPLAY=" + display) sameDisplay = true;
        if (sameDisplay) return RunningProgram{pid_t(std::stol(name)), std::move(argv)};
    }
    return std::nullopt;
}

PcmanfmProcesses systemProcesses(std::string display) {
    return {[display = std::move(display)] { return runningPcmanfmDesktop("/proc", ::getuid(), display); },
            processEnded, startDetached};
}

PcmanfmMonitors::PcmanfmMonitors(std::string configHome, PcmanfmProcesses processes)
    : m_configHome(std::move(configHome)), m_processes(std::move(processes)) {}

std::optional<std::string> PcmanfmMonitors::profileFolder() const {
    const auto running = m_processes.find();
    if (!running) return std::nullopt;
    return m_configHome + "/pcmanfm/" + pcmanfmProfile(running->argv);
}

std::uint32_t PcmanfmMonitors::desktopColour() const {
    constexpr std::uint32_t kBlack = 0xFF000000;
    const auto folder = profileFolder();
    if (!folder) return kBlack;
    std::istringstream text(readText(*folder + "/desktop-items-0.conf"));
    // A later desktop_bg replaces an earlier one, even when its value cannot be read, which then
    // gives black.
    std::optional<std::uint32_t> colour;
    bool inGroup = false;
    for (std::string line; std::getline(text, line);) {
        if (trimmed(line).starts_with('[')) inGroup = trimmed(line) == "[*]";
        else if (inGroup && keyOf(line) == "desktop_bg") colour = parseColourSetting(line.substr(line.find('=') + 1));
    }
    return colour.value_or(kBlack);
}

bool PcmanfmMonitors::showOnEveryMonitor(CommandRunner& runner, const std::string& picture, std::size_t monitors) {
    const auto running = m_processes.find();
    if (!running) return false;
    const std::string folder = m_configHome + "/pcmanfm/" + pcmanfmProfile(running->argv);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Each file is written whole beside its old self first, so that a failure leaves every
    // monitor's settings as they were.
    std::vector<std::pair<std::string, std::string>> written;  // new file, its place
    const auto removeWritten = [&] {
        for (const auto& [file, place] : written) std::filesystem::remove(file, error);
        return false;
    };
    for (std::size_t monitor = 0; monitor < monitors; ++monitor) {
        const std::string place = folder + "/desktop-items-" + std::to_string(monitor) + ".conf";
        const std::string file = place + ".velmora";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Listed before the write is checked, so that a half-written file is removed as well.
        written.emplace_back(file, place);
        if (!(out << withScreenWallpaper(readText(place), picture)) || !out.flush()) return removeWritten();
    }
    for (const auto& [file, place] : written) {
        std::filesystem::rename(file, place, error);
        if (error) return removeWritten();
    }
    // Turned off only once the new files are in place, as the desktop started below reads them at
    // its start.
    if (!runner.run({"pcmanfm", "--desktop-off"}).succeeded()) return false;
    // The desktop comes back in the process where it ran, or in a new one once that has
    // ended (so that the command is not handed to a process on its way out).
    m_processes.ended(running->pid, std::chrono::seconds(2));
    // Started whether or not the process ended in those two seconds, with the arguments read
    // before the desktop was turned off, so profile and options stay the same.
    return m_processes.start(running->argv);
}

}  // namespace desktop
