// What the system tells about its drive letters: which exist, and what each volume is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentavo {

struct VolumeInformation {
    std::string fileSystemName;  // "UDF", "EXT4", ...
    std::string label;
};

class IDrives {
  public:
    virtual ~IDrives() = default;
    // Bit mask of present drive letters, bit 0 = A.
    virtual std::uint32_t GetLogicalDrives() = 0;
    // Volume facts of a drive root such as "D:" (a trailing backslash is allowed);
    // nothing when the drive has no readable volume.
    virtual std::optional<VolumeInformation> GetVolumeInformation(const std::string& root) = 0;
    // A letter path as a person reads it: the machine's own path where the system has another
    // form ("~/Converted Videos" for "C:\Converted Videos"); as written otherwise.
    virtual std::string ShownPath(const std::string& letterPath) const { return letterPath; }
};

}  // namespace zentavo
