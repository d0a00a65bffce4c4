// bench_startup RIPPER BARE_WINDOW DISC [RUNS]: starts Ripper as a whole process (offscreen)
// without a disc and with the sample disc on D:, and a bare Qt Quick window, and prints the
// median time to the first painted frame, the peak memory, and the CPU Ripper takes while idle
// with the disc loaded.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs two programs as child processes again and again and prints a table of their start-up cost.
// Measure drives each run: it spawns the child with a changed environment, reads its standard
// error through a pipe until the first-frame line appears, samples memory and, if asked, CPU from
// /proc, then kills and reaps it. The figures must be read before the kill, since the /proc
// entries go with the process. main measures the bare window first, then Ripper without and with a
// disc, all in one temporary home folder, and prints rows only when all three succeeded.
extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    int errors = -1;  // read end of the child's standard error
};

// This process's environment with env's NAME=value entries put in place of their names'.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env) {
    // Names are compared whole, up to the equals sign, so an entry for HOME replaces HOME=/root
    // but leaves HOMEPAGE=x alone.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return nameOf(mine) == nameOf(entry);
        });
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), env.begin(), env.end());
    return all;
}

Child Spawn(const std::string& program, const std::vector<std::string>& env) {
    // Made before the fork: between fork and exec the child may only make async-signal-safe
    // calls, and the environment functions are not.
    const std::vector<std::string> entries = ChildEnvironment(env);
    // These pointers reach into the strings of entries, which must stay unchanged until execve has
    // read them. The closing null pointer is how execve finds the end of the list.
    std::vector<char*> envp;
    envp.reserve(entries.size() + 1);
    for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // The child writes its standard error into fds[1] and the parent reads fds[0]. The parent
    // closes its own copy of the write end, because a read reports the end only once no process
    // holds that end open.
    int fds[2];
    if (::pipe(fds) != 0) return {};
    // A program that cannot be started ends the child with 127, which the parent sees as the end
    // of the pipe. _exit skips the flushing of stdio buffers copied by the fork, so table text
    // still waiting in the parent is not printed twice.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads the child's standard error until a line holds marker; false at its end.
bool WaitForLine(int fd, const std::string& marker, std::string& seen) {
    char buffer[4096];
    for (;;) {
        // The text is searched before reading, and seen is kept by the caller. A marker split over
        // two reads is therefore found, and so is a second marker that arrived in the same read as
        // the first.
        if (seen.find(marker) != std::string::npos) return true;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
}

// The field is given with its colon and matched at the start of a line; atol then skips the blanks
// and stops before the unit. The result is 0 when the field or the whole file is missing.
long StatusKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return 0;
}

double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses as the second field and may itself hold blanks or
    // parentheses, so counting starts after the last closing one. Skipping that and the blank
    // lands on field 3, which is why the loop counts from 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    // Both counts are in clock ticks. At 100 ticks a second, 150 user and 50 system ticks give 2.0
    // seconds.
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

void Stop(Child& child) {
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.errors);
}

struct Result {
    std::vector<double> firstFrameMs;
    long peakKb = 0;
    // Negative means not measured, which the table shows as a dash; a measured 0 is printed as a
    // figure.
    double idleCpuPercent = -1;
};

