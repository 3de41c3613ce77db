// Kills saves of a long list at random moments, in both ways a save is made (a new file
// beside the list, or the list written in place where its folder takes no new file), and
// counts the lists left damaged: neither the old bytes nor the new ones, right after the
// kill and once the next start has undone what it can. Usage: save_kill_loop [kills] [paths]
#include "platform/afx/archive.h"
#include "platform/afx/safe_save.h"
#include "platform/win/kernel/file_replace.h"
#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A list file of `count` paths, each naming a picture of the given stem.
std::string listBytes(int count, const std::string& stem) {
    std::string out;
    out += static_cast<char>(count & 0xFF);
    out += static_cast<char>(count >> 8);
    for (int i = 0; i < count; ++i) {
        std::string path = "C:\\WALL\\" + stem + std::to_string(i) + ".BMP";
        out += static_cast<char>(path.size());
        out += path;
    }
    out += std::string("\x01\\C\x00\x00\x00", 6);
    return out;
}

// Saves the bytes through an archive as the document's Save does; exits 0 when saved.
[[noreturn]] void saveAndExit(const std::string& bytes) {
    test::PermissionsEnforced asAnyUser;
    CSafeSaveFile file;
    if (!file.Open("D:\\LIST.VM")) _exit(1);
    try {
        CArchive ar(&file, CArchive::store);
        for (std::size_t at = 0; at < bytes.size(); at += 64) {
            ar.Write(bytes.data() + at, static_cast<UINT>(std::min<std::size_t>(64, bytes.size() - at)));
        }
        ar.Close();
        file.Close();
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

std::string readAll(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string out;
    if (!f) return out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    std::fclose(f);
    return out;
}

int temporaries(const std::string& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().filename().string().rfind(".velmora-save-", 0) == 0;
    return n;
}

struct Tally {
    int damagedAtKill = 0;   // neither old nor new right after the kill
    int damaged = 0;         // still so once the next start has run
    int killedMidway = 0;    // kills that came before the save had ended
    int temporariesLeft = 0; // temporaries beside the list right after the kill
    int temporariesKept = 0; // temporaries still there after the next start and save
    int recordsKept = 0;     // files in the state folder after the next start
};

Tally run(const test::TempHost& host, bool inPlace, int kills, const std::string& oldList, const std::string& newList) {
    const std::string work = host.root() + "/work";
    const std::string list = work + "/LIST.VM";
    auto prepare = [&] {
        fs::permissions(work, fs::perms::owner_all);
        std::FILE* f = std::fopen(list.c_str(), "wb");
        std::fwrite(oldList.data(), 1, oldList.size(), f);
        std::fclose(f);
        if (inPlace) fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec);
    };
    // How long a save takes, so that the kills fall across the whole of one.
    double saveSeconds = 0;
    for (int i = 0; i < 5; ++i) {
        prepare();
        auto start = Clock::now();
        pid_t child = fork();
        if (child == 0) saveAndExit(newList);
        int status = 0;
        waitpid(child, &status, 0);
        saveSeconds = std::max(saveSeconds, std::chrono::duration<double>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || readAll(list) != newList) {
            std::fprintf(stderr, "a save that was not killed failed (status %d)\n", status);
            std::exit(1);
        }
    }
    std::mt19937 random(inPlace ? 2 : 1);
    std::uniform_real_distribution<double> moment(0, saveSeconds * 1.1);
    Tally tally;
    for (int i = 0; i < kills; ++i) {
        prepare();
        pid_t child = fork();
        if (child == 0) saveAndExit(newList);
        auto deadline = Clock::now() + std::chrono::duration<double>(moment(random));
        while (Clock::now() < deadline) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        tally.killedMidway += WIFSIGNALED(status);
        auto damaged = [&] {
            std::string bytes = readAll(list);
            return bytes != oldList && bytes != newList;
        };
        tally.damagedAtKill += damaged();
        tally.temporariesLeft += temporaries(work);
        // The next start, then the next save of the list.
        kernel::finishInterruptedSaves();
        tally.damaged += damaged();
        for (const auto& entry : fs::directory_iterator(host.state() + "/velmora")) tally.recordsKept += !entry.path().empty();
        fs::permissions(work, fs::perms::owner_all);
        if (kernel::replaceFile(list, oldList) != 0) std::fprintf(stderr, "the next save failed\n");
        tally.temporariesKept += temporaries(work);
    }
    std::printf("%-9s save of %zu bytes (%.1f ms): damaged %d of %d after the next start (%d right after the kill); "
                "%d kills came before the save ended; temporaries left by a kill: %d, after the next save: %d; "
                "records left after the next start: %d\n",
                inPlace ? "in-place" : "beside", newList.size(), saveSeconds * 1000, tally.damaged, kills,
                tally.damagedAtKill, tally.killedMidway, tally.temporariesLeft, tally.temporariesKept, tally.recordsKept);
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    int paths = argc > 2 ? std::atoi(argv[2]) : 32767;
    test::TempHost host;
    host.makeDir("work");
    test::mapDrive(host, 'D', host.root() + "/work");
    const std::string oldList = listBytes(paths, "OLD");
    const std::string newList = listBytes(paths, "NEWER");
    Tally beside = run(host, false, kills, oldList, newList);
    Tally inPlace = run(host, true, kills, oldList, newList);
    return beside.damaged + inPlace.damaged == 0 ? 0 : 1;
}
