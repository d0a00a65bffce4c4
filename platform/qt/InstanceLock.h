// One running copy per user: a lock file named after the product in the user's runtime folder.
// A lock left by a copy that died is taken over.
#pragma once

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

}  // namespace zentavo
