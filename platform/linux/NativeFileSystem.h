// Files of the letter paths on Linux: every path component is matched without regard to
// case and may hold the wildcards '*' and '?', as the program's file searches expect. A disc
// image (a regular file) on the way is read as the folder it stands for.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "discimage/DiscImage.h"
#include "platform/DriveNamespace.h"
#include "platform/FileSystem.h"
#include "platform/linux/NativeFolders.h"

namespace zentavo {

class NativeFileSystem final : public IFileSystem {
  public:
    explicit NativeFileSystem(const DriveNamespace& drives) : drives_(drives) {}

    std::optional<FoundFile> FindFirst(const std::string& pattern) override;
    std::unique_ptr<IFile> OpenRead(const std::string& path) override;
    void BeginScan() override;
    void EndScan() override;

    // The native path of the first entry matching a letter path, or nothing. Nothing inside
    // a disc image has a native path of its own.
    std::optional<std::string> Resolve(const std::string& pattern) const;

  private:
    // A path that reaches into a disc image: the image's native path and the names below it.
    struct InImage {
        std::string image;
        std::vector<std::string> names;
    };
    std::optional<InImage> ImagePart(const std::string& pattern) const;
    // The image's file system, read anew outside a scan; null when the file is no image.
    const CDiscImage* ImageAt(const std::string& nativePath);

    const DriveNamespace& drives_;
    // Folder listings in lookup order, kept while a scan is open.
    mutable NativeFolders folders_;
    int scanDepth_ = 0;
    // The images read during the open scan (null: not an image), or the last one read.
    std::map<std::string, std::unique_ptr<CDiscImage>> images_;
};

// The disc image a native path lies in ("/x/disc.iso" for "/x/disc.iso/VIDEO_TS"): the nearest
// part of it that exists, when that is a regular file. Nothing for a path that exists or that
// lies below a folder.
std::optional<std::string> ImageHolding(const std::string& nativePath);

// Opens a native file for reading; null when it cannot be opened.
std::unique_ptr<IFile> OpenNativeFile(const std::string& nativePath);

}  // namespace zentavo
