// A stand-in for Ripper and Burner: reports how it was started into the file named by
// ZENTAVO_CHILD_REPORT (written whole, then renamed into place), then, when ZENTAVO_CHILD_HOLD
// names a FIFO, runs until the test writes to it and closes it.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // A test that fails before it lets us go must not leave us running.
    alarm(120);
    if (const char* report = std::getenv("ZENTAVO_CHILD_REPORT")) {
        const std::string draft = std::string(report) + ".draft";
        if (std::FILE* out = std::fopen(draft.c_str(), "w")) {
            std::fprintf(out, "pid %d\nargc %d\nargv0 %s\n", static_cast<int>(getpid()), argc,
                         argv[0]);
            std::fprintf(out, "policy %d\n", sched_getscheduler(0));
            char cwd[4096] = "";
            if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = '\0';
            std::fprintf(out, "cwd %s\n", cwd);
            struct sigaction pipe {};
            sigaction(SIGPIPE, nullptr, &pipe);
            std::fprintf(out, "sigpipe %s\n", pipe.sa_handler == SIG_DFL ? "default" : "changed");
            sigset_t blocked;
            sigprocmask(SIG_BLOCK, nullptr, &blocked);
            int blockedCount = 0;
            for (int s = 1; s < NSIG; ++s) blockedCount += sigismember(&blocked, s) == 1;
            std::fprintf(out, "blocked %d\n", blockedCount);
            // Open files, the report itself and the folder listing aside.
            std::string fds;
            if (DIR* dir = opendir("/proc/self/fd")) {
                while (dirent* entry = readdir(dir)) {
                    if (entry->d_name[0] == '.') continue;
                    const int fd = std::atoi(entry->d_name);
                    if (fd == dirfd(dir) || fd == fileno(out)) continue;
                    fds += (fds.empty() ? "" : ",") + std::to_string(fd);
                }
                closedir(dir);
            }
            std::fprintf(out, "fds %s\n", fds.c_str());
            std::fclose(out);
            std::rename(draft.c_str(), report);
        }
    }
    if (const char* hold = std::getenv("ZENTAVO_CHILD_HOLD")) {
        const int fd = open(hold, O_RDONLY);
        char c;
        while (fd >= 0 && read(fd, &c, 1) > 0) {
        }
    }
    return 0;
}
