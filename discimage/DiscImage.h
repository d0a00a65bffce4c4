// The file system of a DVD-Video disc image (.iso): UDF as the discs carry it. Read through an
// IFile; every structure and extent is checked against the image's size, and the tree it builds
// is bounded however the image is made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace zentavo {

// Where a run of a file's bytes lies in the image.
struct ImageExtent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct ImageEntry {
    std::string name;
    std::string folded;  // the name in lower case, for lookups
    bool isFolder = false;
    std::uint64_t size = 0;             // a file's length: what its extents hold
    std::vector<ImageExtent> extents;   // a file's bytes, in order
    std::vector<std::size_t> children;  // a folder's entries, in lookup order (see SortedListing)
};

class CDiscImage {
  public:
    // The most entries, folder depth and folder bytes one image may hold: far beyond what a disc
    // or its copy holds, and small enough that a hostile image costs nothing.
    static constexpr std::size_t kMaxEntries = 16384;
    static constexpr int kMaxDepth = 16;
    static constexpr std::uint64_t kMaxFolderBytes = std::uint64_t{1} << 20;

    // Null when the file holds no UDF file system that can be read. An image with ISO 9660
    // alone is none: libdvdread, which converts the disc, reads an image's UDF side only, and
    // a catalogue shown from the other side would be a disc that cannot be ripped.
    static std::unique_ptr<CDiscImage> Read(IFile& image);

    // The logical volume's name as the image stores it.
    const std::string& Label() const { return label_; }
    const std::vector<ImageEntry>& Entries() const { return entries_; }  // [0] is the root

    // The first entry, in lookup order, matching names that may hold '*' and '?' (matched
    // without regard to case, depth first as the native search does); the root for no names.
    std::optional<FoundFile> FindFirst(const std::vector<std::string>& names) const;
    // A file's bytes, read through image (a file of the image opened for it alone); null for a
    // folder or a name that is not there.
    std::unique_ptr<IFile> OpenRead(const std::vector<std::string>& names,
                                    std::unique_ptr<IFile> image) const;

  private:
    CDiscImage() = default;
    std::optional<std::size_t> Find(std::size_t folder, const std::vector<std::string>& names,
                                    std::size_t index) const;

    std::string label_;
    std::vector<ImageEntry> entries_;
    friend class ImageTreeBuilder;
};

}  // namespace zentavo
