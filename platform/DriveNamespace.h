// Drive letters over a Linux file tree: C: is the home folder, virtual drives from
// ZENTAVO_DRIVES and mounted UDF volumes from D: upward, Z: is "/". Built from a list of
// mounted volumes, so the letter assignment is a pure function that tests can drive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Drives.h"

namespace zentavo {

struct MountedVolume {
    std::string root;            // mount point, "/media/cdrom0"
    std::string device;          // "/dev/sr0"
    std::string fileSystemType;  // "udf", "ext4", ...
    std::string label;
};

struct VirtualDrive {
    char letter;         // 'D'
    std::string folder;  // native folder that plays the drive's root
};

// Parses "D=/native/folder;E=/other". Malformed entries are skipped; a letter given twice
// keeps its first folder. Letters A to C and Z are reserved and skipped as well.
std::vector<VirtualDrive> ParseVirtualDrives(const std::string& setting);

class DriveNamespace;

// The drive letters as they stand now, asked anew where a disc or a volume may have come or gone
// since (every engine job, every tray request, every dialog).
using DriveNamespaceSource = std::function<std::unique_ptr<DriveNamespace>()>;

class DriveNamespace final : public IDrives {
  public:
    enum class Kind { None, Home, Virtual, Udf, Root };
    struct Drive {
        Kind kind = Kind::None;
        std::string folder;  // native root, no trailing slash except for "/"
        std::string device;  // block device, when the drive is a mounted volume
        VolumeInformation volume;
    };

    DriveNamespace(const std::string& home, const std::vector<MountedVolume>& volumes,
                   const std::vector<VirtualDrive>& virtualDrives);

    std::uint32_t GetLogicalDrives() override;
    std::optional<VolumeInformation> GetVolumeInformation(const std::string& root) override;

    const Drive* DriveOf(char letter) const;
    // "D:\VIDEO_TS\x.ifo" -> "<root of D>/VIDEO_TS/x.ifo"; nothing for an unassigned letter or
    // a path that is not a letter path. Names are not resolved: case is matched later.
    std::optional<std::string> ToNative(const std::string& letterPath) const;
    // The letter path of a native absolute path, through the drive with the longest root
    // that holds it (Z: when no other does).
    std::string ToLetter(const std::string& nativePath) const;

  private:
    std::array<Drive, 26> drives_{};
    const MountedVolume* VolumeHolding(const std::string& nativePath,
                                       const std::vector<MountedVolume>& volumes) const;
};

}  // namespace zentavo
