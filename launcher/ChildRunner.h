// The child program runner: one worker thread per started program, which starts it, waits for
// its end and tells the front window both, on the window's own thread and in that order.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QObject;

namespace zentavo {

class CLauncherDlg;

// The worker's way back to the front window. What the worker posts runs on the window's thread,
// in the order posted, while the window lives; once the window has let go (Detach), posts are
// dropped: a launcher closed while its child runs must not be reached when the child ends.
class FrontWindowLink : public std::enable_shared_from_this<FrontWindowLink> {
  public:
    // receiver lives on the window's thread and stays until Detach has been called.
    FrontWindowLink(CLauncherDlg& window, QObject& receiver);

    // From any thread. The link must be held by a shared_ptr.
    void Post(std::function<void(CLauncherDlg&)> call);
    // From the window's thread, before the window and the receiver go.
    void Detach();

  private:
    std::mutex mutex_;
    CLauncherDlg* window_;  // read and cleared on the window's thread only
    QObject* receiver_;     // guarded by mutex_
};

// Made on the window's thread; the worker owns it from then on.
struct LaunchRequest {
    std::string executablePath;
    std::shared_ptr<FrontWindowLink> frontWindow;
};

// The worker thread's body: start the program, tell the window "started" (or that the start
// failed), wait for the program's end, tell the window "ended".
int RunChildProgram(const LaunchRequest& request);

// Starts a detached worker running RunChildProgram; false when no thread could be made.
bool StartChildWorker(LaunchRequest request);

}  // namespace zentavo
