// Reading IFO files: table loading, messages, program chains, cell addresses, video texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "ifo/IfoReader.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo {
namespace {

using test::Bytes;
using test::PutBE16;
using test::PutBE32;
using test::VtsIfo;

// Windows-style paths on purpose: the messages expected below carry only the part after the last
// backslash, such as "vts_01_0.ifo".
constexpr const char* kVts = "D:\\VIDEO_TS\\vts_01_0.ifo";
constexpr const char* kVmg = "D:\\VIDEO_TS\\video_ts.ifo";

// Shared state for the parsing tests. Each call of ParseVts makes a new reader and replaces
// contents, but messages is one list that keeps growing, so a test that parses several times and
// compares the whole list must clear it in between.
class IfoReaderTest : public ::testing::Test {
  protected:
    // Parses a title-set file and keeps what it delivered.
    void ParseVts(Bytes bytes, VideoAttributeField field = VideoAttributeField::Titles) {
        // The file has to be in place before Parse opens it. A test that parses a second version
        // under the same path goes through here again.
        files.AddFile(kVts, std::move(bytes));
        reader = std::make_unique<CIfoReader>(files, messages);
        contents = reader->Parse(kVts, field);
    }
    const IfoContents& Delivered() const { return contents; }
    std::vector<std::string> Messages() const { return {messages.begin(), messages.end()}; }

