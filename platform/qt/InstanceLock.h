// One running copy per user: a lock file named after the product in the user's runtime folder.
// A lock left by a copy that died is taken over.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zentavo {

class InstanceLock {
  public:
    // name: "Zentavo" or "Kelmora". folder: where the lock lies; empty for the user's runtime
    // folder (tests give one of their own).
    explicit InstanceLock(const std::string& name, const std::string& folder = "");
    ~InstanceLock();  // releases the lock
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false while another live copy holds it. Also
    // true when no lock can be made in the folder at all (one we may not write): that says
    // nothing of another copy and must not keep the program from starting.
    bool TryLock();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// How a second start reaches the copy that runs: a local socket beside the lock, on which the
// running copy listens and a refused copy calls, so that the running window comes to the front.
class InstanceBeacon {
  public:
    // name and folder as the lock's.
    explicit InstanceBeacon(const std::string& name, const std::string& folder = "");
    ~InstanceBeacon();
    InstanceBeacon(const InstanceBeacon&) = delete;
    InstanceBeacon& operator=(const InstanceBeacon&) = delete;

    // For the copy that holds the lock (a socket left by a copy that died is taken over):
    // called runs on the event loop at each call of another copy. False when no socket could
    // be made; the program runs on without.
    bool Listen(std::function<void()> called);
    // For a refused copy: asks the running one to come to the front; false when none answered
    // within timeoutMs.
    bool Call(int timeoutMs = 2000) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zentavo
