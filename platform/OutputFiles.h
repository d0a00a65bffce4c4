// The files a rip writes: tests and clean-up of output paths, which are the program's letter
// paths ("C:\Converted Videos\MOVIE.mpg"). Names are taken exactly: no wildcards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentavo {

class IOutputFiles {
  public:
    virtual ~IOutputFiles() = default;
    // True when a file or folder of that path exists.
    virtual bool Exists(const std::string& path) = 0;
    // Size of the file at path; nothing when there is no such file.
    virtual std::optional<std::uint64_t> FileSize(const std::string& path) = 0;
    // Deletes the file at path (never a folder); false when nothing was deleted.
    virtual bool RemoveFile(const std::string& path) = 0;
    // Creates one folder; false when it was not created, also when it exists already.
    virtual bool CreateFolder(const std::string& path) = 0;
};

}  // namespace zentavo
