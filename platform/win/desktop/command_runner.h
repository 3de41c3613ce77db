// Runs a desktop's own command-line tool with a short time-out, for the backends whose
// interface is a command; tests put a recording runner in its place.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

struct CommandResult {
    enum class Status { Finished, NotStarted, TimedOut };
    Status status = Status::NotStarted;
    int exitCode = -1;
    std::string output;  // what the tool wrote to its standard output

    bool succeeded() const { return status == Status::Finished && exitCode == 0; }
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs argv[0] (looked up in PATH) with the rest as its arguments, no shell between.
    virtual CommandResult run(const std::vector<std::string>& argv) = 0;
};

// The real runner: a tool that has not ended within the time-out is killed.
std::unique_ptr<CommandRunner> makeProcessRunner(std::chrono::milliseconds timeout);

}  // namespace desktop
