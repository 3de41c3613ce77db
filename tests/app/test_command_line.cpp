// The program started from a terminal with one of its options, or where there is no display:
// what it prints, its exit code, and that it starts no copy of itself (nothing is written
// where a copy keeps its settings, state or lock).
#include "res/velmora_resources.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program with these arguments and environment settings on top of the test's, with
// no display, Qt platform, desktop setting or session bus unless the case gives them.
ProgramRun runProgram(const QStringList& args, const std::map<QString, QString>& settings) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELMORA_DESKTOP", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : settings) environment.insert(name, value);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromLocal8Bit(std::getenv("VELMORA_EXECUTABLE")), args);
    ProgramRun run;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    run.out = program.readAllStandardOutput().toStdString();
    run.err = program.readAllStandardError().toStdString();
    return run;
}

std::string versionString(std::string_view key) {
    for (const auto& [name, value] : VelmoraVersion().strings)
        if (key == name) return value;
    return "";
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

struct OptionCase {
    const char* name;
    QStringList args;
    std::map<QString, QString> settings;
    int exitCode;
    std::vector<std::string> outHas;  // parts of standard output ("" when none is expected)
    std::vector<std::string> errHas;  // parts of standard error
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::getenv("VELMORA_EXECUTABLE"), nullptr) << "the build names the program"; }

    // Every file and folder under the folders a copy of Velmora writes to.
    std::set<std::string> kept() const {
        std::set<std::string> paths;
        for (const std::string& folder : {host.config(), host.cache(), host.runtime(), host.state()})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) paths.insert(entry.path());
        return paths;
    }

    void check(const OptionCase& c) {
        const std::set<std::string> before = kept();
        const ProgramRun run = runProgram(c.args, c.settings);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        for (const std::string& part : c.outHas) EXPECT_TRUE(contains(run.out, part)) << c.name << ": " << run.out;
        for (const std::string& part : c.errHas) EXPECT_TRUE(contains(run.err, part)) << c.name << ": " << run.err;
        if (c.outHas.empty()) {
            EXPECT_EQ(run.out, "") << c.name;
        }
        if (c.errHas.empty()) {
            EXPECT_EQ(run.err, "") << c.name;
        }
        EXPECT_EQ(kept(), before) << c.name << ": a copy started and wrote its files";
    }

    test::TempHost host;
};

TEST_F(CommandLine, EachOptionAloneIsAnsweredWithoutADisplay) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    const QString address = QString::fromStdString(bus.address());
    const OptionCase cases[] = {
        {"help", {"--help"}, {}, 0, {"Usage: velmora [LISTFILE]\n", "--next", "--help", "--version", "VELMORA_DESKTOP=picture-file"}, {}},
        {"version", {"--version"}, {}, 0, {versionString("ProductName") + " " + versionString("ProductVersion") + "\n"}, {}},
        {"next without a bus", {"--next"}, {}, 1, {}, {"velmora: no session bus"}},
        {"next with no copy on the bus", {"--next"}, {{"DBUS_SESSION_BUS_ADDRESS", address}}, 1, {}, {"velmora: Velmora is not running\n"}},
    };
    for (const OptionCase& c : cases) check(c);
    EXPECT_EQ(runProgram({"--version"}, {}).out, "VELMORA 1.0.001\n") << "the version block's own words";
}

TEST_F(CommandLine, WithNoDisplayToOpenTheProgramSaysWhatItTriedAndEndsAtOnce) {
    host.writeFile("home/A.VM", "");
    const QString list = QString::fromStdString(host.home() + "/A.VM");
    const OptionCase cases[] = {
        {"no display named", {}, {}, 1, {}, {"velmora: cannot open display (DISPLAY is not set; WAYLAND_DISPLAY is not set)", "VELMORA_DESKTOP=picture-file"}},
        {"displays that do not open", {list}, {{"DISPLAY", ":4787"}, {"WAYLAND_DISPLAY", "velmora-none"}}, 1, {},
         {"X display \":4787\" could not be opened", "Wayland display \"velmora-none\" could not be opened"}},
        {"a Qt platform that needs the display", {list}, {{"QT_QPA_PLATFORM", "xcb"}}, 1, {}, {"cannot open display"}},
        {"an option that is not alone", {"--next", list}, {}, 1, {}, {"cannot open display"}},
    };
    for (const OptionCase& c : cases) check(c);
}

}  // namespace
