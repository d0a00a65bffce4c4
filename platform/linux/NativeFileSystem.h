// Files of the letter paths on Linux: every path component is matched without regard to
// case and may hold the wildcards '*' and '?', as the program's file searches expect.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/DriveNamespace.h"
#include "platform/FileSystem.h"
#include "platform/linux/NativeFolders.h"

namespace zentavo {

class NativeFileSystem final : public IFileSystem {
  public:
    explicit NativeFileSystem(const DriveNamespace& drives) : drives_(drives) {}

    std::optional<FoundFile> FindFirst(const std::string& pattern) override;
    std::unique_ptr<IFile> OpenRead(const std::string& path) override;
    void BeginScan() override { folders_.BeginScan(); }
    void EndScan() override { folders_.EndScan(); }

    // The native path of the first entry matching a letter path, or nothing.
    std::optional<std::string> Resolve(const std::string& pattern) const;

  private:
    const DriveNamespace& drives_;
    // Folder listings in lookup order, kept while a scan is open.
    mutable NativeFolders folders_;
};

// Opens a native file for reading; null when it cannot be opened.
std::unique_ptr<IFile> OpenNativeFile(const std::string& nativePath);

}  // namespace zentavo
