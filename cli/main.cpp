// zentavo-rip: converts a DVD-Video disc into one video file without a window, with Ripper's
// stored settings. It needs no display: the engine writes no picture.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/RipperApp.h"
#include "cli/HeadlessRip.h"
#include "cli/RipOptions.h"
#include "platform/linux/RuntimeFolder.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtSettingsStore.h"

namespace {

// Ctrl-C, SIGTERM and SIGHUP (a closed terminal) reach the event loop through a pipe: the
// rip is stopped on the window thread's equivalent, never inside the signal handler.
int interruptPipe[2] = {-1, -1};
volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(interruptPipe[1], &byte, 1);
}

void CatchInterrupts() {
    if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting on the terminal takes its default at once. A second
    // Ctrl-C ends the program the ordinary way, should stopping hang.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

// A reader of standard output or error that went away (a pipe into a program that ended) is
// no reason to die in the middle of a rip: the write fails with EPIPE and the rip goes on.
void IgnoreClosedPipes() {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // libvlc's own console log (its decoders' complaints about a disc's first frames) would
    // break the progress line; the program's engine messages still say why a job failed.
    // VLC_VERBOSE=0 or higher brings it back. No other thread runs yet to read the environment.
    ::setenv("VLC_VERBOSE", "-1", 0);  // NOLINT(concurrency-mt-unsafe)
    IgnoreClosedPipes();
    zentavo::EnsureRuntimeFolder();  // before Qt looks for it, and warns when it is unset
    QCoreApplication application(argc, argv);
    const zentavo::RipperAppPaths paths = zentavo::CurrentAppPaths();

    const zentavo::ParsedOptions parsed =
        zentavo::ParseRipOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << paths.appName << ": " << parsed.error << "\n"
                  << zentavo::UsageText(paths.appName);
        return zentavo::kExitUsage;
    }
    if (parsed.options->help) {
        std::cout << zentavo::UsageText(paths.appName);
        return zentavo::kExitConverted;
    }

    if (const auto problem = zentavo::HomeFolderProblem(std::getenv("HOME"))) {
        std::cerr << paths.appName << ": " << *problem << "\n";
        return zentavo::kExitNoHome;
    }

    // One rip per user, whichever program runs it: Ripper's lock.
    zentavo::InstanceLock lock(zentavo::kProductName);
    if (!lock.TryLock()) {
        std::cerr << zentavo::kProductName << ": " << zentavo::kSecondCopyText << "\n";
        return zentavo::kExitOtherCopy;
    }
    zentavo::QtSettingsStore settings;  // Ripper's, never written here

    zentavo::MachineOwnServices machine(zentavo::RunDrives(*parsed.options));
    zentavo::HeadlessServices services;
    services.moduleFolder = paths.moduleFolder;
    services.appName = paths.appName;
    services.settings = &settings;
    services.in = &std::cin;
    services.out = &std::cout;
    services.err = &std::cerr;
    services.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
    services.errorIsTerminal = ::isatty(STDERR_FILENO) == 1;
    services.interrupted = [] { return interrupted != 0; };
    services.machine = machine.Services();
    CatchInterrupts();
    zentavo::CHeadlessRip rip(*parsed.options, services);

    std::unique_ptr<QSocketNotifier> notifier;
    if (interruptPipe[0] >= 0) {
        notifier = std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [&rip] {
            char byte = 0;
            while (::read(interruptPipe[0], &byte, 1) > 0) {
            }
            rip.Interrupt();
        });
    }
    return rip.Run();
}
