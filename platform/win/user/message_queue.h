// The inside of the message queue, for the units of the window core: input from Qt joins
// the queue with the event it came from, so that DefWindowProc can hand that event back to
// the widget when no one consumed the message.
#pragma once

#include "platform/win/user/window.h"

#include <QEvent>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace user {

// A key event that became a message.
struct NativeInput {
    QPointer<QObject> receiver;   // the widget Qt gave the event to
    std::unique_ptr<QEvent> event;
    std::string chars;            // the code page 932 bytes it types, for TranslateMessage
    bool shift = false;           // modifier state when the key went down or up
    bool control = false;
    bool alt = false;
    bool delivered = false;
};

// Queues a message of user input after the posted ones, as Windows orders them.
void postInput(const MSG& msg, std::shared_ptr<NativeInput> input);
// Hands the key event behind the message being dispatched back to its widget, once.
void redeliverInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// True while a key event is being handed back, so the input filter lets it pass.
bool redeliveringInput();

// Runs Qt's pending events without waiting, then deletes the widgets of destroyed windows.
void processHostEvents();
// The same before a look for a message for `hwnd` in the range. On a real clock, while the
// queue holds none, a loop that `waits` leaves the pass to its wait, which runs whatever Qt
// has pending before it blocks; a look that does not wait leaves it out when Qt's events
// were processed under a millisecond ago. An idle tick then polls once, in its wait.
void processHostEventsBeforeLook(HWND hwnd, UINT filterMin, UINT filterMax, bool withQuit, bool waits);
// Takes (or looks at) the next message for `hwnd` and its children in Windows' order: posted
// messages, input, the quit request (unless `withQuit` is false), then due timers.
bool takeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, bool withQuit);
// Waits until something may have arrived: Qt events or the next due timer on a real clock;
// the modal observer's idle() on a manual one.
void waitForMessages();

}  // namespace user
