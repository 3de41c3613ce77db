// The session bus and the XFCE desktop over a real, private D-Bus daemon, with a stand-in
// for xfconf served from a thread of its own.
#include "platform/win/desktop/session_bus.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <chrono>

#include "platform/win/desktop/xfce_desktop.h"

#include "desktop_fixture.h"
#include "tests/support/private_bus.h"

namespace desktop::test {
namespace {

using namespace std::chrono_literals;
using ::test::PrivateBus;

// What xfconf keeps, as far as the test needs it.
class FakeXfconf : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")

public:
    // What GetAllProperties answers. Tests fill it before a call, and SetProperty writes into it
    // as well.
    QVariantMap properties;
    struct Set {
        QString channel, property;
        QVariant value;
    };
    // Each SetProperty call in order of arrival, so a test can check the sequence and not just the
    // final values.
    std::vector<Set> sets;
    // The slots run in the service's thread while the tests read and fill the fields from their
    // own, so both sides lock this first.
    QMutex mutex;

public slots:
    // The base is only checked, not used as a filter: the whole map comes back for a base that
    // begins with /backdrop.
    QVariantMap GetAllProperties(const QString& channel, const QString& base) {
        QMutexLocker lock(&mutex);
        if (channel != QLatin1String("xfce4-desktop") || !base.startsWith(QLatin1String("/backdrop"))) {
            // Once an error reply is sent, Qt ignores the slot's return value, so the empty map
            // below does not reach the caller.
            sendErrorReply(QStringLiteral("org.xfce.Xfconf.Error.InvalidChannel"), QStringLiteral("no channel"));
            return {};
        }
        return properties;
    }
    void SetProperty(const QString& channel, const QString& property, const QDBusVariant& value) {
        QMutexLocker lock(&mutex);
        // The value is taken out of its D-Bus wrapper, so tests see the type that came over the
        // bus.
        sets.push_back({channel, property, value.variant()});
        properties.insert(property, value.variant());
    }
    // Never answers: the caller's time-out is all that ends the call.
    void Hang() { setDelayedReply(true); }
};

class SessionBusTest : public DesktopTest {
protected:
    // Runs once for the suite, as one daemon and one service thread serve all its tests. An early
    // return leaves pointers null, which SetUp checks before using them.
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
            // these are static and not locals.
            static int argc = 1;
            static char name[] = "test_platform_win_desktop";
            static char* argv[] = {name, nullptr};
            application = new QCoreApplication(argc, argv);
        }
        bus = new PrivateBus;
        if (bus->address().empty()) return;
        // Velmora's side connects to "the session bus", read from the environment at first use.
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
        // A named connection of its own, apart from the session bus connection under test, so
        // calls pass through the daemon as between two programs.
        service = new QDBusConnection(
            QDBusConnection::connectToBus(QString::fromStdString(bus->address()), QStringLiteral("fake-xfconf")));
        xfconf = new FakeXfconf;
        thread = new QThread;
        // Puts the slots on a thread with its own event loop, so they can answer while the test's
        // thread waits in a call. The move comes before the object is registered.
        xfconf->moveToThread(thread);
        thread->start();
        // The object is registered before the name is taken, so whoever finds the service also
        // finds the object.
        service->registerObject(QStringLiteral("/org/xfce/Xfconf"), xfconf, QDBusConnection::ExportAllSlots);
        service->registerService(QStringLiteral("org.xfce.Xfconf"));
    }
    static void TearDownTestSuite() {
        // The thread is made only once the daemon runs, so null here means there is no service to
        // take down.
        if (thread) {
            // Comes before the thread stops, so no new call is handed to an object whose event
            // loop has ended.
            service->unregisterObject(QStringLiteral("/org/xfce/Xfconf"));
            thread->quit();
            // A QThread must not be destroyed while it runs, and after this wait nothing uses the
            // object deleted below.
            thread->wait();
        }
        delete thread;
        delete xfconf;
        delete service;
        delete bus;
        // Cleared so that a repeated run of the suite sets up anew; the application is kept, as
        // there can be just one.
        thread = nullptr, xfconf = nullptr, service = nullptr, bus = nullptr;
    }
    void SetUp() override {
        DesktopTest::SetUp();
        if (!bus) GTEST_SKIP() << "dbus-daemon is not installed";
        // A fatal check: it leaves SetUp here, before xfconf is used, which is still null if the
        // daemon gave no address.
        ASSERT_FALSE(bus->address().empty()) << "dbus-daemon did not start";
        QMutexLocker lock(&xfconf->mutex);
        xfconf->properties.clear();
        xfconf->sets.clear();
    }

    // Fills in the service, path and interface, which are the same for each call; the underscore
    // keeps the name apart from the xfconf member.
    static BusCall xfconf_(const char* method, QVariantList arguments) {
        return {QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"),
                QString::fromLatin1(method), std::move(arguments)};
    }

    static inline QCoreApplication* application = nullptr;
    static inline PrivateBus* bus = nullptr;
    static inline QDBusConnection* service = nullptr;
    static inline FakeXfconf* xfconf = nullptr;
    static inline QThread* thread = nullptr;
};

