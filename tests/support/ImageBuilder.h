// Small UDF disc images built in memory, laid out as `genisoimage -dvd-video` lays out its UDF
// side (anchor at 256, one partition, short allocation descriptors), so that a test shows the
// bytes it damages. And a file over held bytes to read them through.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace zentavo::test {

class UdfImageBuilder {
  public:
    // Paths below the image's root with '/' between names; a file's folders must be added first.
    void AddFolder(const std::string& path);
    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes);
    // A second name in a folder for an entry added before: an identifier pointing at the same
    // file entry, as a hard link would be.
    void AddAlias(const std::string& path, const std::string& target);
    void SetLabel(std::string label) { label_ = std::move(label); }
    // The volume descriptors right after the anchor and the partition after them, so that
    // everything but 256 empty sectors is small (the fuzz target's form).
    void SetCompact() { compact_ = true; }

    std::vector<std::uint8_t> Build();

    // Where Build put things, as offsets in the image ("" is the root).
    std::size_t FileEntryAt(const std::string& path) const { return Placed(path).fileEntry; }
    // The identifier that names path in its folder.
    std::size_t IdentifierAt(const std::string& path) const { return Placed(path).identifier; }
    std::uint32_t BlockOf(const std::string& path) const { return Placed(path).block; }
    std::size_t PartitionStart() const { return compact_ ? 260 : 288; }  // sector

    // Offsets inside a file entry and a file identifier that tests damage.
    static constexpr std::size_t kExtentLength = 176;  // the first short allocation descriptor
    static constexpr std::size_t kExtentBlock = 180;
    static constexpr std::size_t kIdentifierBlock = 24;   // the ICB the identifier points at
    static constexpr std::size_t kIdentifierLength = 19;  // L_FI

    // Writes the checksum of the descriptor tag at offset (after a test changed its bytes).
    static void Retag(std::vector<std::uint8_t>& image, std::size_t offset);

  private:
    struct Entry {
        std::string path;
        std::string name;
        bool isFolder = false;
        std::vector<std::uint8_t> bytes;  // a folder's are made by Build
        std::size_t parent = 0;
        std::size_t alias = 0;  // the entry this names again; 0: none
    };
    struct Place {
        std::size_t fileEntry = 0;
        std::size_t identifier = 0;
        std::uint32_t block = 0;
    };
    const Place& Placed(const std::string& path) const;

    std::vector<Entry> entries_{Entry{"", "", true, {}, 0}};
    std::map<std::string, Place> placed_;
    std::string label_ = "TESTDISC";
    bool compact_ = false;
};

// A disc image's bytes as an opened file.
class HeldFile final : public IFile {
  public:
    explicit HeldFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t GetLength() override { return bytes_.size(); }
    bool Seek(std::uint64_t offset) override {
        position_ = offset;
        return true;
    }
    std::size_t Read(void* buffer, std::size_t size) override;
    void Close() override {}
    int reads = 0;

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

// The files of a DVD-Video disc with one title set, small stand-ins for their contents.
UdfImageBuilder SmallDiscImage();

}  // namespace zentavo::test
