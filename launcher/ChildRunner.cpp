// The worker starts the program before it lowers itself to idle priority, so the program gets
// the launcher's own priority rather than the waiting thread's.
#include "launcher/ChildRunner.h"

#include <QMetaObject>
#include <QObject>
#include <system_error>
#include <thread>

#include "launcher/LauncherDlg.h"
#include "platform/linux/ChildProcess.h"

namespace zentavo {

FrontWindowLink::FrontWindowLink(CLauncherDlg& window, QObject& receiver)
    : window_(&window), receiver_(&receiver) {}

void FrontWindowLink::Post(std::function<void(CLauncherDlg&)> call) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!receiver_) return;
    // Queued calls to one receiver run in the order they were posted; calls still queued when
    // the receiver is destroyed are dropped with it.
    QMetaObject::invokeMethod(
        receiver_,
        [self = shared_from_this(), call = std::move(call)] {
            if (self->window_) call(*self->window_);
        },
        Qt::QueuedConnection);
}

void FrontWindowLink::Detach() {
    std::lock_guard<std::mutex> hold(mutex_);
    window_ = nullptr;
    receiver_ = nullptr;
}

int RunChildProgram(const LaunchRequest& request) {
    const StartedProgram child = StartProgram(request.executablePath);
    LowerThreadToIdle();
    FrontWindowLink& front = *request.frontWindow;
    if (!child.Started()) {
        // One call, so that the buttons change only once the user has closed the message.
        front.Post([](CLauncherDlg& window) {
            window.ShowStartFailure();
            window.SetDisableMainBtn("1");
            window.SetDisableMainBtn("0");
        });
        return 0;
    }
    front.Post([](CLauncherDlg& window) { window.SetDisableMainBtn("1"); });
    WaitForProgramEnd(child.pid);
    front.Post([](CLauncherDlg& window) { window.SetDisableMainBtn("0"); });
    return 0;
}

bool StartChildWorker(LaunchRequest request) {
    try {
        // Detached: the launcher keeps no list of its workers, and may end while one waits.
        std::thread(RunChildProgram, std::move(request)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace zentavo