TEST_F(SessionBusTest, AnswersComeBackAsPlainValues) {
    {
        // The block frees the lock before the call. Held any longer, it would stop the slot in the
        // service's thread and the call would run into its time-out.
        QMutexLocker lock(&xfconf->mutex);
        xfconf->properties = {{"/backdrop/screen0/monitorA/workspace0/last-image", "/a.png"},
                              {"/backdrop/screen0/monitorA/workspace0/image-style", 5},
                              {"/backdrop/single-workspace-mode", true}};
    }
    const BusReply reply = makeSessionBus(5s)->call(
        xfconf_("GetAllProperties", {QStringLiteral("xfce4-desktop"), QStringLiteral("/backdrop")}));
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    // The values are the reply's arguments; this method has one, the whole map.
    ASSERT_EQ(reply.values.size(), 1);
    const QVariantMap map = reply.values[0].toMap();
    EXPECT_EQ(map.value("/backdrop/screen0/monitorA/workspace0/last-image"), QVariant(QStringLiteral("/a.png")));
    EXPECT_EQ(map.value("/backdrop/screen0/monitorA/workspace0/image-style"), QVariant(5));
    EXPECT_EQ(map.value("/backdrop/single-workspace-mode"), QVariant(true));
}

TEST_F(SessionBusTest, AnErrorReplyIsNamed) {
    const BusReply reply =
        makeSessionBus(5s)->call(xfconf_("GetAllProperties", {QStringLiteral("other"), QStringLiteral("/x")}));
    EXPECT_FALSE(reply.ok);
    // Only the beginning is compared, as the error's name may be followed by its message.
    EXPECT_TRUE(reply.error.startsWith(QStringLiteral("org.xfce.Xfconf.Error.InvalidChannel"))) << reply.error.toStdString();
}

TEST_F(SessionBusTest, AServiceThatNeverAnswersIsLeftAtTheTimeOut) {
    // A short time-out keeps the test quick, because it is waited out in full: Hang marks its
    // reply as delayed and does not send one.
    const BusReply reply = makeSessionBus(300ms)->call(xfconf_("Hang", {}));
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.error.startsWith(QStringLiteral("org.freedesktop.DBus.Error.NoReply"))) << reply.error.toStdString();
}

TEST_F(SessionBusTest, AMissingServiceFails) {
    BusCall call = xfconf_("GetAllProperties", {});
    // A name that nobody on this private bus owns; path, interface and method stay as they were,
    // so the service is the one thing missing.
    call.service = QStringLiteral("org.example.VelmoraNobody");
    EXPECT_FALSE(makeSessionBus(5s)->call(call).ok);
}

TEST_F(SessionBusTest, XfceDesktopSetsXfconfOverTheBus) {
    {
        QMutexLocker lock(&xfconf->mutex);
        // This one property names the monitor and workspace whose two properties are expected to
        // be set below.
        xfconf->properties = {{"/backdrop/screen0/monitorVirtual-1/workspace0/last-image", "/old.png"}};
    }
    XfceDesktop desktop(makeSessionBus(5s), [] { return std::vector<std::string>{}; }, store());
    ASSERT_TRUE(desktop.setWallpaper(pattern(4, 4), Placement::Tiled));
    const std::string path = cache() + "/" + *cachedFiles().begin();
    QMutexLocker lock(&xfconf->mutex);
    // Exactly two calls, the style before the image: 2 for Tiled, then the path of the one file in
    // the cache.
    ASSERT_EQ(xfconf->sets.size(), 2u);
    EXPECT_EQ(xfconf->sets[0].channel, "xfce4-desktop");
    EXPECT_EQ(xfconf->sets[0].property, "/backdrop/screen0/monitorVirtual-1/workspace0/image-style");
    // Arrives as the int32 xfdesktop reads, and the image as a string.
    EXPECT_EQ(xfconf->sets[0].value.typeId(), QMetaType::Int);
    EXPECT_EQ(xfconf->sets[0].value.toInt(), 2);
    EXPECT_EQ(xfconf->sets[1].property, "/backdrop/screen0/monitorVirtual-1/workspace0/last-image");
    EXPECT_EQ(xfconf->sets[1].value, QVariant(QString::fromStdString(path)));
}

}  // namespace
}  // namespace desktop::test

#include "test_session_bus.moc"
