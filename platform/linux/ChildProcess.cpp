// posix_spawn rather than QProcess: a QProcess kills its program when it is destroyed, and a
// program started from the launcher must run on when the launcher closes.
#include "platform/linux/ChildProcess.h"

#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace zentavo {

StartedProgram StartProgram(const std::string& path) {
    StartedProgram started;
    // A path the system would cut short could name another file: refuse it as unstartable.
    if (path.empty() || path.size() >= PATH_MAX) {
        started.error = path.empty() ? ENOENT : ENAMETOOLONG;
        return started;
    }
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t files;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&files);
    // The child starts as a program started from the desktop would: no blocked signals and
    // every signal at its default action (we may ignore SIGPIPE; it should not).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Our open files stay ours (the standard streams excepted): a child holding one of them,
    // a lock file above all, would keep it busy after we end.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);

    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    started.error = posix_spawn(&started.pid, path.c_str(), &files, &attributes, argv, environ);
    if (!started.Started()) started.pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return started;
}

void WaitForProgramEnd(pid_t pid) {
    if (pid <= 0) return;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void LowerThreadToIdle() {
    sched_param parameters{};
    parameters.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameters);
}

}  // namespace zentavo
