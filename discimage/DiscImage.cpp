// Reads a disc image's folder tree (anchor, volume descriptors, file set, file entries, file
// identifiers), breadth first, with a budget on everything an image could make the reader do.
#include "discimage/DiscImage.h"

#include <algorithm>
#include <deque>
#include <set>

#include "base/Text.h"
#include "platform/DriveNamespace.h"

namespace zentavo {

namespace {

constexpr std::uint64_t kSector = 2048;
// Every folder's bytes together: a thousand folders of a hundred entries each fit many times.
constexpr std::uint64_t kMaxTreeFolderBytes = std::uint64_t{16} << 20;

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields of a held buffer; a field that does not lie inside reads as zero, and
// every caller checks its variable offsets before it reads.
std::uint16_t LE16(const Bytes& b, std::size_t at) {
    if (at > b.size() || b.size() - at < 2) return 0;
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t LE32(const Bytes& b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4) return 0;
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

std::uint64_t LE64(const Bytes& b, std::size_t at) {
    return std::uint64_t{LE32(b, at)} | (std::uint64_t{LE32(b, at + 4)} << 32);
}

// A UDF descriptor tag: its identifier, and the checksum over its sixteen bytes that tells a
// descriptor from whatever else a sector holds.
bool IsTag(const Bytes& b, std::size_t at, std::uint16_t id) {
    if (at > b.size() || b.size() - at < 16) return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 4) sum += b[at + i];
    return (sum & 0xFFu) == b[at + 4] && LE16(b, at) == id;
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// OSTA compressed unicode: a first byte of 8 (one byte a character) or 16 (two, big-endian).
std::string DecodeCs0(const Bytes& b, std::size_t at, std::size_t length) {
    std::string out;
    if (length == 0 || at > b.size() || b.size() - at < length) return out;
    const std::uint8_t compression = b[at];
    if (compression == 8) {
        for (std::size_t i = 1; i < length; ++i) AppendUtf8(out, b[at + i]);
    } else if (compression == 16) {
        for (std::size_t i = 1; i + 1 < length; i += 2)
            AppendUtf8(out, static_cast<unsigned>((b[at + i] << 8) | b[at + i + 1]));
    }
    return out;
}

// A fixed field whose last byte counts the bytes used.
std::string DecodeDstring(const Bytes& b, std::size_t at, std::size_t field) {
    if (field == 0 || at > b.size() || b.size() - at < field) return "";
    const std::size_t used = std::min<std::size_t>(b[at + field - 1], field - 1);
    return DecodeCs0(b, at, used);
}

std::string TrimmedSpaces(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// A name a letter path can reach: none of the separators, no NUL, not "." or "..".
bool UsableName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("\\/\0", 3)) == std::string::npos;
}

struct Pending {
    std::size_t entry;  // the folder whose children are to be read
    int depth;
};

}  // namespace

class ImageTreeBuilder {
  public:
    ImageTreeBuilder(IFile& image, CDiscImage& out) : image_(image), out_(out) {
        size_ = image_.GetLength();
    }

    bool ReadUdf();

