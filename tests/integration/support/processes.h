// The desktop programs of an integration case, run as child processes with an environment
// of the case's own: started in a process group of their own, so that whatever they start
// themselves ends with them, and never waited for without a time-out.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace test {

using Environment = std::map<std::string, std::string>;

// A program that runs beside the test (an X server, a desktop, a window manager).
class Process {
public:
    // Starts argv[0] (looked up in PATH); its output goes to logFile. Not started: !running().
    Process(const std::vector<std::string>& argv, const Environment& environment, const std::string& logFile);
    ~Process();  // stop()
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    // Whether it has not ended yet.
    bool running();
    // Asks it to end (SIGTERM to its group); after the time-out it is killed. True when it
    // ended by itself within the time-out.
    bool stop(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

struct RunResult {
    bool finished = false;  // false: not started, or killed at the time-out
    int exitCode = -1;
    std::string output;  // standard output; standard error goes to the log
    bool succeeded() const { return finished && exitCode == 0; }
};

// Runs a tool to its end, killed when it outlives the time-out.
RunResult run(const std::vector<std::string>& argv, const Environment& environment, const std::string& logFile,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Where the program of that name is on PATH; "" when it is not.
std::string pathOf(const std::string& program);
// Whether a program of that name is on PATH.
bool onPath(const std::string& program);

}  // namespace test