    // The reader is built on files and messages, so it is declared after them: members are
    // destroyed in reverse order, and the reader goes first.
    test::FakeFileSystem files;
    MessageList messages;
    IfoContents contents;
    std::unique_ptr<CIfoReader> reader;
};

// Two chains with six cells in all. The first has four cells and programs starting at cells 1 and
// 3; the second has two cells and one program. The counts 2, 4 and 6 in the tests below come from
// here.
VtsIfo TwoChains() {
    VtsIfo ifo;
    test::AddPlainChain(ifo, {1, 3}, 4);
    test::AddPlainChain(ifo, {1}, 2);
    return ifo;
}

TEST_F(IfoReaderTest, ReadsATitleSetFileWhole) {
    VtsIfo ifo = TwoChains();
    ParseVts(ifo.Build());
    EXPECT_EQ(reader->Kind(), IfoKind::Vts);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(Delivered().chains.size(), 2u);
    const ProgramChain& first = Delivered().chains[0];
    EXPECT_EQ(first.programMap.size(), 2u);
    EXPECT_EQ(first.programMap, (std::vector<std::uint8_t>{1, 3}));
    ASSERT_EQ(first.cells.size(), 4u);
    EXPECT_EQ(first.cells[1].cellId, 2);
    EXPECT_EQ(first.cells[1].firstSector, 10u);
    EXPECT_EQ(first.cells[1].lastSector, 19u);
    // Both sector numbers are inclusive, so 10 to 19 is 19 - 10 + 1 = 10 sectors.
    EXPECT_EQ(first.cells[1].SectorCount(), 10u);
    EXPECT_DOUBLE_EQ(first.cells[1].duration, 1.0);
    EXPECT_EQ(first.cells[1].position, 1);
    // The address table spans the whole title set, not one chain: 4 + 2 entries. Ids count from 1
    // and positions from 0, so the last entry has id 6 at position 5.
    ASSERT_EQ(Delivered().cellAddresses.size(), 6u);
    EXPECT_EQ(Delivered().cellAddresses[5].cellId, 6);
    EXPECT_EQ(Delivered().cellAddresses[5].position, 5);
    EXPECT_EQ(Delivered().kind, IfoKind::Vts);
    EXPECT_FALSE(Delivered().vmg.has_value());
    EXPECT_EQ(reader->MakeVmgInfo(), nullptr);  // a title-set file has no disc facts
}

// Each case damages a sound file in one way and expects the exact list of messages, so a message
// too many from another table fails the test as well.
TEST_F(IfoReaderTest, MessagesNameTheFileAndTheTable) {
    struct Case {
        const char* name;
        // Receives the builder along with the bytes, so that a case can find a table by the sector
        // the builder put it at.
        std::function<void(Bytes&, VtsIfo&)> damage;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"empty file",
         [](Bytes& b, VtsIfo&) { b.clear(); },
         {"vts_01_0.ifo : null record entry in MAT"}},
        {"zero TMAPTI pointer",
         [](Bytes& b, VtsIfo&) { PutBE32(b, 0x0D4, 0); },
         {"vts_01_0.ifo : null record entry in TMAPTI"}},
        {"pointers past the end",
         [](Bytes& b, VtsIfo&) {
             // Pointers count sectors of 2048 bytes: 1000 means byte 2,048,000, far past the end
             // of this small file.
             PutBE32(b, 0x0CC, 1000);
             // The boundary case: the size divided by 2048 is the number of the first sector after
             // the file's last whole one, which for a file of whole sectors starts exactly at its
             // end.
             PutBE32(b, 0x0E4, static_cast<std::uint32_t>(b.size() / 2048));
         },
         {"vts_01_0.ifo : null record entry in PGCI",
          "vts_01_0.ifo : null record entry in TITLE_VOBU_ADDR_MAP"}},
        {"wrong identifier",
         [](Bytes& b, VtsIfo&) { b[0] = 'X'; },
         {"vts_01_0.ifo : IFO Hdr error"}},
        {"time map end beyond the file",
         [](Bytes& b, VtsIfo& ifo) { PutBE32(b, ifo.tmaptiSector * 2048 + 4, 0xFFFFFFFF); },
         {"vts_01_0.ifo : Length error in TMAPTI"}},
        {"VOBU map cut by the end of the file",
         [](Bytes& b, VtsIfo& ifo) {
             // The VOBU map has its end address in its first four bytes, unlike the time map and
             // cell address tables, where it follows at byte 4.
             PutBE32(b, ifo.vobuSector * 2048, 0xFFFFFFFF);
             // Leaves 100 bytes of the map: the pointer still leads into the file, so the
             // complaint is about length and not a null record.
             b.resize(ifo.vobuSector * 2048 + 100);
         },
         {"vts_01_0.ifo : Length error in TITLE_VOBU_ADDR_MAP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VtsIfo ifo = TwoChains();
        Bytes bytes = ifo.Build();
        c.damage(bytes, ifo);
        // Without this the messages of the earlier cases would still be in the list and the
        // comparison would fail from the second case on.
        messages.clear();
        ParseVts(bytes);
        EXPECT_EQ(Messages(), c.messages);
    }
}

// A table that is missing is reported and passed over; it does not end the parse. The message
// itself is checked in the cases above.
TEST_F(IfoReaderTest, AZeroTimeMapPointerStillDeliversChainsAndAddresses) {
    VtsIfo ifo = TwoChains();
    Bytes bytes = ifo.Build();
    PutBE32(bytes, 0x0D4, 0);
    ParseVts(bytes);
    EXPECT_EQ(Delivered().chains.size(), 2u);
    EXPECT_EQ(Delivered().cellAddresses.size(), 6u);
}

// With no bytes at all the MAT is not held, so the video texts stay empty. Compare the short read
// further down, where a partly read MAT is held and its missing bytes decode as zeros.
TEST_F(IfoReaderTest, AnEmptyFileDecodesNothing) {
    ParseVts({});
    EXPECT_TRUE(Delivered().chains.empty());
    EXPECT_EQ(Delivered().video.compression, "");
    EXPECT_FALSE(reader->Holds(IfoTable::Mat));
}

// The file is never added, so opening it fails. The caller still gets contents, with empty texts,
// and no disc facts.
TEST_F(IfoReaderTest, AMissingFileIsReportedByItsOwnName) {
    CIfoReader vmgReader(files, messages);
    const IfoContents vmg = vmgReader.Parse(kVmg, VideoAttributeField::Menus);
    EXPECT_EQ(Messages(), std::vector<std::string>{"video_ts.ifo : file open error"});
    EXPECT_EQ(vmg.video.tvSystem, "");
    EXPECT_EQ(vmgReader.MakeVmgInfo(), nullptr);
}

TEST_F(IfoReaderTest, VideoManagerFileLoadsOnlyItsMat) {
    Bytes vmg = test::VmgIfo(0xFE, 1, 1);
    // In a title-set file the zero at 0x0D4 would give a null record message for TMAPTI. The empty
    // message list below shows that neither pointer is looked at here.
    PutBE32(vmg, 0x0CC, 1);  // title-set pointers are not followed in a VMG
    PutBE32(vmg, 0x0D4, 0);
    files.AddFile(kVmg, vmg);
    CIfoReader vmgReader(files, messages);
    const IfoContents delivered = vmgReader.Parse(kVmg, VideoAttributeField::Menus);
    EXPECT_EQ(vmgReader.Kind(), IfoKind::Vmg);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(vmgReader.Holds(IfoTable::Pgci));
    auto info = vmgReader.MakeVmgInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->regionMask, 0xFE);
    EXPECT_EQ(info->volumeCount, 1);
    EXPECT_EQ(info->volumeNumber, 1);
    ASSERT_TRUE(delivered.vmg.has_value());
    EXPECT_EQ(delivered.vmg->regionMask, 0xFE);
    EXPECT_EQ(delivered.video.compression, "MPEG 2");  // decoded from 0x100
}

// The end address is the offset of a table's last byte, so the length is one more. The first read
// takes a sector of 2048 bytes: end 2047 gives length 2048 and fits, end 2048 gives 2049 and needs
// a second read.
TEST_F(IfoReaderTest, TablesAreReadWholeInAtMostTwoReads) {
    struct Case {
        std::uint32_t endAddress;
        std::uint32_t heldLength;
        int reads;  // of the cell address table
    };
    for (const Case c : {Case{2047, 2048, 1}, Case{2048, 2049, 2}, Case{100, 101, 1}}) {
        SCOPED_TRACE(c.endAddress);
        VtsIfo ifo;
        Bytes bytes = ifo.Build();
        const std::size_t at = ifo.cellAddrSector * 2048;
        // Gives the table two whole sectors in the file, so that the second read for length 2049
        // is not cut short by the end of the file.
        bytes.resize(std::max<std::size_t>(bytes.size(), at + 4096));
        PutBE32(bytes, 0x0E4, 0);  // keep the VOBU map out of the way
        PutBE32(bytes, at + 4, c.endAddress);
        // Only the cell address table: zero the others' pointers.
        PutBE32(bytes, 0x0CC, 0);
        PutBE32(bytes, 0x0D4, 0);
        // A file system for each case, so that the read count belongs to this reader alone. The
        // zeroed pointers are reported too, into a list that this test does not check.
        test::FakeFileSystem own;
        own.AddFile(kVts, bytes);
        MessageList lines;
        CIfoReader r(own, lines);
        const int before = own.ReadCalls();
        r.Parse(kVts);
        EXPECT_EQ(r.HeldLength(IfoTable::TitleCellAddr), c.heldLength);
        // The buffer may be larger than the held length: end address 100 holds 101 bytes, but the
        // table still has at least a full sector behind it.
        EXPECT_GE(r.Table(IfoTable::TitleCellAddr).size(),
                  std::max<std::size_t>(2048, c.heldLength));
        // One read for the MAT, then this table's reads.
        EXPECT_EQ(own.ReadCalls() - before, 1 + c.reads);
    }
}

TEST_F(IfoReaderTest, AShortReadIsReportedAndTheTableKeptWithZeros) {
    VtsIfo ifo = TwoChains();
    files.AddFile(kVts, ifo.Build());
    // The MAT read asks for 2048 bytes and gets 500, the two numbers in the message. The video
    // attributes at 0x200 are byte 512, just past what arrived.
    files.SetReadLimit(kVts, 500);
    CIfoReader r(files, messages);
    const IfoContents delivered = r.Parse(kVts);
    // Guards front(), which is undefined on an empty list.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "vts_01_0.ifo : Eof error record MAT (2048/500)");
    EXPECT_EQ(r.Kind(), IfoKind::None);  // no identifier check after a short MAT
    EXPECT_TRUE(r.Holds(IfoTable::Mat));
    EXPECT_FALSE(r.Holds(IfoTable::Pgci));
    EXPECT_EQ(delivered.video.compression, "MPEG 1");  // 0x200 was not read: zero
}

// A file far longer than any real IFO: its first bytes, then zeros.
class SparseFiles final : public IFileSystem {
  public:
    // Stands for a huge file without the memory for it: only the head is stored. Opened files keep
    // a reference to this object, so it must outlive them.
    SparseFiles(Bytes head, std::uint64_t length) : head_(std::move(head)), length_(length) {}
    std::optional<FoundFile> FindFirst(const std::string&) override {
        // Answers every path with the same entry, and OpenRead likewise ignores its path, so the
        // reader sees this one file whatever it asks for.
        return FoundFile{"vts_01_0.ifo", length_, false};
    }
    std::unique_ptr<IFile> OpenRead(const std::string&) override {
        struct File final : IFile {
            const SparseFiles& owner;
            std::uint64_t at = 0;
            explicit File(const SparseFiles& o) : owner(o) {}
            std::uint64_t GetLength() override { return owner.length_; }
            bool Seek(std::uint64_t offset) override {
                // Accepts an offset past the end without complaint; the next Read then returns 0
                // bytes.
                at = offset;
                return true;
            }
            std::size_t Read(void* buffer, std::size_t size) override {
                // Taking the smaller of position and length before subtracting keeps the unsigned
                // difference from wrapping: at 400 MiB in a file of 300 MiB, 0 bytes remain
                // instead of a huge number.
                const std::size_t n = static_cast<std::size_t>(
                    std::min<std::uint64_t>(size, owner.length_ - std::min(at, owner.length_)));
                auto* out = static_cast<std::uint8_t*>(buffer);
                // Bytes beyond the stored head read as zero, so one read may run from real content
                // into the filler.
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = at + i < owner.head_.size() ? owner.head_[at + i] : 0;
                at += n;
                return n;
            }
            void Close() override {}
        };
        return std::make_unique<File>(*this);
    }