  private:
    bool ReadAt(std::uint64_t offset, std::uint64_t length, Bytes& out) {
        if (offset > size_ || length > size_ - offset) return false;
        out.assign(static_cast<std::size_t>(length), 0);
        if (!image_.Seek(offset)) return false;
        return image_.Read(out.data(), out.size()) == out.size();
    }
    bool ReadSector(std::uint64_t sector, Bytes& out) {
        if (sector > size_ / kSector) return false;
        return ReadAt(sector * kSector, kSector, out);
    }
    // A folder's bytes, at most the budget's; false when they cannot be read.
    bool ReadFolderBytes(const ImageEntry& folder, Bytes& out);
    bool HasRoomFor(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    // UDF: a logical block of the partition, as an offset in the image.
    std::optional<std::uint64_t> BlockOffset(std::uint32_t block) const {
        if (block >= partitionLength_) return std::nullopt;
        return (std::uint64_t{partitionStart_} + block) * kSector;
    }
    std::optional<ImageEntry> ReadFileEntry(std::uint32_t block);
    void ReadUdfFolder(const Pending& folder, std::deque<Pending>& queue);
    std::size_t Add(ImageEntry entry, std::size_t parent) {
        out_.entries_.push_back(std::move(entry));
        const std::size_t index = out_.entries_.size() - 1;
        out_.entries_[parent].children.push_back(index);
        return index;
    }
    bool Full() const { return out_.entries_.size() >= CDiscImage::kMaxEntries; }
    void SortFolders();

    IFile& image_;
    CDiscImage& out_;
    std::uint64_t size_ = 0;
    std::uint32_t partitionStart_ = 0;
    std::uint32_t partitionLength_ = 0;
    std::uint64_t folderBytesLeft_ = kMaxTreeFolderBytes;
    std::set<std::uint64_t> foldersSeen_;  // where each folder read so far is described
};

bool ImageTreeBuilder::ReadFolderBytes(const ImageEntry& folder, Bytes& out) {
    out.clear();
    std::uint64_t wanted = std::min(folder.size, CDiscImage::kMaxFolderBytes);
    wanted = std::min(wanted, folderBytesLeft_);
    folderBytesLeft_ -= wanted;
    Bytes part;
    for (const ImageExtent& extent : folder.extents) {
        if (wanted == 0) break;
        const std::uint64_t length = std::min(extent.length, wanted);
        if (!ReadAt(extent.offset, length, part)) return false;
        out.insert(out.end(), part.begin(), part.end());
        wanted -= length;
    }
    return true;
}

std::optional<ImageEntry> ImageTreeBuilder::ReadFileEntry(std::uint32_t block) {
    const std::optional<std::uint64_t> at = BlockOffset(block);
    Bytes entry;
    if (!at || !ReadAt(*at, kSector, entry)) return std::nullopt;
    std::size_t eaLengthAt = 0;
    if (IsTag(entry, 0, 261))
        eaLengthAt = 168;  // file entry
    else if (IsTag(entry, 0, 266))
        eaLengthAt = 208;  // extended file entry (UDF 2.00 and later)
    else
        return std::nullopt;

    ImageEntry out;
    const std::uint8_t fileType = entry[27];
    if (fileType != 4 && fileType != 5) return std::nullopt;  // only folders and plain files
    out.isFolder = fileType == 4;
    const unsigned descriptorType = LE16(entry, 34) & 7u;
    const std::uint64_t informationLength = LE64(entry, 56);
    const std::uint64_t eaLength = LE32(entry, eaLengthAt);
    const std::uint64_t adLength = LE32(entry, eaLengthAt + 4);
    const std::uint64_t adStart = eaLengthAt + 8 + eaLength;
    if (adStart > kSector || adLength > kSector - adStart) return std::nullopt;

    std::uint64_t held = 0;
    if (descriptorType == 3) {
        // The bytes are kept in the entry itself (small folders, as some authoring tools write).
        out.extents.push_back({*at + adStart, adLength});
        held = adLength;
    } else if (descriptorType == 0 || descriptorType == 1) {
        const std::uint64_t step = descriptorType == 0 ? 8 : 16;
        for (std::uint64_t pos = adStart; pos + step <= adStart + adLength; pos += step) {
            const std::uint32_t lengthField = LE32(entry, static_cast<std::size_t>(pos));
            const std::uint32_t length = lengthField & 0x3FFFFFFFu;
            // Only recorded extents are read; a pointer to more descriptors ends the list,
            // which a DVD-Video file never needs.
            if (length == 0 || (lengthField >> 30) != 0) break;
            const std::uint32_t start = LE32(entry, static_cast<std::size_t>(pos + 4));
            const std::uint64_t blocks = (std::uint64_t{length} + kSector - 1) / kSector;
            const std::optional<std::uint64_t> offset = BlockOffset(start);
            if (!offset || blocks > partitionLength_ - start || !HasRoomFor(*offset, length))
                return std::nullopt;  // the file lies (partly) past the image's end
            out.extents.push_back({*offset, length});
            held += length;
        }
    } else {
        return std::nullopt;
    }
    out.size = std::min(informationLength, held);
    // The extents hold exactly the file's bytes.
    std::uint64_t left = out.size;
    for (ImageExtent& extent : out.extents) {
        extent.length = std::min(extent.length, left);
        left -= extent.length;
    }
    std::erase_if(out.extents, [](const ImageExtent& e) { return e.length == 0; });
    return out;
}

void ImageTreeBuilder::ReadUdfFolder(const Pending& folder, std::deque<Pending>& queue) {
    Bytes data;
    if (!ReadFolderBytes(out_.entries_[folder.entry], data)) return;
    std::size_t pos = 0;
    while (pos + 38 <= data.size() && !Full()) {
        if (!IsTag(data, pos, 257)) break;  // the folder's identifiers end (or are damaged)
        const std::uint8_t characteristics = data[pos + 18];
        const std::size_t nameLength = data[pos + 19];
        const std::uint32_t block = LE32(data, pos + 24);
        const std::size_t useLength = LE16(data, pos + 36);
        const std::size_t nameAt = pos + 38 + useLength;
        if (nameAt + nameLength > data.size()) break;
        const std::size_t next = (38 + useLength + nameLength + 3) & ~std::size_t{3};
        const bool parentOrDeleted = (characteristics & 0x0Cu) != 0;
        std::string name = DecodeCs0(data, nameAt, nameLength);
        pos += next;
        if (parentOrDeleted || !UsableName(name)) continue;
        std::optional<ImageEntry> child = ReadFileEntry(block);
        if (!child) continue;
        child->name = std::move(name);
        if (child->isFolder) {
            // A folder reached a second time (a loop, or a second name) is left empty.
            if (!foldersSeen_.insert(block).second) child->extents.clear();
            const bool deeper = folder.depth + 1 < CDiscImage::kMaxDepth && !child->extents.empty();
            const std::size_t index = Add(std::move(*child), folder.entry);
            if (deeper) queue.push_back({index, folder.depth + 1});
        } else {
            Add(std::move(*child), folder.entry);
        }
    }
}

bool ImageTreeBuilder::ReadUdf() {
    // The anchor at sector 256 names the volume descriptors; they name the partition and the
    // file set, whose root folder is the disc's root.
    Bytes sector;
    if (!ReadSector(256, sector) || !IsTag(sector, 0, 2)) return false;
    const std::uint32_t sequenceLength = LE32(sector, 16);
    const std::uint32_t sequenceStart = LE32(sector, 20);
    bool partition = false;
    bool volume = false;
    std::uint32_t fileSetBlock = 0;
    const std::uint32_t sectors = std::min<std::uint32_t>(sequenceLength / kSector, 64);
    for (std::uint32_t i = 0; i < sectors; ++i) {
        if (!ReadSector(std::uint64_t{sequenceStart} + i, sector)) break;
        if (IsTag(sector, 0, 5) && !partition) {
            partition = true;
            partitionStart_ = LE32(sector, 188);
            partitionLength_ = LE32(sector, 192);
        } else if (IsTag(sector, 0, 6) && !volume) {
            if (LE32(sector, 212) != kSector) return false;
            volume = true;
            out_.label_ = TrimmedSpaces(DecodeDstring(sector, 84, 128));
            fileSetBlock = LE32(sector, 252);
        } else if (IsTag(sector, 0, 8)) {
            break;
        }
    }
    if (!partition || !volume) return false;
    const std::optional<std::uint64_t> fileSetAt = BlockOffset(fileSetBlock);
    if (!fileSetAt || !ReadAt(*fileSetAt, kSector, sector) || !IsTag(sector, 0, 256)) return false;
    const std::uint32_t rootBlock = LE32(sector, 404);
    std::optional<ImageEntry> root = ReadFileEntry(rootBlock);
    if (!root || !root->isFolder) return false;
    out_.entries_.push_back(std::move(*root));
    foldersSeen_.insert(rootBlock);
    std::deque<Pending> queue{{0, 0}};
    while (!queue.empty()) {
        const Pending folder = queue.front();
        queue.pop_front();
        ReadUdfFolder(folder, queue);
    }
    SortFolders();
    return true;
}

void ImageTreeBuilder::SortFolders() {
    std::vector<ImageEntry>& entries = out_.entries_;
    for (ImageEntry& entry : entries) entry.folded = AsciiLower(entry.name);
    for (ImageEntry& folder : entries) {
        // The native listing's order: case-folded name first, stored spelling second.
        std::stable_sort(folder.children.begin(), folder.children.end(),
                         [&entries](std::size_t a, std::size_t b) {
                             const ImageEntry& ea = entries[a];
                             const ImageEntry& eb = entries[b];
                             return ea.folded != eb.folded ? ea.folded < eb.folded
                                                           : ea.name < eb.name;
                         });
    }
}

namespace {

// One file of the image: its extents, read through a file of the image of its own.
class ImageFile final : public IFile {
  public:
    ImageFile(std::unique_ptr<IFile> image, std::vector<ImageExtent> extents, std::uint64_t size)
        : image_(std::move(image)), extents_(std::move(extents)), size_(size) {}
    std::uint64_t GetLength() override { return size_; }
    bool Seek(std::uint64_t offset) override {
        position_ = offset;
        return image_ != nullptr;
    }
    std::size_t Read(void* buffer, std::size_t size) override {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::size_t done = 0;
        std::uint64_t start = 0;  // where the extent looked at begins in the file
        for (const ImageExtent& extent : extents_) {
            if (!image_ || done == size) break;
            const std::uint64_t end = start + extent.length;
            if (position_ < end) {
                const std::uint64_t within = position_ - start;
                const std::size_t want = static_cast<std::size_t>(
                    std::min<std::uint64_t>(size - done, extent.length - within));
                if (!image_->Seek(extent.offset + within)) break;
                const std::size_t got = image_->Read(out + done, want);
                done += got;
                position_ += got;
                if (got < want) break;
            }
            start = end;
        }
        return done;
    }
    void Close() override {
        if (image_) image_->Close();
        image_.reset();
    }

