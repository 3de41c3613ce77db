/*
 * Makes one blocking method call per request on the session bus and turns the answer into plain Qt
 * values. A call checks the connection, sends the message, then passes the reply's arguments
 * through two conversions that call each other: one unwraps variants, the other walks maps, arrays
 * and structures. Failures come back as text in the reply. Between calls the object keeps nothing
 * but the time-out.
 */
#include "platform/win/desktop/session_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace desktop {
namespace {

// Reply values as plain Qt values: dictionaries as QVariantMap, arrays and structures as
// QVariantList, variants unwrapped, so that backends need not know D-Bus's own types.
QVariant plain(const QVariant& value);

QVariant plain(const QDBusArgument& argument) {
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // Each read moves the argument on to its next element, so the key must be read before
            // the value. An entry of "size" and a variant holding 5 ends up as map["size"] = 5.
            const QVariant key = plain(argument.asVariant());
            const QVariant value = plain(argument.asVariant());
            argument.endMapEntry();
            // QVariantMap has string keys only, so a numeric key 7 becomes "7"; a repeated key
            // keeps the last value.
            map.insert(key.toString(), value);
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd()) list << plain(argument.asVariant());
        argument.endArray();
        return list;
    }
    case QDBusArgument::StructureType: {
        QVariantList list;
        argument.beginStructure();
        while (!argument.atEnd()) list << plain(argument.asVariant());
        argument.endStructure();
        return list;
    }
    default:
        return plain(argument.asVariant());
    }
}

QVariant plain(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    // A variant holding an array passes through both tests: first the variant is unwrapped, then
    // the argument inside it is walked.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) return plain(value.value<QDBusArgument>());
    return value;
}

class QtSessionBus final : public SessionBus {
public:
    explicit QtSessionBus(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

    BusReply call(const BusCall& call) override {
        BusReply reply;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            reply.error = bus.lastError().message();
            return reply;
        }
        QDBusMessage message = QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
        message.setArguments(call.arguments);
        // Blocks the calling thread until the answer or the time-out; a time-out also arrives as
        // an error message, so it takes the else branch below.
        const QDBusMessage answer = bus.call(message, QDBus::Block, int(m_timeout.count()));
        if (answer.type() == QDBusMessage::ReplyMessage) {
            reply.ok = true;
            for (const QVariant& value : answer.arguments()) reply.values << plain(value);
        } else {
            reply.error = answer.errorName() + QStringLiteral(": ") + answer.errorMessage();
        }
        return reply;
    }

private:
    std::chrono::milliseconds m_timeout;
};

}  // namespace

std::unique_ptr<SessionBus> makeSessionBus(std::chrono::milliseconds timeout) {
    return std::make_unique<QtSessionBus>(timeout);
}

}  // namespace desktop
