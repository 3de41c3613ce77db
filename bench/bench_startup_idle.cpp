// Velmora as a process, next to a minimal Qt Widgets program (minimal_qt) on the same
// machine, both on the offscreen platform with fresh home and XDG folders: the time from
// launch to a minimised window waiting in its event loop, and what a minute of waiting
// costs (CPU time, wake-ups, resident memory).
//
// Neither program is told it is measured. A program has its minimised window once its main
// thread first waits in poll(2) and stays there: both create and minimise the window before
// their event loop starts, and the loop waits in poll. The kernel shows where a thread waits
// in /proc/<pid>/syscall. CPU time comes from /proc/<pid>/stat (in clock ticks, 10 ms) and,
// to the nanosecond, from the schedstat of each thread; wake-ups are the voluntary context
// switches of all its threads, from /proc/<pid>/task/*/status; the resident memory is VmRSS.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long the main thread must stay in poll before the program counts as waiting.
constexpr auto kSettled = std::chrono::milliseconds(50);
constexpr auto kLaunchLimit = std::chrono::seconds(20);

// The programs sit beside this benchmark (minimal_qt) and one folder up (velmora).
std::string programPath(const std::string& relative) {
    return (fs::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One launched program with its own home, config, cache and runtime folders; ended with
// SIGTERM (Velmora closes its window as on logout) and reaped when it goes.
class Launched {
public:
    explicit Launched(const std::string& program) {
        char pattern[] = "/tmp/velmora-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8"};
        if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            fs::path dir = fs::path(m_root) / name;
            fs::create_directories(dir);
            fs::permissions(dir, fs::perms::owner_all);
            env.push_back(std::string(name) + "=" + dir.string());
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = program;
        char* argv[] = {path.data(), nullptr};
        m_started = Clock::now();
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            throw std::runtime_error("cannot start " + path);
        }
    }

    ~Launched() {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        fs::remove_all(m_root);
    }

    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    // Seconds from the launch to the first moment of the wait in poll that lasted.
    double secondsToWaiting() const {
        std::optional<Clock::time_point> since;
        for (;;) {
            auto now = Clock::now();
            if (now - m_started > kLaunchLimit) throw std::runtime_error("the program never waited");
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) throw std::runtime_error("the program ended");
            if (!waitsInPoll()) {
                since.reset();
            } else if (!since) {
                since = now;
            } else if (now - *since >= kSettled) {
                return std::chrono::duration<double>(*since - m_started).count();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    struct Usage {
        double cpuSeconds = 0;      // from stat, in clock ticks
        double cpuNanoseconds = 0;  // from the threads' schedstat
        long wakeUps = 0;
        long residentKb = 0;
    };

    Usage usage() const {
        Usage u;
        std::string stat = readAll(proc("stat"));
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        long utime = 0;
        long stime = 0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        u.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
        for (const auto& task : fs::directory_iterator(proc("task"))) {
            u.wakeUps += statusValue(readAll(task.path().string() + "/status"), "voluntary_ctxt_switches:");
            std::istringstream schedstat(readAll(task.path().string() + "/schedstat"));
            double onCpu = 0;
            if (schedstat >> onCpu) u.cpuNanoseconds += onCpu;
        }
        u.residentKb = statusValue(readAll(proc("status")), "VmRSS:");
        return u;
    }

private:
    std::string proc(const std::string& entry) const { return "/proc/" + std::to_string(m_pid) + "/" + entry; }

    bool waitsInPoll() const {
        std::istringstream call(readAll(proc("syscall")));
        long number = -1;
        if (!(call >> number)) return false;
#ifdef SYS_poll
        if (number == SYS_poll) return true;
#endif
        return number == SYS_ppoll;
    }

    static long statusValue(const std::string& status, const std::string& key) {
        auto at = status.find(key);
        return at == std::string::npos ? 0 : std::stol(status.substr(at + key.size()));
    }

    std::string m_root;
    pid_t m_pid = 0;
    Clock::time_point m_started;
};

void BM_LaunchToMinimisedWindow(benchmark::State& state, const char* program) {
    std::string path = programPath(program);
    for (auto _ : state) {
        Launched launched(path);
        state.SetIterationTime(launched.secondsToWaiting());
        state.counters["rss_kb"] = static_cast<double>(launched.usage().residentKb);
    }
}
BENCHMARK_CAPTURE(BM_LaunchToMinimisedWindow, velmora, "../velmora")
    ->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaunchToMinimisedWindow, minimal_qt, "minimal_qt")
    ->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The argument is the idle time in seconds.
void BM_IdleCost(benchmark::State& state, const char* program) {
    std::string path = programPath(program);
    const auto seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Launched launched(path);
        launched.secondsToWaiting();
        Launched::Usage before = launched.usage();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        Launched::Usage after = launched.usage();
        state.SetIterationTime(seconds);
        state.counters["cpu_ms"] = (after.cpuNanoseconds - before.cpuNanoseconds) / 1e6;
        state.counters["cpu_stat_ms"] = (after.cpuSeconds - before.cpuSeconds) * 1000.0;
        state.counters["wakeups"] = static_cast<double>(after.wakeUps - before.wakeUps);
        state.counters["rss_kb"] = static_cast<double>(after.residentKb);
    }
}
BENCHMARK_CAPTURE(BM_IdleCost, velmora, "../velmora")
    ->Arg(60)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleCost, minimal_qt, "minimal_qt")
    ->Arg(60)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