  private:
    std::unique_ptr<IFile> image_;
    std::vector<ImageExtent> extents_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

}  // namespace

namespace {

// Orders a folder's children (their indexes) against a folded name.
struct ByFolded {
    const std::vector<ImageEntry>* entries;
    bool operator()(std::size_t a, const std::string& b) const { return (*entries)[a].folded < b; }
    bool operator()(const std::string& a, std::size_t b) const { return a < (*entries)[b].folded; }
};

}  // namespace

std::unique_ptr<CDiscImage> CDiscImage::Read(IFile& image) {
    std::unique_ptr<CDiscImage> out(new CDiscImage());
    ImageTreeBuilder udf(image, *out);
    if (!udf.ReadUdf()) return nullptr;
    return out;
}

std::optional<std::size_t> CDiscImage::Find(std::size_t folder,
                                            const std::vector<std::string>& names,
                                            std::size_t index) const {
    if (index == names.size()) return folder;
    const ImageEntry& entry = entries_[folder];
    if (!entry.isFolder) return std::nullopt;
    const std::string& pattern = names[index];
    if (pattern.find_first_of("*?") == std::string::npos) {
        // A plain name: its spellings sit side by side, found without a walk of the folder
        // (a disc load asks for the same few names hundreds of times).
        const std::string folded = AsciiLower(pattern);
        const auto [first, last] = std::equal_range(entry.children.begin(), entry.children.end(),
                                                    folded, ByFolded{&entries_});
        for (auto it = first; it != last; ++it)
            if (auto found = Find(*it, names, index + 1)) return found;
        return std::nullopt;
    }
    for (const std::size_t child : entry.children)
        if (WildcardMatch(pattern, entries_[child].name))
            if (auto found = Find(child, names, index + 1)) return found;
    return std::nullopt;
}

std::optional<FoundFile> CDiscImage::FindFirst(const std::vector<std::string>& names) const {
    const std::optional<std::size_t> found = Find(0, names, 0);
    if (!found) return std::nullopt;
    const ImageEntry& entry = entries_[*found];
    return FoundFile{entry.name, entry.isFolder ? 0 : entry.size, entry.isFolder};
}

std::unique_ptr<IFile> CDiscImage::OpenRead(const std::vector<std::string>& names,
                                            std::unique_ptr<IFile> image) const {
    const std::optional<std::size_t> found = Find(0, names, 0);
    if (!found || !image) return nullptr;
    const ImageEntry& entry = entries_[*found];
    if (entry.isFolder) return nullptr;
    return std::make_unique<ImageFile>(std::move(image), entry.extents, entry.size);
}

}  // namespace zentavo
