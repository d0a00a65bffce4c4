// Programs started as children of this one, that may outlive it: started with this process's
// environment and current folder, without arguments, open files or our signal handling, and
// waited for on the thread that started them.
#pragma once

#include <sys/types.h>

#include <string>

namespace zentavo {

struct StartedProgram {
    pid_t pid = -1;
    int error = 0;  // errno of a failed start; 0 when the program runs
    bool Started() const { return error == 0; }
};

// Starts the program at path (argv[0] is the path, nothing else). The child gets the calling
// thread's scheduling, so a thread that will wait at idle priority starts it first.
StartedProgram StartProgram(const std::string& path);

// Waits, without limit, for the started program to end and collects it, so no zombie is left.
void WaitForProgramEnd(pid_t pid);

// Moves the calling thread to the idle scheduling class: it only ever waits.
void LowerThreadToIdle();

}  // namespace zentavo
