// The output files of a rip, whose streams libavformat reads back: whether a finished file holds
// the video the profile asked for, in any container.
#pragma once

#include <memory>

#include "platform/DriveNamespace.h"
#include "platform/OutputFiles.h"

namespace zentavo {

// Every file operation is the inner one's; HoldsVideo opens the file at the native path behind
// the letter path and looks at its streams.
class ProbedOutputFiles final : public IOutputFiles {
  public:
    ProbedOutputFiles(IOutputFiles& inner, const DriveNamespace& drives)
        : inner_(inner), drives_(drives) {}

    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    std::optional<std::uint64_t> FileSize(const std::string& path) override {
        return inner_.FileSize(path);
    }
    bool RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
    bool CreateFolder(const std::string& path) override { return inner_.CreateFolder(path); }
    bool RenameFile(const std::string& from, const std::string& to, bool replace) override {
        return inner_.RenameFile(from, to, replace);
    }
    std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                       std::uint64_t offset,
                                                       std::size_t count) override {
        return inner_.ReadBytes(path, offset, count);
    }
    std::optional<bool> HoldsVideo(const std::string& path) override;

  private:
    IOutputFiles& inner_;
    const DriveNamespace& drives_;
};

// Whether the media file at a native path holds a video stream; nothing when libavformat cannot
// read it.
std::optional<bool> FileHoldsVideo(const std::string& nativePath);

}  // namespace zentavo
