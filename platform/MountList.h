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

// Whether a mount can be a disc's: a block device under /dev/ that is an optical drive
// (sr, scd, cdrom, dvd...) or holds a file system a DVD-Video disc is written in (udf,
// iso9660), as an image mounted through a loop device does. The table also lists the system's
// own mounts (proc, tmpfs, cgroups), a container's overlays, snaps' squashfs images and hard
// disks and sticks, whose coming and going says nothing of a disc.
bool IsDiscMount(const MountEntry& entry);

struct MountChange {
    std::vector<MountEntry> arrived;  // in the new reading only, in its order
    std::vector<MountEntry> removed;  // in the old reading only, in its order
};

MountChange DiffMounts(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after);

// The changes that are a disc put in or taken out: those of disc mounts (IsDiscMount) whose
// device has no other mount that stays, so that binding a mounted disc elsewhere (as desktops
// and containers do) or undoing that bind is neither.
MountChange DiscChanges(const std::vector<MountEntry>& before,
                        const std::vector<MountEntry>& after);

}  // namespace zentavo
