// Child processes for the tests: a program started with its arguments as given, never through
// a shell, so paths with spaces or quotes reach it unchanged.
#pragma once

#include <string>
#include <vector>

namespace zentavo::test {

// Where the child's standard error goes.
enum class ErrorOutput {
    Inherit,  // the test's own, so that it shows in the test log
    Merge,    // into the captured standard output, in the order written
    Discard,
};

struct ProcessResult {
    int exitCode = -1;  // -1 when the program could not be started or did not exit by itself
    std::string output;
};

// Runs args[0] (a path; PATH is not searched) with args[1...] and collects its standard output;
// its standard input is empty.
ProcessResult RunProcess(const std::vector<std::string>& args,
                         ErrorOutput errors = ErrorOutput::Inherit);

}  // namespace zentavo::test
