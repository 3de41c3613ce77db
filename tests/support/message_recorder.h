// A recording window procedure for message-sequence tests: every message a recording window
// gets is kept with how it came (sent or posted), and a test compares what one window got
// with a table of expected rows.
#pragma once

#include "platform/win/user/window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace test {

enum class Via { Sent, Posted };
inline constexpr Via sent = Via::Sent;
inline constexpr Via posted = Via::Posted;

struct Recorded {
    HWND hwnd;
    UINT message;
    Via via;
    WPARAM wParam;
    LPARAM lParam;
};

// One row of an expected sequence; an absent wParam or lParam matches any value.
struct Expected {
    UINT message;
    Via via;
    std::optional<WPARAM> wParam = std::nullopt;
    std::optional<LPARAM> lParam = std::nullopt;
    HWND hwnd = nullptr;  // nullptr matches any window
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The recorder that recording windows write to while it lives.
    static MessageRecorder* current();

    void record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // What `hwnd` (every window when nullptr) got of `messages` (all of them when empty), in order.
    std::vector<Recorded> of(HWND hwnd, const std::vector<UINT>& messages = {}) const;
    void clear() { m_recorded.clear(); }

private:
    std::vector<Recorded> m_recorded;
    MessageRecorder* m_previous;
};

// Compares a recorded sequence with a table; the failure shows both side by side.
::testing::AssertionResult sequenceIs(const std::vector<Recorded>& got, const std::vector<Expected>& expected);

// A window procedure that records, then does the default processing.
LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers (once) a class of recording plain windows and returns its name.
LPCSTR recordingClass();

std::string messageName(UINT message);

}  // namespace test
