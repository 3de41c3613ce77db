// A command runner for tests: records every command line and answers as the test says
// (by default, every tool succeeds with no output).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/desktop/command_runner.h"

namespace desktop::test {

struct RunnerLog {
    std::vector<std::vector<std::string>> commands;
    std::function<CommandResult(const std::vector<std::string>&)> answer = [](const std::vector<std::string>&) {
        return CommandResult{CommandResult::Status::Finished, 0, {}};
    };
};

class RecordingRunner final : public CommandRunner {
public:
    explicit RecordingRunner(std::shared_ptr<RunnerLog> log) : m_log(std::move(log)) {}
    CommandResult run(const std::vector<std::string>& argv) override {
        m_log->commands.push_back(argv);
        return m_log->answer(argv);
    }

private:
    std::shared_ptr<RunnerLog> m_log;
};

inline CommandResult finished(int exitCode, std::string output = {}) {
    return {CommandResult::Status::Finished, exitCode, std::move(output)};
}
inline CommandResult timedOut() { return {CommandResult::Status::TimedOut, -1, {}}; }
inline CommandResult notStarted() { return {CommandResult::Status::NotStarted, -1, {}}; }

}  // namespace desktop::test
