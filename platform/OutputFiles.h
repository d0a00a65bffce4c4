// The files a rip writes: tests and clean-up of output paths, which are the program's letter
// paths ("C:\Converted Videos\MOVIE.mpg"). Names are taken exactly: no wildcards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // Gives the file at from the name to in one step. An existing file of that name is
    // replaced only when replace is true; false when nothing was renamed.
    virtual bool RenameFile(const std::string& from, const std::string& to, bool replace) = 0;
    // Up to count bytes of the file at path from offset, fewer at its end; nothing when the
    // file cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                               std::uint64_t offset,
                                                               std::size_t count) = 0;
    // Whether the media file at path holds a video stream, when this machine can read its
    // container; nothing when it cannot tell (a file it cannot read, or no reader at all).
    virtual std::optional<bool> HoldsVideo(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
};

}  // namespace zentavo
