// Files of the letter paths on Linux: every path component is matched without regard to
// case and may hold the wildcards '*' and '?', as the program's file searches expect.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DriveNamespace.h"
#include "platform/FileSystem.h"

namespace zentavo {

// Matches a name against a pattern with '*' and '?', ASCII letters compared without case.
bool WildcardMatch(const std::string& pattern, const std::string& name);

class NativeFileSystem final : public IFileSystem {
  public:
    explicit NativeFileSystem(const DriveNamespace& drives) : drives_(drives) {}

    std::optional<FoundFile> FindFirst(const std::string& pattern) override;
    std::unique_ptr<IFile> OpenRead(const std::string& path) override;
    void BeginScan() override { ++scanDepth_; }
    void EndScan() override;

    // The native path of the first entry matching a letter path, or nothing.
    std::optional<std::string> Resolve(const std::string& pattern) const;

    struct Entry {
        std::string name;
        std::string folded;
    };

  private:
    std::optional<std::string> ResolveFrom(const std::string& folder,
                                           const std::vector<std::string>& parts,
                                           std::size_t index) const;
    using Listing = std::shared_ptr<const std::vector<Entry>>;
    Listing ListingOf(const std::string& folder) const;

    const DriveNamespace& drives_;
    int scanDepth_ = 0;
    // Folder listings in name order, kept while a scan is open: a disc load looks at the
    // same folder hundreds of times.
    mutable std::map<std::string, Listing> listings_;
};

// Opens a native file for reading; null when it cannot be opened.
std::unique_ptr<IFile> OpenNativeFile(const std::string& nativePath);

}  // namespace zentavo
