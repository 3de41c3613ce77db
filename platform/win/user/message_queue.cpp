// The one message queue of the program's thread: posted messages, then user input, then the
// quit request, then due timers, as Windows hands them out. Qt's own events are processed
// whenever a loop looks for a message, so input and timers arrive inside whatever loop runs.
#include "platform/win/user/message_queue.h"

#include "platform/win/host/clock.h"
#include "platform/win/host/modal.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/timer_queue.h"
#include "platform/win/user/window_object.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace user {
namespace {

struct InputMessage {
    MSG msg;
    std::shared_ptr<NativeInput> input;
};

std::deque<MSG> g_posted;
std::deque<InputMessage> g_input;
bool g_quitPending = false;
int g_quitCode = 0;

// The input message last taken from the queue: its modifier state answers GetKeyState, and
// its event goes back to the widget when the message reaches DefWindowProc unconsumed.
InputMessage g_lastInput{};
InputMessage g_dispatching{};
bool g_redelivering = false;
// DispatchMessage marks the window procedure call it makes; SendMessage keeps the mark for
// the length of that call.
bool g_nextCallPosted = false;
bool g_callPosted = false;

std::vector<const std::function<bool(MSG&)>*> g_filters;

// True when Qt's events were just processed (a pass or a wait) and no window or timer
// procedure has run since: the next pass would find only what arrived in the last few
// microseconds, which the next wait takes at once, so on a real clock it is left out once.
bool g_hostEventsFresh = false;
// When Qt's events were last processed, in a pass or a wait, on a real clock.
std::chrono::steady_clock::time_point g_hostEventsAt;
// A look that does not wait leaves Qt's pass out while the queue holds nothing for it and
// the last pass or wait ended this recently: what arrived since, the loop's next wait takes
// at once, and a loop that never waits still runs Qt's events at least this often.
constexpr auto kHostEventsRecent = std::chrono::milliseconds(1);

bool inRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

bool forWindow(HWND target, HWND filter) {
    if (!filter) return true;
    for (Window* w = findWindow(target); w; w = w->isChild() ? findWindow(w->parent) : nullptr) {
        if (w->handle == filter) return true;
    }
    return false;
}

bool sameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

}  // namespace

void postInput(const MSG& msg, std::shared_ptr<NativeInput> input) {
    g_input.push_back(InputMessage{msg, std::move(input)});
}

bool redeliveringInput() { return g_redelivering; }

bool handlingPostedMessage() { return g_callPosted; }

void redeliverInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<NativeInput> input = g_dispatching.input;
    if (!input || input->delivered || !input->receiver || !input->event) return;
    if (!sameMessage(g_dispatching.msg, MSG{hwnd, message, wParam, lParam, 0, {}})) return;
    input->delivered = true;
    std::unique_ptr<QEvent> copy(input->event->clone());
    bool wasRedelivering = g_redelivering;
    g_redelivering = true;
    QCoreApplication::sendEvent(input->receiver, copy.get());
    g_redelivering = wasRedelivering;
}

void processHostEvents() {
    if (std::exchange(g_hostEventsFresh, false) && host::currentClock().isReal()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_hostEventsFresh = true;
    g_hostEventsAt = std::chrono::steady_clock::now();
}

void processHostEventsBeforeLook(HWND hwnd, UINT filterMin, UINT filterMax, bool withQuit, bool waits) {
    MSG msg;
    if (host::currentClock().isReal() && !takeMessage(&msg, hwnd, filterMin, filterMax, false, withQuit) &&
        (waits || std::chrono::steady_clock::now() - g_hostEventsAt < kHostEventsRecent)) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    processHostEvents();
}

bool takeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, bool withQuit) {
    auto posted = std::find_if(g_posted.begin(), g_posted.end(), [&](const MSG& m) {
        return inRange(m.message, filterMin, filterMax) && (!hwnd || forWindow(m.hwnd, hwnd));
    });
    if (posted != g_posted.end()) {
        *msg = *posted;
        if (remove) g_posted.erase(posted);
        return true;
    }
    auto input = std::find_if(g_input.begin(), g_input.end(), [&](const InputMessage& m) {
        return inRange(m.msg.message, filterMin, filterMax) && forWindow(m.msg.hwnd, hwnd);
    });
    if (input != g_input.end()) {
        *msg = input->msg;
        if (remove) {
            g_lastInput = std::move(*input);
            g_input.erase(input);
        }
        return true;
    }
    if (withQuit && g_quitPending && inRange(WM_QUIT, filterMin, filterMax)) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, GetTickCount(), POINT{0, 0}};
        if (remove) g_quitPending = false;
        return true;
    }
    return takeDueTimer(hwnd, msg, remove) && inRange(WM_TIMER, filterMin, filterMax);
}

