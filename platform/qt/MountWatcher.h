// Device arrival and removal notices from the mount table: the kernel marks /proc/self/mounts
// readable-with-priority whenever it changes, so the watcher wakes only then (no polling).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MountList.h"

namespace zentavo {

class MountWatcher {
  public:
    struct Handlers {
        std::function<void(const MountEntry&)> arrival;
        std::function<void(const MountEntry&)> removal;
        // Which differences between two readings are told: every mount's by default.
        std::function<MountChange(const std::vector<MountEntry>& before,
                                  const std::vector<MountEntry>& after)>
            changes = DiffMounts;
    };

    // Watches the table at path (tests give a file of their own and call Reread). Runs on the
    // thread that makes it, through that thread's event loop. Anything at path but a regular
    // file (a FIFO, a device) reads as an empty table.
    explicit MountWatcher(Handlers handlers, std::string path = "/proc/self/mounts");
    ~MountWatcher();
    MountWatcher(const MountWatcher&) = delete;
    MountWatcher& operator=(const MountWatcher&) = delete;

    // Reads the table again and reports what changed since the last reading: first every
    // removal, then every arrival, so a disc swapped between two readings reads as the old
    // disc leaving and the new one coming. A reading that fails changes nothing. A handler must
    // not destroy the watcher.
    void Reread();

    // The table as last read; empty when it could not be read.
    const std::vector<MountEntry>& Mounts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zentavo
