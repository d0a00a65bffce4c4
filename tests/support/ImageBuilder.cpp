// Lays out a UDF image: sectors 0 to 255 empty, the anchor at 256, the volume descriptors at
// 32 (or right after the anchor), the partition from PartitionStart() with the file set, then
// each entry's file entry and its bytes, in the order the entries were added.
#include "tests/support/ImageBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zentavo::test {

namespace {

// One size serves both the image's sectors and the partition's blocks, so block b lies at sector
// PartitionStart() + b.
constexpr std::size_t kSector = 2048;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Put64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
    Put32(b, at, static_cast<std::uint32_t>(v));
    Put32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// The checksum covers only the tag's own 16 bytes, so fields behind the tag may be written before
// or after this call.
void Tag(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t id, std::uint32_t location) {
    Put16(b, at, id);
    Put16(b, at + 2, 2);  // descriptor version
    Put32(b, at + 12, location);
    UdfImageBuilder::Retag(b, at);
}

// The length of a file identifier: 38 fixed bytes, then a compression byte and the name, rounded
// up to a multiple of 4. "VIDEO_TS" takes 38 + 9 = 47, so 48; the parent's identifier has no name
// and takes 40.
std::size_t IdentifierSize(const std::string& name) {
    const std::size_t nameLength = name.empty() ? 0 : name.size() + 1;
    return (38 + nameLength + 3) & ~std::size_t{3};
}

// Rounds up: 5000 bytes need 3 blocks, and 0 bytes need none.
std::size_t Blocks(std::size_t bytes) {
    return (bytes + kSector - 1) / kSector;
}

}  // namespace

// Byte 4 holds the checksum itself and is left out of the sum, which is kept modulo 256.
void UdfImageBuilder::Retag(std::vector<std::uint8_t>& image, std::size_t offset) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 4) sum += image[offset + i];
    image[offset + 4] = static_cast<std::uint8_t>(sum);
}

void UdfImageBuilder::AddFolder(const std::string& path) {
    AddFile(path, {});
    entries_.back().isFolder = true;
}

// Since the parent must already be in entries_, a folder's index is lower than those of its
// children, and Build can lay everything out in one pass. A path without '/' belongs to the root,
// the entry with the empty path at index 0.
void UdfImageBuilder::AddFile(const std::string& path, std::vector<std::uint8_t> bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
    const auto folder = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.isFolder && e.path == parent;
    });
    if (folder == entries_.end()) throw std::logic_error("no folder " + parent);
    Entry entry;
    entry.path = path;
    entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
    entry.bytes = std::move(bytes);
    entry.parent = static_cast<std::size_t>(folder - entries_.begin());
    entries_.push_back(std::move(entry));
}

void UdfImageBuilder::AddAlias(const std::string& path, const std::string& target) {
    const auto named = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.path == target; });
    // The root cannot be a target, because index 0 in alias means that the entry is no alias.
    if (named == entries_.end() || named == entries_.begin())
        throw std::logic_error("no entry " + target);
    const std::size_t index = static_cast<std::size_t>(named - entries_.begin());
    AddFile(path, {});
    entries_.back().alias = index;
}

const UdfImageBuilder::Place& UdfImageBuilder::Placed(const std::string& path) const {
    const auto found = placed_.find(path);
    if (found == placed_.end()) throw std::logic_error("not placed: " + path);
    return found->second;
}