  private:
    Bytes head_;
    std::uint64_t length_;
};

TEST_F(IfoReaderTest, ATableThatCannotBeHadIsReportedAndLeftOut) {
    // The cell address table claims 4 GiB in a file of 300 MiB: more than a table may take.
    VtsIfo ifo = TwoChains();
    Bytes bytes = ifo.Build();
    // One past this end address is 2^32, a length that no longer fits in 32 bits.
    PutBE32(bytes, ifo.cellAddrSector * 2048 + 4, 0xFFFFFFFF);
    // The long file matters: in a small one, an end address like this gives a length error, as the
    // time map case above shows.
    SparseFiles sparse(bytes, std::uint64_t{300} << 20);
    CIfoReader r(sparse, messages);
    const IfoContents delivered = r.Parse(kVts);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"vts_01_0.ifo : Memory error in TITLE_CELL_ADDR"});
    EXPECT_FALSE(r.Holds(IfoTable::TitleCellAddr));
    EXPECT_TRUE(delivered.cellAddresses.empty());
    EXPECT_EQ(delivered.chains.size(), 2u);  // the other tables are read as usual
}

// The table has an 8-byte header and 12 bytes an entry, so the count is (end + 1 - 8) / 12,
// rounded down. End 30 gives 23 / 12 = 1, end 31 gives 24 / 12 = 2. Ends 3 and 0 are shorter than
// the header and must give 0, not a wrapped-around count.
TEST_F(IfoReaderTest, CellAddressEntriesFollowTheEndAddress) {
    struct Case {
        std::uint32_t end;
        std::size_t entries;
    };
    for (const Case c :
         {Case{7, 0}, Case{19, 1}, Case{30, 1}, Case{31, 2}, Case{3, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.end);
        VtsIfo ifo;
        ifo.addresses = {{1, 1, 0, 9}, {1, 2, 10, 19}, {1, 3, 20, 29}};
        Bytes bytes = ifo.Build();
        PutBE32(bytes, ifo.cellAddrSector * 2048 + 4, c.end);
        messages.clear();
        ParseVts(bytes);
        EXPECT_EQ(Delivered().cellAddresses.size(), c.entries);
    }
}

TEST_F(IfoReaderTest, ACellAddressTableCutShortDeliversItsWholeEntries) {
    VtsIfo ifo;
    for (std::uint8_t k = 1; k <= 10; ++k) ifo.addresses.push_back({1, k, k * 10u, k * 10u + 9});
    Bytes bytes = ifo.Build();
    const std::size_t at = ifo.cellAddrSector * 2048;
    PutBE32(bytes, 0x0E4, 0);
    // The file now ends 61 bytes into the table: the header, 48 bytes of entries and 5 stray
    // bytes. The end address still claims all ten entries, hence the length error.
    bytes.resize(at + 8 + 12 * 4 + 5);  // four whole entries and part of a fifth
    ParseVts(bytes);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"vts_01_0.ifo : null record entry in TITLE_VOBU_ADDR_MAP",
                                        "vts_01_0.ifo : Length error in TITLE_CELL_ADDR"}));
    ASSERT_EQ(Delivered().cellAddresses.size(), 4u);
    EXPECT_EQ(Delivered().cellAddresses[3].cellId, 4);
    // The fourth entry was built with k = 4, so it covers sectors 40 to 49: the last whole entry
    // is intact.
    EXPECT_EQ(Delivered().cellAddresses[3].lastSector, 49u);
}

