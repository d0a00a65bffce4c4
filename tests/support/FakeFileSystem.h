// In-memory files under letter paths, and a drive list, for tests of the core.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/FileSystem.h"

namespace zentavo::test {

class FakeFileSystem final : public IFileSystem {
  public:
    // path is a letter path such as "D:\VIDEO_TS\VIDEO_TS.IFO"; folders are implied.
    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes);
    void AddFile(const std::string& path, std::uint64_t size);  // contents not needed
    void Remove(const std::string& path);
    // Reads of this file deliver at most limit bytes in all, as a failing device would.
    void SetReadLimit(const std::string& path, std::size_t limit);

    std::optional<FoundFile> FindFirst(const std::string& pattern) override;
    std::unique_ptr<IFile> OpenRead(const std::string& path) override;

    // Every pattern the code searched for, in order.
    const std::vector<std::string>& Searches() const { return searches_; }
    // Read calls made on files opened from here.
    int ReadCalls() const { return *readCalls_; }

  private:
    struct File {
        std::vector<std::uint8_t> bytes;
        std::uint64_t size = 0;
        std::size_t readLimit = static_cast<std::size_t>(-1);
    };
    std::shared_ptr<int> readCalls_ = std::make_shared<int>(0);
    std::map<std::string, File> files_;  // keyed by the path as given
    std::vector<std::string> searches_;
};

class FakeDrives final : public IDrives {
  public:
    // A drive present with the given file system name; "" gives a drive without a volume.
    void Add(char letter, const std::string& fileSystemName, const std::string& label = "");
    std::uint32_t GetLogicalDrives() override;
    std::optional<VolumeInformation> GetVolumeInformation(const std::string& root) override;

    std::vector<std::string> queried;  // roots asked for, in order

  private:
    std::map<char, VolumeInformation> drives_;
};

}  // namespace zentavo::test
