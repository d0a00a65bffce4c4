// The disc image reader on small built images: the tree, the names, the bytes of a file, and
// damaged images that must read as no image or without the damaged part, never past the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "discimage/DiscImage.h"
#include "tests/support/ImageBuilder.h"

namespace zentavo {
namespace {

using test::HeldFile;
using test::UdfImageBuilder;
using Bytes = std::vector<std::uint8_t>;

// The file dies on return while the image lives on, so the image can't go back to it; Contents
// hands OpenRead a file of its own for that reason.
std::unique_ptr<CDiscImage> ReadImage(const Bytes& bytes) {
    HeldFile file(bytes);
    return CDiscImage::Read(file);
}

std::string Contents(const CDiscImage& image, const Bytes& bytes,
                     const std::vector<std::string>& names) {
    const std::unique_ptr<IFile> file = image.OpenRead(names, std::make_unique<HeldFile>(bytes));
    if (!file) return "<none>";
    std::string out(static_cast<std::size_t>(file->GetLength()), '\0');
    // Cut to the count Read returned, so a short read shows up as a shorter string and not as
    // trailing NULs.
    out.resize(file->Read(out.data(), out.size()));
    return out;
}

// Writes the low byte first, as UDF stores its numbers: 0x3FFFF000 becomes 00 F0 FF 3F. The caller
// must leave four bytes from at on; nothing is checked here.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(DiscImage, ReadsTheFoldersTheirFilesAndTheLabel) {
    UdfImageBuilder built = test::SmallDiscImage();
    built.SetLabel("MY_MOVIE");
    const Bytes bytes = built.Build();
    const std::unique_ptr<CDiscImage> image = ReadImage(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Label(), "MY_MOVIE");

    // Folder and pattern are in lower case while the stored names are in upper case, so this also
    // holds the lookup to ignoring case.
    const auto ifo = image->FindFirst({"video_ts", "*.ifo"});
    ASSERT_TRUE(ifo);
    EXPECT_EQ(ifo->name, "VIDEO_TS.IFO");  // first in name order, as stored
    EXPECT_FALSE(ifo->isFolder);
    EXPECT_EQ(ifo->size, 12u);
    const auto folder = image->FindFirst({"VIDEO_TS"});
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder);
    EXPECT_EQ(image->FindFirst({"VIDEO_TS", "vts_01_*.vob"})->size, 5000u);
    EXPECT_FALSE(image->FindFirst({"VIDEO_TS", "VTS_02_*.VOB"}));
    // A path that goes on below a file finds nothing.
    EXPECT_FALSE(image->FindFirst({"VIDEO_TS", "VIDEO_TS.IFO", "below"}));

    EXPECT_EQ(Contents(*image, bytes, {"VIDEO_TS", "vts_01_0.ifo"}), "DVDVIDEO-VTS");
    EXPECT_EQ(Contents(*image, bytes, {"VIDEO_TS"}), "<none>");  // a folder is not opened
    EXPECT_EQ(Contents(*image, bytes, {"VIDEO_TS", "missing.ifo"}), "<none>");
}

TEST(DiscImage, AFileReadsFromWhereItWasSoughtAndEndsAtItsLength) {
    const Bytes bytes = test::SmallDiscImage().Build();
    const std::unique_ptr<CDiscImage> image = ReadImage(bytes);
    ASSERT_NE(image, nullptr);
    const std::unique_ptr<IFile> file =
        image->OpenRead({"VIDEO_TS", "VIDEO_TS.IFO"}, std::make_unique<HeldFile>(bytes));
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    // "DVDVIDEO-" takes nine of the twelve bytes, so three remain although sixteen are asked for.
    ASSERT_TRUE(file->Seek(9));
    EXPECT_EQ(file->Read(text, sizeof text), 3u);  // not into the sector's padding
    EXPECT_EQ(std::string(text, 3), "VMG");
    // Seeking past the end succeeds; it is the read after it that returns nothing.
    ASSERT_TRUE(file->Seek(40));
    EXPECT_EQ(file->Read(text, sizeof text), 0u);
}

// Each case damages the small disc's image; what is left must be read without a read past the
// image's end (the sanitizers watch), and the damage must not reach the files it spared.
struct Damage {
    const char* name;
    // Runs on the finished bytes; the builder is passed along only to tell where each structure
    // landed.
    std::function<void(UdfImageBuilder&, Bytes&)> damage;
    bool stillAnImage;
    // Looked at only when stillAnImage is true; in the other rows its value has no effect.
    bool vobKept;
};