// A zero id is replaced by the previous id plus one, starting from 1. VOB and cell ids are filled
// in separately: after {5, 3}, {0, 0} becomes {6, 4}, and {0, 255} keeps its cell id while its VOB
// id becomes 7.
TEST_F(IfoReaderTest, ZeroIdsInThePositionTableCountOn) {
    VtsIfo ifo;
    test::PgcSpec pgc;
    pgc.programMap = {1};
    for (auto [vob, cell] : {std::pair<int, int>{0, 0}, {0, 0}, {5, 3}, {0, 0}, {0, 255}, {0, 0}}) {
        test::CellSpec c;
        c.vobId = static_cast<std::uint16_t>(vob);
        c.cellId = static_cast<std::uint8_t>(cell);
        pgc.cells.push_back(c);
    }
    ifo.pgcs = {pgc};
    ParseVts(ifo.Build());
    const auto& cells = Delivered().chains.at(0).cells;
    const std::vector<std::pair<int, int>> want = {{1, 1}, {2, 2},   {5, 3},
                                                   {6, 4}, {7, 255}, {8, 256}};
    ASSERT_EQ(cells.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(cells[k].vobId, want[k].first) << k;
        EXPECT_EQ(cells[k].cellId, want[k].second) << k;  // 16-bit: may pass 255
    }
}

