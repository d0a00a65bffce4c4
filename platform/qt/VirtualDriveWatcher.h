// Arrival and removal notices for virtual drives. A virtual drive is a folder standing for a
// drive, so its folder coming or going is what a disc coming or going is to a real drive: the
// notice a mount gives for a disc.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/DriveNamespace.h"

namespace zentavo {

class VirtualDriveWatcher {
  public:
    struct Handlers {
        std::function<void(char letter)> arrival;
        std::function<void(char letter)> removal;
    };

    // Watches the folders of drives through the folders that hold them (a folder renamed or
    // deleted away changes its parent). Runs on the thread that makes it, through that
    // thread's event loop.
    VirtualDriveWatcher(Handlers handlers, std::vector<VirtualDrive> drives);
    ~VirtualDriveWatcher();
    VirtualDriveWatcher(const VirtualDriveWatcher&) = delete;
    VirtualDriveWatcher& operator=(const VirtualDriveWatcher&) = delete;

    // Looks at every folder again and reports what changed since the last look: removals
    // first, then arrivals. A handler must not destroy the watcher.
    void Recheck();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zentavo
