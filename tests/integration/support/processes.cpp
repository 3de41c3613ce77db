#include "tests/integration/support/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> flatten(const Environment& environment) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    return entries;
}

// Forks a child in a new process group that runs argv with the environment; its standard
// output goes to outputFd (or the log), standard error to the log, standard input is empty.
pid_t spawn(const std::vector<std::string>& argv, const Environment& environment, const std::string& logFile,
            int outputFd) {
    std::vector<std::string> entries = flatten(environment);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setpgid(0, 0);
    // A case killed at its time-out runs no destructor: its programs end with it all the same.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(outputFd >= 0 ? outputFd : log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
}

// Waits for the child to end, at most until the deadline; its exit status when it ended.
bool reap(pid_t pid, Clock::time_point deadline, int& status) {
    while (true) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const Environment& environment, const std::string& logFile)
    : m_pid(spawn(argv, environment, logFile, -1)) {}

Process::~Process() { stop(); }

bool Process::running() {
    if (m_pid <= 0 || m_ended) return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) m_ended = true;
    return !m_ended;
}

bool Process::stop(std::chrono::milliseconds timeout) {
    if (m_pid <= 0) return true;
    int status = 0;
    bool byItself = true;
    if (!m_ended) {
        ::kill(-m_pid, SIGTERM);
        if (!reap(m_pid, Clock::now() + timeout, status)) {
            byItself = false;
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
    }
    // What the program started and left behind in its group goes too.
    ::kill(-m_pid, SIGKILL);
    m_pid = -1;
    m_ended = true;
    return byItself;
}

RunResult run(const std::vector<std::string>& argv, const Environment& environment, const std::string& logFile,
              std::chrono::milliseconds timeout) {
    RunResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return result;
    const pid_t pid = spawn(argv, environment, logFile, out[1]);
    ::close(out[1]);
    const auto deadline = Clock::now() + timeout;
    // Read until the tool closes its output (a daemon it leaves behind may keep it open:
    // the deadline still holds).
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd poller{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&poller, 1, int(left)) <= 0) break;
        char chunk[4096];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        result.output.append(chunk, std::size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    if (pid > 0 && reap(pid, deadline, status)) {
        result.finished = WIFEXITED(status);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (pid > 0) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return result;
}

std::string pathOf(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
    return {};
}

bool onPath(const std::string& program) { return !pathOf(program).empty(); }

}  // namespace test
