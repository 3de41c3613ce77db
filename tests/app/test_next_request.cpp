// `velmora --next` from outside, as a desktop shortcut or a script runs it, against the
// running copy over a real, private session bus: the wallpaper changes as NEXT changes it,
// from the message loop; a burst of calls makes one change and leaves the program free; a
// caller of another user is refused where the bus would let it through.
#include "tests/app/velmora_fixture.h"

#include "platform/afx/winmain.h"
#include "platform/win/host/next_request.h"
#include "platform/win/user/qt_windows.h"
#include "res/resource.h"
#include "tests/support/private_bus.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Numbers = std::vector<int>;
using test::VelmoraTest;

constexpr uid_t kOtherUser = 65534;  // nobody

struct CallResult {
    int exitCode = -1;  // -1: it did not end within the watchdog's time
    std::string err;
};

class NextRequestTest : public VelmoraTest {
protected:
    void SetUp() override {
        VelmoraTest::SetUp();
        ASSERT_NE(std::getenv("VELMORA_EXECUTABLE"), nullptr) << "the build names the program";
        useBus(m_bus.address());
    }
    void TearDown() override {
        AfxServeNextRequests(IDC_NEXT, FALSE);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        VelmoraTest::TearDown();
    }

    // The bus the running copy and the callers meet on; the copy serves it from then on.
    void useBus(const std::string& address) {
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
        m_address = address;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    void serve() { ASSERT_TRUE(AfxServeNextRequests(IDC_NEXT, TRUE)) << "the copy took its name on the bus"; }

    // Runs `velmora --next` (as `user` when given) while the running copy's loop goes on, and
    // delivers what it posted; what the call ended with.
    CallResult runNext(std::string executable, std::optional<uid_t> user = std::nullopt) {
        QProcess call;
        call.setProgram(QString::fromStdString(executable));
        call.setArguments({QStringLiteral("--next")});
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(m_address));
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        call.setProcessEnvironment(environment);
        if (user) {
            call.setChildProcessModifier([uid = *user] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(126);
            });
        }
        call.start();
        QDeadlineTimer watchdog(30000);
        while (call.state() != QProcess::NotRunning && !watchdog.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            user::pumpMessages();
        }
        CallResult result;
        if (call.state() != QProcess::NotRunning) {
            call.kill();
            call.waitForFinished();
            return result;
        }
        user::pumpMessages();
        result.exitCode = call.exitStatus() == QProcess::NormalExit ? call.exitCode() : -2;
        result.err = call.readAllStandardError().toStdString();
        return result;
    }
    CallResult runNext() { return runNext(std::getenv("VELMORA_EXECUTABLE")); }

    test::PrivateBus m_bus;
    std::string m_address;
};

TEST_F(NextRequestTest, TheRunningCopyChangesTheWallpaperAtOnceAsItsNextDoes) {
    startVelmora(writeList("TEST.VM", bitmaps(3)));
    serve();
    advance(10);
    ASSERT_EQ(document().m_nCountdown, 170);
    ASSERT_EQ(applied(), Numbers{});

    const CallResult call = runNext();
    EXPECT_EQ(call.exitCode, 0);
    EXPECT_EQ(call.err, "");
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(document().m_nCountdown, 180) << "the countdown starts again, as after NEXT";
    EXPECT_EQ(tileWallPaper(), "1");
    EXPECT_TRUE(IsIconic(mainWindow())) << "the window stays an icon";

    // The button and the calls take turns in the same list.
    pressNext();
    EXPECT_EQ(runNext().exitCode, 0);
    EXPECT_EQ(applied(), (Numbers{0, 1, 2}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(NextRequestTest, ABurstOfCallsMakesOneChangeFromTheLoopAndLeavesTheProgramFree) {
    startVelmora(writeList("TEST.VM", bitmaps(3)));
    serve();
    const QString caller = QStringLiteral("velmora-test-burst");
    std::vector<QDBusPendingCall> calls;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(m_address), caller);
        ASSERT_TRUE(bus.isConnected());
        for (int i = 0; i < 500; ++i) {
            calls.push_back(bus.asyncCall(QDBusMessage::createMethodCall(
                host::kNextServiceName, host::kNextServicePath, host::kNextServiceInterface, QStringLiteral("Next"))));
        }
        // Only Qt's events: the service answers each call, and what it posts waits in the queue.
        QDeadlineTimer watchdog(60000);
        auto answered = [&] {
            for (const QDBusPendingCall& c : calls)
                if (!c.isFinished()) return false;
            return true;
        };
        while (!answered() && !watchdog.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    QDBusConnection::disconnectFromBus(caller);
    int refused = 0;
    for (const QDBusPendingCall& c : calls) refused += c.isError() || !c.isFinished();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(applied(), Numbers{}) << "nothing changes outside the message loop";

    user::pumpMessages();
    EXPECT_EQ(applied(), (Numbers{0})) << "the calls that came while one waited made no more";
    pressNext();
    EXPECT_EQ(applied(), (Numbers{0, 1}));
    EXPECT_EQ(runNext().exitCode, 0);
    EXPECT_EQ(applied(), (Numbers{0, 1, 2}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(NextRequestTest, ACallFromAnotherUserIsRefusedWhereTheBusLetsItThrough) {
    if (::getuid() != 0) GTEST_SKIP() << "a call as another user needs root to make it";
    test::PrivateBus everyUser(test::PrivateBus::everyUserConfig(temp().root() + "/bus"));
    useBus(everyUser.address());
    startVelmora(writeList("TEST.VM", bitmaps(3)));
    serve();
    // A copy of the program that the other user may run, wherever the build lies.
    const std::filesystem::path folder = temp().root() + "/other-user";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::filesystem::permissions(temp().root(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    const std::string executable = (folder / "velmora").string();
    std::filesystem::copy_file(std::getenv("VELMORA_EXECUTABLE"), executable);

    const CallResult other = runNext(executable, kOtherUser);
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("did not take the request"), std::string::npos) << other.err;
    EXPECT_NE(other.err.find("serves only the user who runs it"), std::string::npos) << other.err;
    EXPECT_EQ(applied(), Numbers{});

    const CallResult own = runNext(executable);
    EXPECT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(applied(), (Numbers{0}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(NextRequestTest, WithNoCopyRunningTheCallSaysSoAndStartsNone) {
    const CallResult call = runNext();
    EXPECT_EQ(call.exitCode, 1);
    EXPECT_EQ(call.err, "velmora: Velmora is not running\n");
    EXPECT_TRUE(std::filesystem::is_empty(temp().config())) << "no copy started";
}

}  // namespace
