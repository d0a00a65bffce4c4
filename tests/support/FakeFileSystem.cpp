// In-memory file system with the same name matching as the native one.
#include "tests/support/FakeFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/Text.h"
#include "platform/DriveNamespace.h"

namespace zentavo::test {

namespace {

// Accepts both separators and drops empty parts, so "C:\\VIDEO_TS\\" gives "C:" and "VIDEO_TS",
// with or without the last separator.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

std::string Fold(const std::string& s) {
    return AsciiLower(s);
}

// Holds its own copy of the bytes, so an open file stays readable after the entry is removed or
// replaced. The call counter is shared with the file system.
class MemoryFile final : public IFile {
  public:
    MemoryFile(std::vector<std::uint8_t> bytes, std::size_t limit, std::shared_ptr<int> calls)
        : bytes_(std::move(bytes)), limit_(limit), calls_(std::move(calls)) {}
    std::uint64_t GetLength() override { return bytes_.size(); }
    // Seeking past the end succeeds; the next Read then returns 0.
    bool Seek(std::uint64_t offset) override {
        pos_ = offset;
        return true;
    }
    std::size_t Read(void* buffer, std::size_t size) override {
        ++*calls_;
        if (pos_ >= bytes_.size()) return 0;
        std::size_t n = std::min<std::uint64_t>(size, bytes_.size() - pos_);
        // The limit covers all the bytes this object has delivered, wherever they were read. With
        // a limit of 10 and 6 delivered, at most 4 more come. The inner min keeps the unsigned
        // subtraction from wrapping.
        n = std::min(n, limit_ - std::min(limit_, delivered_));
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        delivered_ += n;
        return n;
    }
    void Close() override {}

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t limit_;
    std::shared_ptr<int> calls_;
    std::uint64_t pos_ = 0;
    std::size_t delivered_ = 0;
};

}  // namespace

void FakeFileSystem::AddFile(const std::string& path, std::vector<std::uint8_t> bytes) {
    File f;
    // The size must be taken before the bytes are moved away.
    f.size = bytes.size();
    f.bytes = std::move(bytes);
    files_[path] = std::move(f);
}

// Keeps a size without contents, so large files cost no memory: FindFirst reports the size, but an
// opened file is empty.
void FakeFileSystem::AddFile(const std::string& path, std::uint64_t size) {
    File f;
    f.size = size;
    files_[path] = std::move(f);
}

void FakeFileSystem::Remove(const std::string& path) {
    files_.erase(path);
}

void FakeFileSystem::SetReadLimit(const std::string& path, std::size_t limit) {
    // A path not added before gets an entry here.
    files_[path].readLimit = limit;
}

std::optional<FoundFile> FakeFileSystem::FindFirst(const std::string& pattern) {
    // Searches that find nothing are recorded too.
    searches_.push_back(pattern);
    const auto want = Split(pattern);
    const File* best = nullptr;
    std::string bestName, bestKey;
    for (const auto& [path, file] : files_) {
        const auto have = Split(path);
        // The number of parts must match, so a wildcard never reaches into a subfolder.
        if (have.size() != want.size() || want.empty()) continue;
        if (Fold(have[0]) != Fold(want[0])) continue;  // drive part, no wildcards
        bool ok = true;
        for (std::size_t i = 1; i < want.size() && ok; ++i) ok = WildcardMatch(want[i], have[i]);
        if (!ok) continue;
        const std::string key = Fold(path);
        // The smallest folded path wins, whatever order files_ has.
        if (!best || key < bestKey) {
            best = &file;
            bestKey = key;
            bestName = have.back();
        }
    }
    if (!best) return std::nullopt;
    return FoundFile{bestName, best->size, false};
}

std::unique_ptr<IFile> FakeFileSystem::OpenRead(const std::string& path) {
    for (const auto& [p, file] : files_)
        if (Fold(p) == Fold(path))
            return std::make_unique<MemoryFile>(file.bytes, file.readLimit, readCalls_);
    return nullptr;
}

void FakeDrives::Add(char letter, const std::string& fileSystemName, const std::string& label) {
    drives_[AsciiUpper(letter)] = {fileSystemName, label};
}

std::uint32_t FakeDrives::GetLogicalDrives() {
    std::uint32_t mask = 0;
    // Bit 0 is A, so drive C sets bit 2, the value 4. Letters must be A to Z.
    for (const auto& [letter, info] : drives_) mask |= 1u << (letter - 'A');
    return mask;
}

std::optional<VolumeInformation> FakeDrives::GetVolumeInformation(const std::string& root) {
    queried.push_back(root);
    if (root.empty()) return std::nullopt;
    auto it = drives_.find(AsciiUpper(root[0]));
    // A drive added with an empty file system name still shows in the drive mask but has no volume
    // information.
    if (it == drives_.end() || it->second.fileSystemName.empty()) return std::nullopt;
    return it->second;
}

}  // namespace zentavo::test
