// Method calls on the D-Bus session bus, for the desktops whose interface is a bus service;
// tests put a recording bus in its place.
#pragma once

#include <QString>
#include <QVariantList>
#include <chrono>
#include <memory>

namespace desktop {

struct BusCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

struct BusReply {
    bool ok = false;
    QVariantList values;  // the reply's arguments when ok
    QString error;        // the error's name and message when not
};

class SessionBus {
public:
    virtual ~SessionBus() = default;
    virtual BusReply call(const BusCall& call) = 0;
};

// The user's session bus; a call with no answer within the time-out fails.
std::unique_ptr<SessionBus> makeSessionBus(std::chrono::milliseconds timeout);

}  // namespace desktop