// Takes its own copy to sort. For an even count it gives the upper of the two middle values: of
// 10, 20, 30 and 40 it returns 30.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Nothing when a run shows no first frame.
std::optional<Result> Measure(const std::string& program, const std::vector<std::string>& env,
                              int runs, bool idle) {
    Result result;
    for (int i = 0; i < runs; ++i) {
        // The clock starts before the spawn, so the time includes building the environment, the
        // fork and the exec.
        const auto start = std::chrono::steady_clock::now();
        Child child = Spawn(program, env);
        std::string seen;
        if (!WaitForLine(child.errors, "first frame", seen)) {
            std::fprintf(stderr, "%s gave no first frame:\n%s\n", program.c_str(), seen.c_str());
            Stop(child);
            return std::nullopt;
        }
        result.firstFrameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        // Idle CPU is sampled in the first run only, since it adds over six seconds. After the
        // search is reported done, one more second lets the child settle before the five-second
        // window opens.
        if (idle && i == 0) {
            WaitForLine(child.errors, "start-up search done", seen);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const double before = CpuSeconds(child.pid);
            std::this_thread::sleep_for(std::chrono::seconds(5));
            // A share of one core: 0.05 s of CPU within the 5 s gives 1 %.
            result.idleCpuPercent = (CpuSeconds(child.pid) - before) / 5.0 * 100.0;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        // The largest peak of all runs is kept, while the times are reduced to a median later.
        result.peakKb = std::max(result.peakKb, StatusKb(child.pid, "VmHWM:"));
        Stop(child);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s RIPPER BARE_WINDOW DISC [RUNS]\n", argv[0]);
        return 2;
    }
    // Text that is no number reads as 0 and is raised to one run, so the medians never come from
    // an empty list.
    const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 7;
    char home[] = "/tmp/zentavo-bench-home-XXXXXX";
    if (!::mkdtemp(home)) return 1;
    // Settings and runtime files go to the new empty home instead of the user's own. The logging
    // rule turns on the start-up category's info messages, which go to the standard error being
    // watched.
    const std::vector<std::string> common = {
        "QT_QPA_PLATFORM=offscreen", std::string("HOME=") + home,
        std::string("XDG_RUNTIME_DIR=") + home, std::string("XDG_CONFIG_HOME=") + home,
        "QT_LOGGING_RULES=zentavo.startup.info=true"};
    auto with = [&](const std::string& extra) {
        std::vector<std::string> env = common;
        env.push_back(extra);
        return env;
    };

    std::printf("start-up, offscreen, software Qt Quick: median of %d runs\n", runs);
    std::printf("%-22s %16s %14s %14s\n", "", "first frame ms", "peak RSS MiB", "idle CPU %");
    const std::optional<Result> bare = Measure(argv[2], common, runs, false);
    const std::optional<Result> empty = Measure(argv[1], with("ZENTAVO_DRIVES="), runs, false);
    const std::optional<Result> disc =
        Measure(argv[1], with(std::string("ZENTAVO_DRIVES=D=") + argv[3]), runs, true);
    // The home is removed before the results are checked, so a failed measurement leaves no folder
    // behind either.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (!bare || !empty || !disc) return 1;
    auto row = [](const char* name, const Result& r) {
        std::printf("%-22s %16.1f %14.1f", name, Median(r.firstFrameMs),
                    static_cast<double>(r.peakKb) / 1024.0);
        if (r.idleCpuPercent >= 0)
            std::printf(" %14.2f\n", r.idleCpuPercent);
        else
            std::printf(" %14s\n", "-");
    };
    row("bare Qt Quick window", *bare);
    row("Ripper, no disc", *empty);
    row("Ripper, sample disc", *disc);
    // Against the bare window measured beside it, so that a loaded machine moves both alike.
    const double bareMs = Median(bare->firstFrameMs), emptyMs = Median(empty->firstFrameMs);
    // With a bare median of 40 ms and 95 ms for Ripper, this prints 2.4 x and +15.0 ms, as 95 - 2
    // * 40 is 15.
    std::printf(
        "Ripper without a disc against the bare window: %.1f x its first frame "
        "(%+.1f ms over twice it), %+.1f MiB\n",
        emptyMs / bareMs, emptyMs - 2 * bareMs,
        static_cast<double>(empty->peakKb - bare->peakKb) / 1024.0);
    std::printf(
        "goals: first frame <= 150 ms and peak <= 60 MiB without a disc; within twice the "
        "bare window's first frame and 10 ms, 15-20 MiB over its peak; 0 %% idle CPU\n");
    return 0;
}
