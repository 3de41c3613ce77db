// A sway IPC channel for tests: records every command and answers with what the test holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/sway_ipc.h"

namespace desktop::test {

struct IpcLog {
    std::vector<std::string> commands;
    std::optional<std::string> answer = R"([ { "success": true } ])";
    std::optional<std::string> outputs;  // GET_OUTPUTS' answer
    std::optional<std::string> tree;     // GET_TREE's answer
};

class RecordingIpc final : public SwayIpc {
public:
    explicit RecordingIpc(IpcLog& log) : m_log(log) {}
    std::optional<std::string> runCommand(const std::string& command) override {
        m_log.commands.push_back(command);
        return m_log.answer;
    }
    std::optional<std::string> getOutputs() override { return m_log.outputs; }
    std::optional<std::string> getTree() override { return m_log.tree; }

private:
    IpcLog& m_log;
};

}  // namespace desktop::test