std::vector<std::uint8_t> UdfImageBuilder::Build() {
    // A folder's bytes: the parent's identifier, then one for each child.
    std::vector<std::size_t> folderSize(entries_.size(), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].isFolder) folderSize[i] = IdentifierSize("");
    // Starts at 1 because the root is named in no folder; its parent index is 0, so it would
    // otherwise count itself. Aliases count too, as they also take an identifier.
    for (std::size_t i = 1; i < entries_.size(); ++i)
        folderSize[entries_[i].parent] += IdentifierSize(entries_[i].name);

    // Each entry that is no alias gets one block for its file entry, with its bytes from the next
    // block on. For SmallDiscImage the root gets block 1, AUDIO_TS 3, VIDEO_TS 5, the two IFO
    // files 7 and 9, and the VOB 11 to 14, which leaves next at 15, the partition's length.
    std::vector<std::uint32_t> block(entries_.size(), 0);
    std::uint32_t next = 1;  // block 0 holds the file set
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alias != 0) {
            // The target was added earlier, so its block is already known, even when it is an
            // alias itself.
            block[i] = block[entries_[i].alias];
            continue;
        }
        block[i] = next;
        const std::size_t size = entries_[i].isFolder ? folderSize[i] : entries_[i].bytes.size();
        next += static_cast<std::uint32_t>(1 + Blocks(size));
    }
    std::vector<std::uint8_t> image((PartitionStart() + next) * kSector, 0);
    auto sector = [](std::size_t s) { return s * kSector; };

    const std::size_t anchor = sector(256);
    Tag(image, anchor, 2, 256);
    // The sequence's length in bytes: partition, logical volume and terminating descriptor, one
    // sector each. In the compact form they fill 257 to 259, just below the partition at 260.
    Put32(image, anchor + 16, 3 * kSector);  // the main volume descriptor sequence
    const std::size_t descriptors = compact_ ? 257 : 32;
    Put32(image, anchor + 20, static_cast<std::uint32_t>(descriptors));
    UdfImageBuilder::Retag(image, anchor);

    const std::size_t partition = sector(descriptors);
    Put16(image, partition + 22, 0);
    Put32(image, partition + 188, static_cast<std::uint32_t>(PartitionStart()));
    Put32(image, partition + 192, next);
    Tag(image, partition, 5, static_cast<std::uint32_t>(descriptors));

    const std::size_t volume = sector(descriptors + 1);
    Put32(image, volume + 212, kSector);
    // The label is a 128-byte field: compression id 8, up to 126 characters, and in the last byte
    // the length used, id included. "TESTDISC" gives 9.
    image[volume + 84] = 8;
    std::memcpy(&image[volume + 85], label_.data(), std::min<std::size_t>(label_.size(), 126));
    image[volume + 84 + 127] =
        static_cast<std::uint8_t>(std::min<std::size_t>(label_.size(), 126) + 1);
    Put32(image, volume + 248, kSector);
    Put32(image, volume + 252, 0);  // the file set's block
    Tag(image, volume, 6, static_cast<std::uint32_t>(descriptors + 1));
    Tag(image, sector(descriptors + 2), 8, static_cast<std::uint32_t>(descriptors + 2));

    const std::size_t fileSet = sector(PartitionStart());
    Put32(image, fileSet + 400, kSector);
    Put32(image, fileSet + 404, block[0]);
    Tag(image, fileSet, 256, 0);

    std::vector<std::size_t> written(entries_.size(), 0);  // bytes of each folder written so far
    // Appends one identifier to a folder's bytes, which start in the block after its file entry,
    // and returns its offset in the image. The steps must match the sizes summed in folderSize, or
    // the identifiers would outgrow the blocks reserved for them.
    auto identifier = [&](std::size_t folder, const std::string& name, std::uint8_t flags,
                          std::uint32_t target) {
        const std::size_t at = sector(PartitionStart() + block[folder] + 1) + written[folder];
        image[at + 16] = 1;
        image[at + 18] = flags;
        image[at + 19] = static_cast<std::uint8_t>(name.empty() ? 0 : name.size() + 1);
        Put32(image, at + 20, kSector);
        Put32(image, at + 24, target);
        if (!name.empty()) {
            image[at + 38] = 8;
            std::memcpy(&image[at + 39], name.data(), name.size());
        }
        Tag(image, at, 257, block[folder] + 1);
        written[folder] += IdentifierSize(name);
        return at;
    };

    placed_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        // An alias gets an identifier but no file entry and no place of its own, so Placed does
        // not find it by its path.
        if (entry.alias != 0) {
            identifier(entry.parent, entry.name, 0x00, block[i]);
            continue;
        }
        const std::size_t at = sector(PartitionStart() + block[i]);
        const std::size_t size = entry.isFolder ? folderSize[i] : entry.bytes.size();
        image[at + 27] = entry.isFolder ? 4 : 5;
        Put64(image, at + 56, size);
        // The length of the allocation descriptors: a single short one of 8 bytes, so the contents
        // must be one contiguous extent.
        Put32(image, at + 172, 8);
        Put32(image, at + kExtentLength, static_cast<std::uint32_t>(size));
        Put32(image, at + kExtentBlock, block[i] + 1);
        Tag(image, at, 261, block[i]);
        // An empty file reserves no block for contents; if it is the last entry, at + kSector is
        // already the image's end and must not be indexed.
        if (!entry.isFolder && !entry.bytes.empty())
            std::memcpy(&image[at + kSector], entry.bytes.data(), entry.bytes.size());
        // Written when the loop reaches the folder, before any child, so it comes first in the
        // folder's bytes. The flags join directory (0x02) and parent (0x08); the root is its own
        // parent.
        if (entry.isFolder)
            identifier(i, "", 0x0A, i == 0 ? block[0] : block[entry.parent]);  // the parent
        Place place;
        place.fileEntry = at;
        place.block = block[i];
        if (i != 0)
            place.identifier =
                identifier(entry.parent, entry.name, entry.isFolder ? 0x02 : 0x00, block[i]);
        placed_[entry.path] = place;
    }
    return image;
}

// Testing the position first keeps the subtraction from wrapping after a seek past the end. A read
// near the end is cut short: at 4096 of 5000 bytes, a request for 2048 returns 904. Calls that
// return 0 count in reads too.
std::size_t HeldFile::Read(void* buffer, std::size_t size) {
    ++reads;
    if (position_ >= bytes_.size()) return 0;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes_.size() - position_));
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

// Returns the builder, not the image, so a caller can still add entries or change settings before
// Build.
UdfImageBuilder SmallDiscImage() {
    UdfImageBuilder image;
    image.AddFolder("AUDIO_TS");
    image.AddFolder("VIDEO_TS");
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    image.AddFile("VIDEO_TS/VIDEO_TS.IFO", text("DVDVIDEO-VMG"));
    image.AddFile("VIDEO_TS/VTS_01_0.IFO", text("DVDVIDEO-VTS"));
    image.AddFile("VIDEO_TS/VTS_01_1.VOB", std::vector<std::uint8_t>(5000, 0xBA));
    return image;
}

}  // namespace zentavo::test