TEST(DiscImage, DamagedImagesReadAsNoImageOrWithoutTheDamagedPart) {
    const Damage cases[] = {
        {"nothing but zeros", [](UdfImageBuilder&, Bytes& b) { b.assign(b.size(), 0); }, false,
         false},
        {"text", [](UdfImageBuilder&, Bytes& b) { b.assign(300 * 2048, 'x'); }, false, false},
        {"empty", [](UdfImageBuilder&, Bytes& b) { b.clear(); }, false, false},
        {"cut before the anchor", [](UdfImageBuilder&, Bytes& b) { b.resize(256 * 2048 + 100); },
         false, false},
        {"cut inside a file",
         [](UdfImageBuilder& i, Bytes& b) {
             // Keeps the entry's own 2048-byte sector and 100 bytes more, so the entry is readable
             // but its 5000 bytes are cut. The file must be dropped, not kept shortened.
             b.resize(i.FileEntryAt("VIDEO_TS/VTS_01_1.VOB") + 2048 + 100);
         },
         true, false},
        {"a checksum that does not add up",
         [](UdfImageBuilder& i, Bytes& b) { b[i.PartitionStart() * 2048 + 4] ^= 1; }, false, false},
        {"an extent that starts past the end",
         [](UdfImageBuilder& i, Bytes& b) {
             // So close to 2^32 that adding a partition start of 16 or more in 32 bits would wrap
             // round to a small, valid-looking sector.
             Put32(b, i.FileEntryAt("VIDEO_TS/VTS_01_1.VOB") + UdfImageBuilder::kExtentBlock,
                   0xFFFFFFF0u);
         },
         true, false},
        {"an extent that runs past the end",
         [](UdfImageBuilder& i, Bytes& b) {
             // Nearly 1 GiB, far more than the image holds. The top two bits stay clear because
             // UDF keeps the extent's type there, so only the length is damaged.
             Put32(b, i.FileEntryAt("VIDEO_TS/VTS_01_1.VOB") + UdfImageBuilder::kExtentLength,
                   0x3FFFF000u);
         },
         true, false},
        {"a folder that holds its own parent",
         [](UdfImageBuilder& i, Bytes& b) {
             // The empty path names the root, so AGAIN leads back up to the folder that holds
             // VIDEO_TS.
             Put32(b, i.IdentifierAt("VIDEO_TS/AGAIN") + UdfImageBuilder::kIdentifierBlock,
                   i.BlockOf(""));
         },
         true, true},
        {"a folder that holds itself",
         [](UdfImageBuilder& i, Bytes& b) {
             Put32(b, i.IdentifierAt("VIDEO_TS/AGAIN") + UdfImageBuilder::kIdentifierBlock,
                   i.BlockOf("VIDEO_TS"));
         },
         true, true},
        {"a name longer than its folder",
         [](UdfImageBuilder& i, Bytes& b) {
             b[i.IdentifierAt("VIDEO_TS/VTS_01_1.VOB") + UdfImageBuilder::kIdentifierLength] = 255;
         },
         true, false},
        {"an identifier pointing past the partition",
         [](UdfImageBuilder& i, Bytes& b) {
             // Times 2048 this is almost 4 TiB, an offset that no longer fits 32 bits.
             Put32(b, i.IdentifierAt("VIDEO_TS/VTS_01_1.VOB") + UdfImageBuilder::kIdentifierBlock,
                   0x7FFFFFFFu);
         },
         true, false},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        UdfImageBuilder built = test::SmallDiscImage();
        // Every case gets this empty folder, since the two loop cases need an identifier they can
        // point elsewhere.
        built.AddFolder("VIDEO_TS/AGAIN");
        Bytes bytes = built.Build();
        c.damage(built, bytes);
        const std::unique_ptr<CDiscImage> image = ReadImage(bytes);
        // A mismatch here ends the whole test, so the cases after it don't run.
        ASSERT_EQ(image != nullptr, c.stillAnImage);
        if (!image) continue;
        EXPECT_EQ(Contents(*image, bytes, {"VIDEO_TS", "VIDEO_TS.IFO"}), "DVDVIDEO-VMG");
        EXPECT_EQ(image->FindFirst({"VIDEO_TS", "VTS_01_1.VOB"}).has_value(), c.vobKept);
        // A reader that followed a loop would add the same entries again at each level and exceed
        // this bound.
        EXPECT_LE(image->Entries().size(), 8u);
        for (const ImageEntry& entry : image->Entries())
            for (const ImageExtent& extent : entry.extents)
                EXPECT_LE(extent.offset + extent.length, bytes.size()) << entry.name;
    }
}

TEST(DiscImage, FoldersDeeperThanTheLimitAreKeptEmpty) {
    UdfImageBuilder built;
    std::string path = "D";
    built.AddFolder(path);
    // Makes kMaxDepth + 4 nested folders in all, counting the one added above, so the last four
    // lie beyond the limit.
    for (int depth = 1; depth < CDiscImage::kMaxDepth + 4; ++depth) {
        path += "/D";
        built.AddFolder(path);
    }
    const std::unique_ptr<CDiscImage> image = ReadImage(built.Build());
    ASSERT_NE(image, nullptr);
    // The root plus kMaxDepth folders; the deepest one kept has lost its children.
    EXPECT_EQ(image->Entries().size(), static_cast<std::size_t>(CDiscImage::kMaxDepth) + 1);
}

TEST(DiscImage, AFolderOfMoreNamesThanTheLimitIsReadUpToIt) {
    // Twenty thousand names of one file: small on disc, and each costs a read of its entry.
    UdfImageBuilder built;
    built.AddFolder("VIDEO_TS");
    built.AddFile("VIDEO_TS/VTS_01_1.VOB", Bytes(100, 1));
    for (int i = 0; i < 20000; ++i)
        built.AddAlias("VIDEO_TS/N" + std::to_string(i), "VIDEO_TS/VTS_01_1.VOB");
    // Held here instead of going through ReadImage, because the count of reads is needed
    // afterwards.
    HeldFile file(built.Build());
    const std::unique_ptr<CDiscImage> image = CDiscImage::Read(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Entries().size(), CDiscImage::kMaxEntries);
    // About one read per entry kept, with a little room for the volume's own structures. Reading
    // all the names and discarding the surplus would fail this.
    EXPECT_LT(file.reads, static_cast<int>(CDiscImage::kMaxEntries) + 16);
    EXPECT_TRUE(image->FindFirst({"VIDEO_TS", "N100"}));
}

TEST(DiscImage, AnImageWithoutAnAnchorIsNone) {
    Bytes bytes = test::SmallDiscImage().Build();
    // Only the first byte of sector 256 changes, part of the anchor's tag identifier; the rest of
    // the image stays intact.
    bytes[256 * 2048] = 0;
    EXPECT_EQ(ReadImage(bytes), nullptr);
}

}  // namespace
}  // namespace zentavo
