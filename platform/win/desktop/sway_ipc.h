// sway's IPC socket (the i3 protocol): a command or a request for the outputs or the window
// tree, and the compositor's JSON answer; tests put a recording channel in its place.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace desktop {

class SwayIpc {
public:
    virtual ~SwayIpc() = default;
    // Sends one RUN_COMMAND message; the JSON answer, or nullopt when the socket failed.
    virtual std::optional<std::string> runCommand(const std::string& command) = 0;
    // Sends one GET_OUTPUTS message; the JSON list of outputs, or nullopt.
    virtual std::optional<std::string> getOutputs() = 0;
    // Sends one GET_TREE message; the JSON tree of outputs, workspaces and windows, or nullopt.
    virtual std::optional<std::string> getTree() = 0;
};

// The socket at socketPath (sway names it in SWAYSOCK); every step is bounded by the time-out.
std::unique_ptr<SwayIpc> makeSwaySocket(std::string socketPath, std::chrono::milliseconds timeout);

}  // namespace desktop
