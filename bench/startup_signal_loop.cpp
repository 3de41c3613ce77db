// Sends an ending signal (SIGTERM, SIGINT, SIGHUP) to Velmora at random moments of its
// start-up, counted from the moment the program was loaded (its exec), and counts the runs
// that did not end cleanly (exit code 0). Not a test: the moments are real time.
// Usage: startup_signal_loop [runs per signal] [latest moment in ms] [earliest moment in ms]
//        [velmora executable]
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Starts the program; returns once it has been loaded (the exec closed the pipe).
pid_t launch(const std::string& exe) {
    int loaded[2];
    if (pipe2(loaded, O_CLOEXEC) != 0) std::exit(2);
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(loaded[1]);
    char ignored;
    while (read(loaded[0], &ignored, 1) < 0) {
    }
    close(loaded[0]);
    return child;
}

// Waits for the child, up to 10 s after the signal; one still running is killed then.
int waitFor(pid_t child) {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    double latest = argc > 2 ? std::atof(argv[2]) : 60;
    double earliest = argc > 3 ? std::atof(argv[3]) : 0;
    std::string exe = argc > 4 ? argv[4] : (fs::path(argv[0]).parent_path() / "../velmora").string();
    std::string home = (fs::temp_directory_path() / "velmora-signals-XXXXXX").string();
    if (!mkdtemp(home.data())) return 2;
    for (const char* dir : {"config", "cache", "state", "runtime"}) fs::create_directories(home + "/" + dir);
    chmod((home + "/runtime").c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::mt19937 random(13);
    std::uniform_real_distribution<double> moment(earliest / 1000, latest / 1000);
    int failures = 0;
    for (auto [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}) {
        std::map<int, int> unclean;  // by wait status
        int count = 0;
        for (int i = 0; i < runs; ++i) {
            pid_t child = launch(exe);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(moment(random));
            while (std::chrono::steady_clock::now() < deadline) {
            }
            kill(child, signal);
            int status = waitFor(child);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++unclean[status];
                ++count;
            }
        }
        std::printf("%s %.0f to %.0f ms after the exec: %d of %d runs did not end cleanly", name, earliest, latest, count,
                    runs);
        for (auto [status, n] : unclean) {
            if (WIFSIGNALED(status)) std::printf("; %d ended by signal %d", n, WTERMSIG(status));
            else std::printf("; %d with exit code %d", n, WEXITSTATUS(status));
        }
        std::printf("\n");
        failures += count;
    }
    fs::remove_all(home);
    return failures == 0 ? 0 : 1;
}
