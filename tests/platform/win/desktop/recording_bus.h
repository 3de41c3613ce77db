// A session bus for tests: records every method call and answers as the test says
// (by default, every call succeeds with no values).
#pragma once

#include <QDBusVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/desktop/session_bus.h"

namespace desktop::test {

struct BusLog {
    std::vector<BusCall> calls;
    std::function<BusReply(const BusCall&)> answer = [](const BusCall&) { return BusReply{true, {}, {}}; };
};

class RecordingBus final : public SessionBus {
public:
    explicit RecordingBus(std::shared_ptr<BusLog> log) : m_log(std::move(log)) {}
    BusReply call(const BusCall& call) override {
        m_log->calls.push_back(call);
        return m_log->answer(call);
    }

private:
    std::shared_ptr<BusLog> m_log;
};

inline BusReply busError(const QString& name) { return BusReply{false, {}, name + QStringLiteral(": refused")}; }

// The value inside an argument sent as a D-Bus variant.
inline QVariant variantValue(const QVariant& argument) { return argument.value<QDBusVariant>().variant(); }

}  // namespace desktop::test
