#include "platform/win/desktop/command_runner.h"

#include <QProcess>
#include <QStringList>

namespace desktop {
namespace {

class ProcessRunner final : public CommandRunner {
public:
    explicit ProcessRunner(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

    CommandResult run(const std::vector<std::string>& argv) override {
        CommandResult result;
        if (argv.empty()) return result;
        QStringList arguments;
        for (auto it = argv.begin() + 1; it != argv.end(); ++it) arguments << QString::fromStdString(*it);

        QProcess process;
        // A tool must never wait for input from Velmora, nor mix its complaints into the answer.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QString::fromStdString(argv.front()), arguments);
        if (!process.waitForStarted(int(m_timeout.count()))) return result;
        if (!process.waitForFinished(int(m_timeout.count()))) {
            process.kill();
            process.waitForFinished(int(m_timeout.count()));
            result.status = CommandResult::Status::TimedOut;
            return result;
        }
        result.output = process.readAllStandardOutput().toStdString();
        result.status = CommandResult::Status::Finished;
        // A tool that crashed counts as failed, whatever its exit code says.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    }

private:
    std::chrono::milliseconds m_timeout;
};

}  // namespace

std::unique_ptr<CommandRunner> makeProcessRunner(std::chrono::milliseconds timeout) {
    return std::make_unique<ProcessRunner>(timeout);
}

}  // namespace desktop
