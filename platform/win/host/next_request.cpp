/*
 * Carries a single request between two processes over the session bus, with the serving side and
 * the calling side both here. The server connects, exports an object and then claims the name;
 * each incoming call is checked against the process's own user before the handler runs. The caller
 * sends one blocking message and turns the answer into a result. Both sides find the bus by the
 * same lookup, so they meet on the same one when their environments agree.
 */
#include "platform/win/host/next_request.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QHash>
#include <QObject>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace host {
namespace {

// Qt keeps connections by name, so two names let either side close its own without cutting the
// other off when both are in one process.
constexpr const char* kServiceConnection = "velmora-next-service";
constexpr const char* kCallConnection = "velmora-next-call";

// The user's session bus as its address says, or the one at the runtime folder's standard
// place; never one started for the occasion, as the bus library would otherwise try.
std::optional<QString> sessionBusAddress() {
    // A variable that is set but empty counts as not set, here and for the runtime folder.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return QString(address);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        if (std::filesystem::is_socket(socket, ec)) return QStringLiteral("unix:path=") + QString::fromStdString(socket.string());
    }
    return std::nullopt;
}

// The interface in the class info must stay equal to kNextServiceInterface, which callNext puts in
// its message, or the call finds no such method.
class NextObject final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmora.Velmora")

public:
    explicit NextObject(std::function<void()> next) : m_next(std::move(next)) {}

public Q_SLOTS:
    // The scriptable mark is what exports this slot, since start() registers the object with
    // ExportScriptableSlots.
    Q_SCRIPTABLE void Next() {
        if (!fromOwnUser()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Velmora serves only the user who runs it"));
            return;
        }
        m_next();
    }

private:
    // Asks the bus for the caller's user once per connection: a caller that floods the
    // service costs one question.
    bool fromOwnUser() {
        const QString caller = message().service();
        auto known = m_callerUsers.constFind(caller);
        if (known == m_callerUsers.constEnd()) {
            const QDBusReply<uint> uid = connection().interface()->serviceUid(caller);
            // Bounds the cache at 64 callers; emptying it costs only a new question for each one
            // that calls again. The iterator is set anew just below, so the clearing leaves no
            // stale one in use.
            if (m_callerUsers.size() >= 64) m_callerUsers.clear();
            // A failed lookup is kept as nullopt, which never equals the user id compared below,
            // so a caller whose user is unknown is refused.
            known = m_callerUsers.insert(caller, uid.isValid() ? std::optional<uint>(uid.value()) : std::nullopt);
        }
        return known.value() == std::optional<uint>(::getuid());
    }

    std::function<void()> m_next;
    // Keyed by the caller's unique bus name, which a bus does not give out twice while it runs, so
    // an entry cannot pass to another caller.
    QHash<QString, std::optional<uint>> m_callerUsers;
};

class BusNextService final : public NextService {
public:
    explicit BusNextService(std::function<void()> next) : m_object(std::move(next)) {}
    // Runs before m_object is destroyed, so the connection is closed while the object it serves
    // still exists.
    ~BusNextService() override { QDBusConnection::disconnectFromBus(kServiceConnection); }

    bool start(const QString& address) {
        QDBusConnection bus = QDBusConnection::connectToBus(address, kServiceConnection);
        // The name comes last: whoever sees it on the bus finds the object already there. A name
        // held by another process makes this false.
        return bus.isConnected() &&
               bus.registerObject(kNextServicePath, &m_object, QDBusConnection::ExportScriptableSlots) &&
               bus.registerService(kNextServiceName);
    }

private:
    NextObject m_object;
};

}  // namespace

std::unique_ptr<NextService> serveNextRequests(std::function<void()> next) {
    const auto address = sessionBusAddress();
    if (!address) return nullptr;
    auto service = std::make_unique<BusNextService>(std::move(next));
    // Dropping the service on failure also closes its connection, through the destructor.
    if (!service->start(*address)) return nullptr;
    return service;
}

NextCallResult callNext(std::chrono::milliseconds timeout) {
    // A call from the command line has no application of its own: the bus needs one.
    std::optional<QCoreApplication> app;
    // QCoreApplication keeps references to argc and argv, so they have to outlive it.
    static int argc = 1;
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) app.emplace(argc, argv);

    NextCallResult result;
    const auto address = sessionBusAddress();
    if (!address) {
        result.error = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set), so no copy of Velmora can be reached";
        return result;
    }
    {
        QDBusConnection bus = QDBusConnection::connectToBus(*address, kCallConnection);
        if (!bus.isConnected()) {
            result.error = "cannot reach the session bus: " + bus.lastError().message().toStdString();
        } else {
            QDBusMessage call = QDBusMessage::createMethodCall(kNextServiceName, kNextServicePath,
                                                               kNextServiceInterface, QStringLiteral("Next"));
            // Without this the bus could launch a program to answer the call.
            call.setAutoStartService(false);
            const QDBusMessage answer = bus.call(call, QDBus::Block, int(timeout.count()));
            if (answer.type() == QDBusMessage::ReplyMessage) {
                result.done = true;
            } else if (answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                       answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
                result.error = "Velmora is not running";
            } else {
                // A timeout and a refusal by fromOwnUser both end here, told apart by the bus's
                // message.
                result.error = "Velmora did not take the request: " + answer.errorMessage().toStdString();
            }
        }
    }
    // Comes after the block so that no local handle to the connection is left when it is closed.
    QDBusConnection::disconnectFromBus(kCallConnection);
    return result;
}

}  // namespace host

#include "next_request.moc"
