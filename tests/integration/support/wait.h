// Bounded waiting: a desktop answers in its own time, so a case polls for the state it
// expects and gives up at a deadline instead of sleeping a guessed while.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// Polls the condition every 50 ms until it holds (true) or the time-out has passed (false).
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace test
