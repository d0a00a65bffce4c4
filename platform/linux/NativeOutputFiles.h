// Output files of the letter paths on Linux, through the drive namespace. Existing folders and
// files are found without regard to case, as on the program's home platform; a new name is
// used as given.
#pragma once

#include <optional>
#include <string>

#include "platform/DriveNamespace.h"
#include "platform/OutputFiles.h"

namespace zentavo {

// The native path of a letter path: every component that exists is taken in its stored
// spelling (an exact match first, else one that differs only in case), the rest as given.
// Nothing when the path lies on no drive; never a path outside the drive's folder.
std::optional<std::string> ResolveOutputPath(const DriveNamespace& drives,
                                             const std::string& letterPath);

class NativeOutputFiles final : public IOutputFiles {
  public:
    explicit NativeOutputFiles(const DriveNamespace& drives) : drives_(drives) {}

    bool Exists(const std::string& path) override;
    std::optional<std::uint64_t> FileSize(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to, bool replace) override;
    std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                       std::uint64_t offset,
                                                       std::size_t count) override;

  private:
    const DriveNamespace& drives_;
};

}  // namespace zentavo
