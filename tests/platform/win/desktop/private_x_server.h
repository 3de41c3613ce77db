// A private X server for tests: Xvfb (or Xorg) picks a free display number itself and writes
// it to a pipe once it accepts connections, so nothing waits on a guess.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace desktop::test {

class PrivateXServer {
public:
    // Xorg from a configuration file (the dummy video driver's, for RandR outputs of its own),
    // writing its log to the file named.
    struct Xorg {
        std::string config;
        std::string log;
    };

    // screen as WxHxD; options go to Xvfb after the usual ones (e.g. -extension NAME).
    explicit PrivateXServer(const std::string& screen, const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"-screen", "0", screen};
        args.insert(args.end(), options.begin(), options.end());
        start("Xvfb", args);
    }
    // As the console's own server, but sharing the terminal and switching to none.
    explicit PrivateXServer(const Xorg& xorg) {
        start("Xorg", {"-config", xorg.config, "-logfile", xorg.log, "-novtswitch", "-sharevts"});
    }
    ~PrivateXServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    void start(const std::string& program, const std::vector<std::string>& options) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // A test killed at its time-out runs no destructor: the server ends with it all the same.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(ready[0]);
            // The server reports each display number it finds taken; the test has no use for that.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            // -noreset: without it the server starts over when its last client leaves, and a
            // test connecting right then is refused.
            std::vector<std::string> args = {program, "-displayfd", fd, "-noreset", "-nolisten", "tcp"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execvp(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        // Bounded: a server that has not started within this is a failed test, not a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd poller{ready[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&poller, 1, int(left.count())) <= 0) break;
            char chunk[16];
            const ssize_t n = ::read(ready[0], chunk, sizeof chunk);
            if (n <= 0) break;
            number.append(chunk, std::size_t(n));
        }
        ::close(ready[0]);
        if (number.find('\n') != std::string::npos) m_name = ":" + number.substr(0, number.find('\n'));
    }

    pid_t m_pid = -1;
    std::string m_name;
};

}  // namespace desktop::test
