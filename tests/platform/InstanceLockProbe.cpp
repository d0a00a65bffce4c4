// A second copy for the single-instance lock tests: instance_lock_probe NAME FOLDER [hold].
// Exits 0 when it got the lock and 1 when it was refused; with hold it prints "held" and keeps
// the lock until its standard input closes or it is killed.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/qt/InstanceLock.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: instance_lock_probe NAME FOLDER [hold]\n", stderr);
        return 2;
    }
    zentavo::InstanceLock lock(argv[1], argv[2]);
    if (!lock.TryLock()) return 1;
    if (argc > 3 && std::strcmp(argv[3], "hold") == 0) {
        std::puts("held");
        std::fflush(stdout);
        char c = 0;
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, &c, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
    }
    return 0;
}
