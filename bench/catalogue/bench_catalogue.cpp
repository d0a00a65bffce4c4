// bench_catalogue DISCINFO LSDVD DISC [RUNS]: times discinfo against lsdvd reading the same disc,
// as whole processes taking turns, and prints both medians, their ratio and both peak memories.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    long peakKb = 0;
};

double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// Both programs' output goes to /dev/null: the benchmark measures reading, not printing to a
// terminal. lsdvd's stderr goes too, since libdvdread complains on every run about the disc's
// 297 titles; a failing run is still caught by its exit status.
bool RunOnce(const std::vector<std::string>& args, Sample& sample) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    const auto end = std::chrono::steady_clock::now();

    sample.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    sample.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    sample.peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Contender {
    const char* name;
    std::vector<std::string> command;
    std::vector<double> wall, cpu;
    long peakKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s DISCINFO LSDVD DISC [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc == 5 ? std::atoi(argv[4]) : 15;
    if (runs < 1) {
        std::fprintf(stderr, "%s: RUNS must be a positive number\n", argv[0]);
        return 2;
    }
    const std::string disc = argv[3];
    Contender contenders[] = {{"discinfo", {argv[1], disc}, {}, {}},
                              {"lsdvd", {argv[2], "-x", disc}, {}, {}}};

    // Warm-up: the disc's files come into the page cache and the programs' own pages too.
    constexpr int kWarmUp = 2;
    for (int i = 0; i < kWarmUp + runs; ++i) {
        for (Contender& c : contenders) {
            Sample s;
            if (!RunOnce(c.command, s)) {
                std::fprintf(stderr, "%s: %s failed on %s; run it by hand to see why\n", argv[0],
                             c.name, disc.c_str());
                return 1;
            }
            if (i < kWarmUp) continue;
            c.wall.push_back(s.wallMs);
            c.cpu.push_back(s.cpuMs);
            c.peakKb = std::max(c.peakKb, s.peakKb);
        }
    }

    std::printf("catalogue of %s: %d runs each, taking turns, after %d warm-up runs\n",
                disc.c_str(), runs, kWarmUp);
    std::printf("%-10s %14s %13s %13s\n", "", "median wall ms", "median cpu ms", "peak rss KiB");
    for (const Contender& c : contenders) {
        std::printf("%-10s %14.2f %13.2f %13ld\n", c.name, Median(c.wall), Median(c.cpu), c.peakKb);
    }
    const double ratio = Median(contenders[0].wall) / Median(contenders[1].wall);
    std::printf("ratio discinfo/lsdvd (median wall): %.2f (goal <= 1.00)\n", ratio);
    return 0;
}
