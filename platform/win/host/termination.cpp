#include "platform/win/host/termination.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {
namespace {

// The signal handler only writes a byte into this pipe; the loop reads it.
int g_pipe[2] = {-1, -1};

std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}

void onSignal(int) {
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
}

void deliver() {
    if (handler()) handler()();
}

void drainPipe() {
    char bytes[64];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Once the host is there: the pipe's notifier and the session's end.
void install() {
    static bool installed = false;
    holdTerminationRequests();
    if (installed || QCoreApplication::instance() == nullptr || g_pipe[0] < 0) return;
    installed = true;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        drainPipe();
        deliver();
    });
#ifndef QT_NO_SESSIONMANAGER
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) { deliver(); });
    }
#endif
}

}  // namespace

void holdTerminationRequests() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    static bool held = false;
    if (held) return;
    held = true;
    // A request that comes before the loop runs waits in the pipe.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t taken;
    sigemptyset(&taken);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (signal != SIGTERM && sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
        sigaddset(&taken, signal);
    }
    // One that came even before this, while a launcher held it back, is taken now.
    sigprocmask(SIG_UNBLOCK, &taken, nullptr);
}

void onTerminationRequest(std::function<void()> h) {
    install();
    handler() = std::move(h);
}

}  // namespace host
