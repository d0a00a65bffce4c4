// Drive letters over a Linux file tree: C: is the home folder, virtual drives from
// ZENTAVO_DRIVES and mounted UDF volumes from D: upward, Z: is "/". Built from a list of
// mounted volumes, so the letter assignment and the letter-path resolver are pure functions that
// tests can drive.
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

// Matches a name against a pattern with '*' and '?', ASCII letters compared without case.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// folder + "/" + name, without doubling the slash of "/".
std::string JoinNative(const std::string& folder, const std::string& name);

// A letter path taken apart: its drive letter (as written) and the names below the drive's
// root, "." left out and ".." taking back the name before it. A ".." at the root stays at the
// root, as on the program's home platform, so a letter path never leaves its drive.
struct LetterPathParts {
    char letter = '\0';
    std::vector<std::string> names;
};
// Nothing for a path that is not a letter path ("relative\x", "", a name holding a NUL that
// the system calls would cut short).
std::optional<LetterPathParts> SplitLetterPath(const std::string& letterPath);

// One entry of a native folder, with its case-folded name for lookups.
struct FolderEntry {
    std::string name;
    std::string folded;
};
// A folder's entries in lookup order: case-folded name first, stored spelling second.
using FolderListing = std::vector<FolderEntry>;
FolderListing SortedListing(std::vector<std::string> names);

// The native folders as the resolver reads them (tests give a tree of their own).
class IFolderLister {
  public:
    virtual ~IFolderLister() = default;
    // The entries of a native folder in lookup order, without "." and ".."; null when there is
    // no folder there that can be read.
    virtual std::shared_ptr<const FolderListing> List(const std::string& nativeFolder) = 0;
};

// How the names of a letter path meet the names stored in a folder; both ignore case.
enum class NameMatch {
    // File searches: '*' and '?' are wildcards and only what exists is found, the first full
    // match in lookup order (depth first, so a folder without the rest is passed over).
    Pattern,
    // Output files: names as written, the exact stored spelling first, else the first that
    // differs only in case; a name that is not stored is taken as given, and so is the rest.
    Name,
};

class DriveNamespace;

// The drive letters as they stand now, asked anew where a disc or a volume may have come or gone
// since (every engine job, every tray request, every dialog).
// A native path as a person reads it: home ("/home/ann") and what lies below it written with
// "~" ("~/Converted Videos"), any other path as it is.
std::string ShownNativePath(const std::string& nativePath, const std::string& home);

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
    // The native path, the home folder written "~"; a path of no drive as written.
    std::string ShownPath(const std::string& letterPath) const override;

    const Drive* DriveOf(char letter) const;
    // "D:\VIDEO_TS\x.ifo" -> "<root of D>/VIDEO_TS/x.ifo"; nothing for an unassigned letter or
    // a path that is not a letter path. Names are not looked up: they keep the case written.
    std::optional<std::string> ToNative(const std::string& letterPath) const;
    // The native path of a letter path with its names looked up in folders: always the drive's
    // folder or a path below it. Nothing for an unassigned letter, a path that is not a letter
    // path, or (Pattern) when nothing matches.
    std::optional<std::string> Resolve(const std::string& letterPath, NameMatch match,
                                       IFolderLister& folders) const;
    // The letter path of a native absolute path, through the drive with the longest root
    // that holds it (Z: when no other does).
    std::string ToLetter(const std::string& nativePath) const;

  private:
    std::array<Drive, 26> drives_{};
    const MountedVolume* VolumeHolding(const std::string& nativePath,
                                       const std::vector<MountedVolume>& volumes) const;
};

}  // namespace zentavo