void waitForMessages() {
    if (!host::currentClock().isReal()) {
        host::ModalObserver* observer = host::modalObserver();
        if (!observer) {
            // Nothing could ever wake the loop: a test set-up fault, reported rather than hung.
            std::fprintf(stderr, "a message loop waits on a manual clock with no modal observer\n");
            std::abort();
        }
        observer->idle();
        return;
    }
    // One timer armed for the next due Windows timer is the only wake-up while idle. It stays
    // armed across waits that end early for the same due time, and is armed again only when
    // the next due time moves.
    static QTimer* wake = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        return t;
    }();
    static std::uint64_t armedFor = 0;
    if (auto due = nextTimerDue()) {
        if (!wake->isActive() || armedFor != *due) {
            std::uint64_t now = host::currentClock().nowMs();
            wake->start(static_cast<int>(std::min<std::uint64_t>(*due > now ? *due - now : 0, 1u << 30)));
            armedFor = *due;
        }
    } else {
        wake->stop();
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    g_hostEventsFresh = true;
    g_hostEventsAt = std::chrono::steady_clock::now();
}

void resetQueueForTesting() {
    g_posted.clear();
    g_input.clear();
    g_quitPending = false;
    g_lastInput = InputMessage{};
}

bool filterMessage(MSG& msg) {
    // A filter may add or remove filters; walk a copy from the innermost.
    auto filters = g_filters;
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        if (std::find(g_filters.begin(), g_filters.end(), *it) == g_filters.end()) continue;
        if ((**it)(msg)) return true;
    }
    return false;
}

ScopedMessageFilter::ScopedMessageFilter(std::function<bool(MSG&)> filter) {
    g_filters.push_back(new std::function<bool(MSG&)>(std::move(filter)));
}

ScopedMessageFilter::~ScopedMessageFilter() {
    // Filters end in the reverse order they began; the newest one is ours.
    const std::function<bool(MSG&)>* mine = g_filters.back();
    g_filters.pop_back();
    delete mine;
}

void pumpMessages() {
    for (;;) {
        processHostEvents();
        MSG msg;
        if (!takeMessage(&msg, nullptr, 0, 0, true, false)) break;
        if (!filterMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void runModalLoop(HWND modalWindow, const std::function<bool()>& ended) { runModalLoop(modalWindow, ended, [] {}); }

void runModalLoop(HWND modalWindow, const std::function<bool()>& ended, const std::function<void()>& started) {
    // A loop may start while a key is handed back to its widget (Enter in Qt's file dialog
    // raises a box); the keys typed in this loop are new input, to be routed as any other.
    struct NewInput {
        bool outer = std::exchange(g_redelivering, false);
        ~NewInput() { g_redelivering = outer; }
    } newInput;
    std::optional<ScopedMessageFilter> dialogKeys;
    if (modalWindow) {
        dialogKeys.emplace([modalWindow](MSG& msg) {
            return forWindow(msg.hwnd, modalWindow) && IsDialogMessage(modalWindow, &msg);
        });
    }
    started();
    while (!ended()) {
        processHostEventsBeforeLook(nullptr, 0, 0, true, true);
        if (ended()) break;
        MSG msg;
        if (!takeMessage(&msg, nullptr, 0, 0, true, true)) {
            waitForMessages();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The loop outside gets the quit request too, as in Windows.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!filterMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace user

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    user::g_posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* w = user::findWindow(hwnd);
    bool posted = std::exchange(user::g_nextCallPosted, false);
    if (!w || !w->proc) return 0;
    user::g_hostEventsFresh = false;
    bool outer = std::exchange(user::g_callPosted, posted);
    LRESULT result = w->proc(hwnd, message, wParam, lParam);
    user::g_callPosted = outer;
    return result;
}

void PostQuitMessage(int exitCode) {
    user::g_quitPending = true;
    user::g_quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    for (;;) {
        user::processHostEventsBeforeLook(hwnd, filterMin, filterMax, true, true);
        if (user::takeMessage(msg, hwnd, filterMin, filterMax, true, true)) return msg->message != WM_QUIT;
        user::waitForMessages();
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    user::processHostEventsBeforeLook(hwnd, filterMin, filterMax, true, false);
    return user::takeMessage(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, true) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    const auto& last = user::g_lastInput;
    if (!last.input || !user::sameMessage(last.msg, *msg)) return FALSE;
    // A double-byte character arrives as two WM_CHAR, lead byte first, as in Windows 3.1.
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    for (char c : last.input->chars) {
        PostMessage(msg->hwnd, charMessage, static_cast<unsigned char>(c), msg->lParam);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        user::g_hostEventsFresh = false;
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
        return 0;
    }
    if (!msg->hwnd || !IsWindow(msg->hwnd)) return 0;
    user::InputMessage dispatching{*msg, nullptr};
    if (user::g_lastInput.input && user::sameMessage(user::g_lastInput.msg, *msg)) dispatching.input = user::g_lastInput.input;
    auto outer = std::exchange(user::g_dispatching, dispatching);
    user::g_nextCallPosted = true;
    LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    user::g_dispatching = outer;
    return result;
}

SHORT GetKeyState(int virtualKey) {
    const auto& input = user::g_lastInput.input;
    if (!input) return 0;
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT: down = input->shift; break;
    case VK_CONTROL: down = input->control; break;
    case VK_MENU: down = input->alt; break;
    default:
        down = (user::g_lastInput.msg.message == WM_KEYDOWN || user::g_lastInput.msg.message == WM_SYSKEYDOWN) &&
               user::g_lastInput.msg.wParam == static_cast<WPARAM>(virtualKey);
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

DWORD GetTickCount() { return static_cast<DWORD>(host::currentClock().nowMs()); }