// A chain without programs or cells is still delivered as an empty chain, which keeps it apart
// from a table with no chains at all, tested in the second half.
TEST_F(IfoReaderTest, EmptyChainsAndEmptyTables) {
    VtsIfo ifo;
    ifo.pgcs = {test::PgcSpec{}};
    ifo.addresses = {{1, 1, 0, 9}};
    ParseVts(ifo.Build());
    ASSERT_EQ(Delivered().chains.size(), 1u);
    EXPECT_TRUE(Delivered().chains[0].programMap.empty());
    EXPECT_TRUE(Delivered().chains[0].cells.empty());

    VtsIfo none;
    none.addresses = {{1, 1, 0, 9}};
    ParseVts(none.Build());
    EXPECT_TRUE(Delivered().chains.empty());
    EXPECT_EQ(Delivered().cellAddresses.size(), 1u);
}

// Offsets and counts taken from the disc never lead a read outside the held bytes.
TEST_F(IfoReaderTest, OffsetsBeyondTheHeldBytesAreDropped) {
    VtsIfo ifo = TwoChains();
    Bytes bytes = ifo.Build();
    const std::size_t pgci = ifo.pgciSector * 2048;

    // A count of program chains far beyond the search pointers that fit: the list ends
    // where the pointers run out of held bytes, and pointers to nowhere are skipped.
    Bytes many = bytes;
    // The chain count is the first 16-bit field of the table. After an 8-byte header each search
    // pointer takes 8 bytes, so (2048 - 8) / 8 = 255 of them fit.
    PutBE16(many, pgci, 0xFFFF);
    ParseVts(many);
    // 255 search pointers fit in the 2048 held bytes; 15 of them point where no whole chain
    // header fits and are skipped, the other 240 (zeros and repeats among them) are delivered.
    ASSERT_EQ(Delivered().chains.size(), 240u);
    EXPECT_EQ(Delivered().chains[0].cells.size(), 4u);

    // A chain whose header lies beyond the table is not delivered; the next one is.
    Bytes far = bytes;
    // The first search pointer starts at byte 8 and its last four bytes hold the chain's offset
    // from the start of the table. The new offset lies far beyond the 2048 held bytes, so the
    // second chain moves up to index 0.
    PutBE32(far, pgci + 8 + 4, 0x00FFFFF0);
    files.Remove(kVts);
    ParseVts(far);
    ASSERT_EQ(Delivered().chains.size(), 1u);
    EXPECT_EQ(Delivered().chains[0].cells.size(), 2u);

    // A program map and cell tables reaching past the held bytes are cut there.
    Bytes cut = bytes;
    // The chain's offset within the table; the fields changed below are counted from there.
    const std::uint32_t first = test::ReadBE32For(cut, pgci + 8 + 4);
    cut[pgci + first + 2] = 0xFF;  // programs
    cut[pgci + first + 3] = 0xFF;  // cells
    // Moves the program map to 0x700 bytes after the chain's header. From there to the end of the
    // held bytes is 256 - first bytes, fewer than the 255 programs claimed; with first at 24 it
    // would be 232.
    PutBE16(cut, pgci + first + 0xE6, 0x0700);
    files.Remove(kVts);
    ParseVts(cut);
    const ProgramChain& chain = Delivered().chains.at(0);
    EXPECT_EQ(chain.programMap.size(), 2048u - (first + 0x700));
    // Of 255 cells, those whose playback and position entries lie wholly in the held bytes.
    EXPECT_EQ(chain.cells.size(), 74u);
}

