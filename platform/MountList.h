// The machine's mounted volumes as the mount table lists them, and what changed between two
// readings of it: a new mount is a device arrival, a vanished one a removal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentavo {

struct MountEntry {
    std::string device;      // "/dev/sr0"
    std::string mountPoint;  // "/media/cdrom0", octal escapes of the table decoded
    std::string type;        // "udf", "ext4", ...

    bool operator==(const MountEntry&) const = default;
};

// The lines of /proc/self/mounts (or /etc/mtab); malformed lines are skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// Whether a mount is a device's (a block device under /dev/): the table also lists the system's
// own mounts (proc, tmpfs, cgroups...), whose coming and going is no device notice.
bool IsDeviceMount(const MountEntry& entry);

struct MountChange {
    std::vector<MountEntry> arrived;  // in the new reading only, in its order
    std::vector<MountEntry> removed;  // in the old reading only, in its order
};

MountChange DiffMounts(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after);

}  // namespace zentavo
