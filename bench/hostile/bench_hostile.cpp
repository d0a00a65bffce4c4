// bench_hostile DISCINFO [RUNS] [LIMIT_SECONDS]: loads every hostile disc with discinfo as a
// whole process and prints the median wall time and the peak memory of each, against the goal
// of 2 s and 256 MiB. A run past LIMIT_SECONDS (default 120) is stopped and shown as such, so
// an older discinfo can be measured too.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HostileDiscs.h"

// Each disc from HostileDiscs is written into a temporary folder, then discinfo is spawned on that
// folder up to the requested number of times. RunOnce measures one child process from spawn to
// reaping, taking its peak memory from the kernel's resource usage. main folds the runs of a disc
// into one table row and one verdict, and combines the verdicts for the last line. The discs stay
// on the disk until all have been measured, when the whole temporary root is removed.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Run {
    double wallMs = 0;
    long peakKb = 0;
    bool finished = false;  // exited 0 within the limit
};

// A failed spawn returns the default Run, so its zero time still counts as unfinished and cannot
// meet the goal.
Run RunOnce(const std::string& discinfo, const std::string& folder, double limitSeconds) {
    std::vector<char*> argv{const_cast<char*>(discinfo.c_str()), const_cast<char*>(folder.c_str()),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // Polling without blocking lets one thread both await the child and enforce the limit; the 2
    // ms sleep bounds the idle polling but can add about that much to a measured time.
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == pid) break;
        if (elapsed > limitSeconds) {
            ::kill(pid, SIGKILL);
            // This wait blocks, as the killed child must still be reaped, and it fills in the peak
            // memory reached up to then.
            wait4(pid, &status, 0, &usage);
            run.wallMs = elapsed * 1000;
            run.peakKb = usage.ru_maxrss;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string WriteDisc(const fs::path& root, const zentavo::test::HostileDisc& disc) {
    const fs::path folder = root / disc.name / "VIDEO_TS";
    fs::create_directories(folder);
    for (const auto& [name, bytes] : disc.files) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // VOB contents are never read, only their sizes: sparse files.
    for (const auto& [name, size] : disc.vobs) {
        // resize_file needs an existing file, so an empty one is created and closed first.
        std::ofstream(folder / name, std::ios::binary).close();
        fs::resize_file(folder / name, size);
    }
    return (root / disc.name).string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s DISCINFO [RUNS] [LIMIT_SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string discinfo = argv[1];
    // Text that is not a number gives 0 and is raised to 1, so there is at least one time to take
    // the median of.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const double limit = argc > 3 ? std::atof(argv[3]) : 120.0;

    // mkdtemp replaces the X's in place, hence a writable array.
    char pattern[] = "/tmp/zentavo-hostile-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const fs::path root = pattern;

    std::printf("hostile discs through %s: median of %d runs, stopped after %.0f s\n",
                discinfo.c_str(), runs, limit);
    std::printf("%-18s %12s %14s  %s\n", "disc", "median ms", "peak RSS MiB", "goal");
    bool allMet = true;
    for (const auto& disc : zentavo::test::HostileDiscs()) {
        const std::string folder = WriteDisc(root, disc);
        std::vector<double> walls;
        long peakKb = 0;
        bool finished = true;
        for (int i = 0; i < runs; ++i) {
            const Run run = RunOnce(discinfo, folder, limit);
            walls.push_back(run.wallMs);
            peakKb = std::max(peakKb, run.peakKb);
            finished = finished && run.finished;
            if (!run.finished) break;  // one stopped run says enough
        }
        std::sort(walls.begin(), walls.end());
        // With an even count this is the upper of the two middle times: 1500 and 120000 ms give
        // 120000.
        const double median = walls[walls.size() / 2];
        // Linux reports ru_maxrss in KiB, so 256 MiB is 262144 here.
        const bool met = finished && median <= 2000.0 && peakKb <= 256L * 1024;
        allMet = allMet && met;
        std::printf("%-18s %12.1f %14.1f  %s%s\n", disc.name.c_str(), median,
                    static_cast<double>(peakKb) / 1024.0, met ? "met" : "MISSED",
                    finished ? "" : " (stopped or failed)");
    }
    fs::remove_all(root);
    std::printf("goal (every disc <= 2 s and <= 256 MiB): %s\n", allMet ? "met" : "missed");
    return 0;
}