TEST_F(IfoReaderTest, VideoTextsOfTheTitlesField) {
    struct Case {
        std::uint8_t a, b;
        std::array<const char*, 7> texts;
    };
    // The first byte holds, from the top, two bits each for compression, TV system and aspect
    // ratio: 0x4C is 01 00 11 00, so MPEG 2, NTSC, 16:9. In the second byte, bits 5-3 choose the
    // resolution: 0x18 gives 3, which is 352x288 for PAL. The source is named only in the PAL
    // rows, film where bit 0 is set and camera where it is clear.
    const Case cases[] = {
        {0x4C, 0x00, {"MPEG 2", "NTSC", "16:9", "yes", "720x480", "no", ""}},
        {0x53, 0x05, {"MPEG 2", "PAL", "4:3", "no", "720x576", "not auto", "film"}},
        {0x10, 0x18, {"MPEG 1", "PAL", "4:3", "yes", "352x288", "no", "camera"}},
        {0x44, 0x0C, {"MPEG 2", "NTSC", "reserved1", "yes", "704x480", "auto", ""}},
        {0x48, 0x10, {"MPEG 2", "NTSC", "reserved2", "yes", "352x480", "no", ""}},
        // Codes the standard reserves give empty texts.
        {0xE0, 0x20, {"", "", "4:3", "yes", "", "no", ""}},
        {0x50, 0x38, {"MPEG 2", "PAL", "4:3", "yes", "", "no", "camera"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.a} << " " << int{c.b});
        VtsIfo ifo;
        ifo.titleVideo = {c.a, c.b};
        ifo.menuVideo = {0x5F, 0x3F};  // menus are not read for a title set
        files.Remove(kVts);
        ParseVts(ifo.Build());
        const VideoAttributes& v = Delivered().video;
        // The order must match the texts in the cases, since the two are compared by index.
        const std::array<std::string, 7> got = {v.compression, v.tvSystem,   v.aspectRatio,
                                                v.panScan,     v.resolution, v.letterbox,
                                                v.source};
        for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(got[i], c.texts[i]) << i;
    }
}

TEST_F(IfoReaderTest, VideoTextsAreDecodedAfterAHeaderError) {
    VtsIfo ifo;
    ifo.titleVideo = {0x53, 0x05};
    Bytes bytes = ifo.Build();
    // Overwrites exactly the 12 bytes of the identifier and leaves the rest of the MAT intact,
    // which is why its video attributes can still be decoded. The other tables are not loaded
    // after this error, so no chains arrive.
    std::memcpy(bytes.data(), "NOT-A-DVD-IFO", 12);
    ParseVts(bytes);
    EXPECT_EQ(Messages(), std::vector<std::string>{"vts_01_0.ifo : IFO Hdr error"});
    EXPECT_EQ(Delivered().video.tvSystem, "PAL");
    EXPECT_EQ(Delivered().video.source, "film");
    EXPECT_TRUE(Delivered().chains.empty());
}

}  // namespace
}  // namespace zentavo

namespace zentavo {
namespace {

// The VTSI_MAT's audio streams: a count at 0x202, an 8-byte entry each from 0x204, the language
// code in bytes 2-3 where the language type (byte 0, bits 3-2) says one is given.
class AudioStreamTest : public IfoReaderTest {
  protected:
    // The count is passed apart from the entries, so that a test can claim more or fewer streams
    // than it writes. Only the first four bytes of each entry are set; the others stay as built.
    void ParseWithAudio(std::uint16_t count,
                        const std::vector<std::array<std::uint8_t, 4>>& entries) {
        VtsIfo ifo = TwoChains();
        Bytes bytes = ifo.Build();
        PutBE16(bytes, 0x202, count);
        for (std::size_t i = 0; i < entries.size(); ++i)
            std::memcpy(bytes.data() + 0x204 + 8 * i, entries[i].data(), 4);
        ParseVts(std::move(bytes));
    }
};

TEST_F(AudioStreamTest, EachEntryGivesCodingChannelsAndLanguage) {
    // The top three bits of the first byte give the coding: 0x04 is 0, 0x44 is 2, 0x80 is 4 and
    // 0xC4 is 6. The low bits of the second byte hold the channels less one, so 0x05 means 6.
    ParseWithAudio(4, {{0x04, 0x01, 'e', 'n'},    // AC-3, stereo, English
                       {0x44, 0x05, 'D', 'E'},    // MPEG-1, 6 channels, German in capitals
                       {0x80, 0x01, 'f', 'r'},    // LPCM: no language type, the code unused
                       {0xC4, 0x00, ' ', ' '}});  // DTS: a type without letters
    EXPECT_TRUE(Messages().empty());
    // Streams are numbered from 1 in table order. Language codes come out in lower case, and two
    // spaces count as no language.
    const std::vector<AudioStream> expected = {
        {1, "en", "AC-3", 2}, {2, "de", "MPEG-1", 6}, {3, "", "LPCM", 2}, {4, "", "DTS", 1}};
    EXPECT_EQ(Delivered().audio, expected);
}

TEST_F(AudioStreamTest, ACountPastEightIsCutAndSaidNoCountNoStreams) {
    // An entry is present, but the count decides: zero delivers nothing.
    ParseWithAudio(0, {{0x04, 0x01, 'e', 'n'}});
    EXPECT_TRUE(Delivered().audio.empty());
    ParseWithAudio(300, {{0x04, 0x01, 'e', 'n'}});
    // Eight is the cap however many the count claims. Only the first entry was written by this
    // test, so only its language is checked.
    EXPECT_EQ(Delivered().audio.size(), 8u);
    EXPECT_EQ(Delivered().audio[0].language, "en");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "vts_01_0.ifo : audio stream count 300 past 8");
}

}  // namespace
}  // namespace zentavo
