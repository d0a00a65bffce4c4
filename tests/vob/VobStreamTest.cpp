// The disc stream over blocks held in memory: the title and cell walk, the clock moved on from
// title to title, read errors, damaged links that must not make the reading run away, and the
// picture rate a film is told by.
#include "vob/VobStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/support/FakeBlockSource.h"
#include "tests/support/VobBuilder.h"

namespace zentavo {
namespace {

using test::VobBlock;

constexpr std::uint32_t kVobuTicks = 45000;  // half a second a VOBU

// VOBUs of a nav pack and video packs, the clock running on from clock; the last says it ends
// its cell. Sectors are numbered from first.
std::vector<VobBlock> Vobus(std::uint32_t first, int count, std::uint32_t blocks,
                            std::uint64_t clock) {
    std::vector<VobBlock> out;
    for (int v = 0; v < count; ++v) {
        const std::uint64_t start = clock + std::uint64_t(v) * kVobuTicks;
        const std::uint32_t sector = first + std::uint32_t(v) * blocks;
        const bool last = v + 1 == count;
        out.push_back(
            test::NavPack({start - 20000, std::uint32_t(start), std::uint32_t(start + kVobuTicks),
                           blocks - 1, last ? 0x3fffffffu : blocks},
                          sector));
        for (std::uint32_t j = 1; j < blocks; ++j)
            out.push_back(test::VideoPack(start - 20000 + j * 100, start + 3003 * (j + 1),
                                          start + 3003 * j, sector + j));
    }
    return out;
}

std::vector<VobBlock> operator+(std::vector<VobBlock> a, const std::vector<VobBlock>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Everything the stream hands over, in pieces of an odd size; false when it ended in an error.
bool ReadAll(CVobStream& stream, std::vector<std::uint8_t>& out) {
    std::uint8_t buffer[3001];
    for (;;) {
        const std::ptrdiff_t n = stream.Read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), buffer, buffer + n);
    }
}

std::vector<std::uint32_t> Sectors(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> sectors;
    for (std::size_t at = 0; at + kBlockSize <= bytes.size(); at += kBlockSize)
        sectors.push_back(test::SectorOf(bytes.data() + at));
    return sectors;
}

VobTitle Title(unsigned titleSet, std::vector<VobCell> cells, std::size_t firstCell = 0) {
    return {titleSet, std::move(cells), firstCell, 1};
}

std::vector<std::uint32_t> Range(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t s = from; s <= to; ++s) out.push_back(s);
    return out;
}

std::vector<std::uint32_t> operator+(std::vector<std::uint32_t> a,
                                     const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One VOB: cell A (sectors 0-5, two VOBUs), the two angles of an angle block (6-8, 9-11), cell C
// (12-14), and at 15 a decoy VOBU: a video pack where its navigation pack should be.
std::vector<std::uint8_t> OneVob() {
    std::vector<VobBlock> blocks = Vobus(0, 2, 3, 90000) + Vobus(6, 1, 3, 180000) +
                                   Vobus(9, 1, 3, 180000) + Vobus(12, 1, 3, 225000);
    blocks.push_back(test::VideoPack(250000, 273000, 270000, 15));
    return test::Join(blocks);
}
const VobCell kA{0, 5}, kAngle1{6, 8, true, false}, kAngle2{9, 11, true, true}, kC{12, 14},
    kDecoy{15, 15};

TEST(VobStream, WalksTheChainFromItsFirstChapterReadingEveryVobuWhole) {
    struct Case {
        const char* what;
        std::vector<VobCell> cells;
        std::size_t firstCell;
        std::vector<std::uint32_t> sectors;  // handed over, in order
        std::uint64_t blocks;                // of the size: the cells', the first angle's
    };
    const Case cases[] = {
        {"the first angle of a block",
         {kA, kAngle1, kAngle2, kC},
         0,
         Range(0, 8) + Range(12, 14),
         12},
        {"from a later chapter", {kA, kAngle1, kAngle2, kC}, 3, Range(12, 14), 3},
        // Its navigation pack's place is handed over, and the cell is left.
        {"a decoy VOBU", {kA, kDecoy, kC}, 0, Range(0, 5) + Range(15, 15) + Range(12, 14), 10},
        {"a cell that ends before it starts", {kA, {9, 3}, kC}, 0, Range(0, 5) + Range(12, 14), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> vob = OneVob();
        auto source =
            std::make_unique<test::FakeBlockSource>(test::FakeBlockSource::TitleSets{{1, vob}});
        const std::unique_ptr<CVobStream> stream =
            CVobStream::Open({Title(1, c.cells, c.firstCell)}, std::move(source));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->Size(), c.blocks * kBlockSize);
        EXPECT_EQ(stream->Rate(), (FrameRate{25, 1}));
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(ReadAll(*stream, read));
        EXPECT_EQ(Sectors(read), c.sectors);
        // One title whose clock runs on: as on disc, byte for byte.
        std::vector<std::uint8_t> expected;
        for (const std::uint32_t s : c.sectors)
            expected.insert(expected.end(), vob.begin() + std::ptrdiff_t(s * kBlockSize),
                            vob.begin() + std::ptrdiff_t((s + 1) * kBlockSize));
        EXPECT_TRUE(read == expected);
        EXPECT_FALSE(stream->Failed());
    }
}

TEST(VobStream, PositionAndSeekingKnowOnlyTheStartAndThePlaceReached) {
    auto source =
        std::make_unique<test::FakeBlockSource>(test::FakeBlockSource::TitleSets{{1, OneVob()}});
    const std::unique_ptr<CVobStream> stream =
        CVobStream::Open({Title(1, {kA, kAngle1, kAngle2, kC})}, std::move(source));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Fraction(), 0.0f);
    EXPECT_EQ(stream->Seconds(), 0.0);
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(ReadAll(*stream, read));
    // All of it, the other angle left out of the size as of the reading; the navigation packs'
    // clock stands at the last VOBU, three VOBUs after the first.
    EXPECT_EQ(stream->Fraction(), 1.0f);
    EXPECT_DOUBLE_EQ(stream->Seconds(), 3 * 0.5);
    EXPECT_TRUE(stream->Seek(read.size()));
    EXPECT_FALSE(stream->Seek(2048));
    ASSERT_TRUE(stream->Seek(0));
    EXPECT_EQ(stream->Fraction(), 0.0f);
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(ReadAll(*stream, again));
    EXPECT_TRUE(again == read);
}

// Two VOBUs of three blocks, the clock starting at 1 s.
std::vector<std::uint8_t> TwoVobusOfOneSecond() {
    return test::Join(Vobus(0, 2, 3, 90000));
}

// Title sets 1 and 2 each holding vob, one title each over its six blocks.
std::unique_ptr<CVobStream> TwoTitlesOf(const std::vector<std::uint8_t>& vob) {
    auto source = std::make_unique<test::FakeBlockSource>(
        test::FakeBlockSource::TitleSets{{1, vob}, {2, vob}});
    return CVobStream::Open({Title(1, {{0, 5}}), Title(2, {{0, 5}})}, std::move(source));
}

// Two titles of two VOBUs of three blocks, both starting at 1 s: the second title's are placed
// after the first's on the moved clock, so that the engine's time of a picture finds its VOBU.
TEST(VobStream, TheEnginesTimeOfAPictureFindsWhereTheStreamStoodAtItsVobu) {
    const std::vector<std::uint8_t> vob = TwoVobusOfOneSecond();
    const std::unique_ptr<CVobStream> stream = TwoTitlesOf(vob);
    ASSERT_TRUE(stream);
    std::vector<std::pair<std::size_t, std::optional<double>>> tapped;  // size, VOBU's time
    stream->SetTap([&](const std::uint8_t*, std::size_t size, std::optional<double> vobuClock) {
        tapped.emplace_back(size, vobuClock);
    });
    EXPECT_EQ(stream->ReachedAt(0).fraction, 0.0f);  // nothing read yet
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(ReadAll(*stream, read));
    struct Case {
        double seconds;  // after the first VOBU's start
        float fraction;
        double secondsRead;
    };
    const Case cases[] = {
        {-1, 0, 0},         // before the first picture
        {0, 0, 0},          // the first VOBU
        {0.49, 0, 0},       // still in it
        {0.5, 0.25f, 0.5},  // the second VOBU starts at its 3rd block of 12
        {1.0, 0.5f, 1.0},   // the second title's first VOBU: its clock moved on from the first
        {1.7, 0.75f, 1.5},  // its second VOBU
        {99, 0.75f, 1.5},   // past the end: the last VOBU
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_FLOAT_EQ(stream->ReachedAt(c.seconds).fraction, c.fraction);
        EXPECT_DOUBLE_EQ(stream->ReachedAt(c.seconds).seconds, c.secondsRead);
    }
    // Every byte once, each VOBU's navigation pack starting a run of its own with its time.
    std::size_t total = 0;
    std::vector<double> clocks;
    for (const auto& [size, vobuClock] : tapped) {
        if (vobuClock) {
            EXPECT_EQ(size, kBlockSize);
            clocks.push_back(*vobuClock);
        }
        total += size;
    }
    EXPECT_EQ(total, read.size());
    EXPECT_EQ(clocks, (std::vector<double>{0, 0.5, 1.0, 1.5}));
    ASSERT_TRUE(stream->Seek(0));
    EXPECT_EQ(stream->ReachedAt(1.0).fraction, 0.0f);  // read again from the start
}

// Two titles whose clocks both start at 1 s: the second is moved on to start where the first's
// last VOBU ends, its packs' clock kept past the first's.
TEST(VobStream, TheClockRunsOnFromTitleToTitle) {
    const std::vector<std::uint8_t> vob = TwoVobusOfOneSecond();
    const std::unique_ptr<CVobStream> stream = TwoTitlesOf(vob);
    ASSERT_TRUE(stream);
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(ReadAll(*stream, read));
    ASSERT_EQ(read.size(), 2 * vob.size());
    EXPECT_TRUE(std::equal(vob.begin(), vob.end(), read.begin()));
    // The first title's pictures end at 90000 + 2 VOBUs.
    const std::int64_t shift = 2 * kVobuTicks;
    std::uint64_t lastScr = 0;
    for (std::size_t at = 0; at < read.size(); at += kBlockSize) {
        VobBlock got, onDisc;
        std::copy_n(read.begin() + std::ptrdiff_t(at), kBlockSize, got.begin());
        std::copy_n(vob.begin() + std::ptrdiff_t(at % vob.size()), kBlockSize, onDisc.begin());
        const std::uint64_t scr = test::ScrOf(got);
        EXPECT_GT(scr, lastScr) << "block " << at / kBlockSize;
        lastScr = scr;
        if (at < vob.size()) continue;
        if (at % (3 * kBlockSize) == 0) {
            // The navigation pack: its PCI times are the disc's, as libvlc reads them.
            EXPECT_EQ(std::vector(got.begin() + 14, got.end()),
                      std::vector(onDisc.begin() + 14, onDisc.end()));
            continue;
        }
        EXPECT_EQ(test::StampOf(got.data() + 23), test::StampOf(onDisc.data() + 23) + shift);
        EXPECT_EQ(test::StampOf(got.data() + 28), test::StampOf(onDisc.data() + 28) + shift);
    }
    // The packs' clock is moved by the same time.
    VobBlock firstOfSecond;
    std::copy_n(read.begin() + std::ptrdiff_t(vob.size()), kBlockSize, firstOfSecond.begin());
    EXPECT_EQ(test::ScrOf(firstOfSecond), 90000 - 20000 + std::uint64_t(shift));
}

TEST(VobStream, AReadErrorEndsTheStreamAfterWhatCouldBeRead) {
    std::vector<std::string> warnings;
    auto fake = std::make_unique<test::FakeBlockSource>(
        test::FakeBlockSource::TitleSets{{1, test::Join(Vobus(0, 3, 3, 90000))}});
    // Title set 1's VOB cut at its fifth block, in the second VOBU.
    auto source = std::make_unique<test::CutBlockSource>(std::move(fake), 1, 4);
    const std::unique_ptr<CVobStream> stream =
        CVobStream::Open({Title(1, {{0, 8}})}, std::move(source),
                         [&](const std::string& text) { warnings.push_back(text); });
    ASSERT_TRUE(stream);
    std::vector<std::uint8_t> read;
    EXPECT_FALSE(ReadAll(*stream, read));
    EXPECT_TRUE(stream->Failed());
    EXPECT_EQ(Sectors(read), Range(0, 3));
    EXPECT_EQ(warnings, (std::vector<std::string>{"read failed at block 4 (2 blocks)"}));
    // A new start forgets the failure, and meets it again.
    stream->Rewind();
    EXPECT_FALSE(stream->Failed());
    read.clear();
    EXPECT_FALSE(ReadAll(*stream, read));
    EXPECT_EQ(Sectors(read), Range(0, 3));
}

// A title set whose VOBs cannot be opened, or whose tables could not be read, is half a disc
// lost: the stream hands over the titles before it, then ends in a read error, not quietly.
TEST(VobStream, ATitleThatCannotBeReadIsAReadError) {
    struct Case {
        const char* what;
        VobTitle second;
        std::vector<std::uint32_t> sectors;  // handed over before the error
    };
    VobTitle noTables{2, {}, 0, 1};
    noTables.tablesMissing = true;
    const Case cases[] = {
        {"its VOBs missing", Title(7, {{0, 5}}), Range(0, 5)},
        {"its tables missing", noTables, Range(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        const std::vector<std::uint8_t> vob = test::Join(Vobus(0, 2, 3, 90000));
        auto source = std::make_unique<test::FakeBlockSource>(
            test::FakeBlockSource::TitleSets{{1, vob}, {2, vob}});
        const std::unique_ptr<CVobStream> stream =
            CVobStream::Open({Title(1, {{0, 5}}), c.second, Title(1, {{0, 5}})}, std::move(source),
                             [&](const std::string& text) { warnings.push_back(text); });
        ASSERT_TRUE(stream);
        std::vector<std::uint8_t> read;
        EXPECT_FALSE(ReadAll(*stream, read));
        EXPECT_TRUE(stream->Failed());
        EXPECT_EQ(Sectors(read), c.sectors);
        EXPECT_EQ(warnings, (std::vector<std::string>{"title 2 of the disc cannot be read"}));
    }
    // A disc whose only title cannot be read opens, to fail at once.
    VobTitle only = noTables;
    auto source = std::make_unique<test::FakeBlockSource>(test::FakeBlockSource::TitleSets{});
    const std::unique_ptr<CVobStream> stream = CVobStream::Open({only}, std::move(source));
    ASSERT_TRUE(stream);
    std::vector<std::uint8_t> read;
    EXPECT_FALSE(ReadAll(*stream, read));
    EXPECT_TRUE(read.empty());
}

TEST(VobStream, NoReadableTitleIsNoStream) {
    auto source = std::make_unique<test::FakeBlockSource>(test::FakeBlockSource::TitleSets{});
    // A chain's first cell outside its cells, and a title without a chain.
    EXPECT_FALSE(CVobStream::Open({Title(1, {{0, 5}}, 1), Title(1, {})}, std::move(source)));
    EXPECT_FALSE(CVobStream::Open({Title(1, {{0, 5}})}, nullptr));
}

// Blocks made on demand for any sector, for a cell larger than memory could hold.
class MadeBlockSource final : public IBlockSource {
  public:
    explicit MadeBlockSource(std::function<VobBlock(std::uint32_t)> make)
        : make_(std::move(make)) {}
    bool OpenTitleSet(unsigned) override { return true; }
    std::size_t ReadBlocks(std::uint32_t sector, std::size_t count, std::uint8_t* out) override {
        for (std::size_t i = 0; i < count; ++i) {
            const VobBlock b = make_(sector + std::uint32_t(i));
            std::copy(b.begin(), b.end(), out + i * kBlockSize);
        }
        blocksRead += count;
        return count;
    }
    void Close() override {}
    std::size_t blocksRead = 0;

  private:
    std::function<VobBlock(std::uint32_t)> make_;
};

// Links a damaged or hostile navigation pack may hold: whatever they say, no block of a cell is
// read twice, and the next VOBU always lies ahead.
TEST(VobStream, DamagedLinksNeverReadABlockTwice) {
    struct Case {
        const char* what;
        VobCell cell;
        test::Nav nav;  // every block's
        std::vector<std::uint32_t> sectors;
    };
    const Case cases[] = {
        {"a VOBU that ends past the next", {0, 9}, {0, 0, 0, 5, 2}, Range(0, 9)},
        {"a next VOBU that does not lie ahead", {0, 9}, {0, 0, 0, 1, 0}, Range(0, 1)},
        {"a VOBU longer than the longest followed",
         {0, 2000},
         {0, 0, 0, 0xffffffff, 0x3fffffff},
         Range(0, 1024)},
        // Every next-VOBU link pointing back at the cell's first, counted back from each pack.
        {"links that lead back", {0, 9}, {0, 0, 0, 1, 0xfffffffe}, Range(0, 1)},
        // Counted in 32 bits, each link would wrap back into the cell, for ever.
        {"links that wrap past the last sector",
         {0, 0xffffffff},
         {0, 0, 0, 0, 0x7fffffff},
         {0, 0x7fffffff, 0xfffffffe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<MadeBlockSource>(
            [&](std::uint32_t sector) { return test::NavPack(c.nav, sector); });
        MadeBlockSource& source = *owned;
        const std::unique_ptr<CVobStream> stream =
            CVobStream::Open({Title(1, {c.cell})}, std::move(owned));
        ASSERT_TRUE(stream);
        source.blocksRead = 0;
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(ReadAll(*stream, read));
        EXPECT_EQ(Sectors(read), c.sectors);
        EXPECT_EQ(source.blocksRead, c.sectors.size());
    }
}

using test::Clip;
using test::kClipBlocks;
using test::kPicture;

struct Clocks {
    std::vector<std::uint64_t> scr, pts, dts;
};
Clocks ClocksOf(const std::vector<std::uint8_t>& bytes) {
    Clocks c;
    for (std::size_t at = 0; at + kBlockSize <= bytes.size(); at += kBlockSize) {
        VobBlock b;
        std::copy_n(bytes.begin() + std::ptrdiff_t(at), kBlockSize, b.begin());
        c.scr.push_back(test::ScrOf(b));
        if (b[17] != 0xe0) continue;  // a navigation pack
        c.pts.push_back(test::StampOf(b.data() + 23));
        c.dts.push_back(test::StampOf(b.data() + 28));
    }
    return c;
}

std::vector<std::int64_t> From(const std::vector<std::uint64_t>& clocks, std::uint64_t zero) {
    std::vector<std::int64_t> out;
    for (const std::uint64_t c : clocks) out.push_back(std::int64_t(c) - std::int64_t(zero));
    return out;
}

bool Rising(const std::vector<std::uint64_t>& clocks) {
    return std::adjacent_find(clocks.begin(), clocks.end(), std::greater_equal<>()) == clocks.end();
}

// Titles of clips, each title set's blocks made by damage from the undamaged ones.
using Damage = std::function<void(unsigned titleSet, std::vector<VobBlock>&)>;
std::vector<std::uint8_t> ReadClips(const std::vector<std::uint64_t>& starts, int vobus,
                                    const Damage& damage, std::size_t* blocksRead = nullptr) {
    test::FakeBlockSource::TitleSets sets;
    std::vector<VobTitle> titles;
    for (std::size_t t = 0; t < starts.size(); ++t) {
        std::vector<VobBlock> blocks = Clip(0, vobus, starts[t]);
        if (damage) damage(unsigned(t + 1), blocks);
        sets[unsigned(t + 1)] = test::Join(blocks);
        titles.push_back(Title(unsigned(t + 1), {{0, std::uint32_t(blocks.size() - 1)}}));
    }
    auto owned = std::make_unique<test::FakeBlockSource>(std::move(sets));
    test::FakeBlockSource& source = *owned;
    const std::unique_ptr<CVobStream> stream =
        CVobStream::Open(std::move(titles), std::move(owned));
    source.blocksRead = 0;
    std::vector<std::uint8_t> read;
    EXPECT_TRUE(stream && ReadAll(*stream, read));
    if (blocksRead) *blocksRead = source.blocksRead;
    return read;
}

constexpr std::uint64_t kHours3 = 3 * 3600 * kClockTicks;
constexpr std::uint64_t kWrap = std::uint64_t(1) << 33;

// Damaged clocks, as a disc's were found: whatever one pack or the navigation packs' times
// say, the pictures of every title follow one another on one clock that rises, as those of the
// same titles undamaged do, and a single title whose packets run on is handed over as on disc.
TEST(VobStream, TheClockIsDecidedByThePacketsNotByOneNavigationPack) {
    const Damage none;
    const auto pciAt = [](unsigned set, std::size_t vobu, std::uint32_t start, std::uint32_t end) {
        return [=](unsigned titleSet, std::vector<VobBlock>& blocks) {
            if (titleSet != set) return;
            VobBlock& nav = blocks[vobu * kClipBlocks];
            test::PutBE32(nav.data() + 45 + 12, start);
            test::PutBE32(nav.data() + 45 + 16, end);
        };
    };
    struct Case {
        const char* what;
        std::vector<std::uint64_t> starts;  // each title's clock on disc
        Damage damage;
        std::vector<std::uint64_t> undamaged;  // the same titles' clocks, whole
    };
    const std::uint64_t second = kClockTicks;
    const Case cases[] = {
        {"one navigation pack's times 3 hours late",
         {second, second, second},
         pciAt(1, 2, std::uint32_t(second + 2 * 43200 + kHours3),
               std::uint32_t(second + 3 * 43200 + kHours3)),
         {second, second, second}},
        {"the same on a single title",
         {second},
         pciAt(1, 2, std::uint32_t(second + 2 * 43200 + kHours3),
               std::uint32_t(second + 3 * 43200 + kHours3)),
         {second}},
        {"every navigation pack's times zero",
         {second, second, second},
         [](unsigned, std::vector<VobBlock>& blocks) {
             for (std::size_t b = 0; b < blocks.size(); b += kClipBlocks)
                 std::fill_n(blocks[b].begin() + 45 + 12, 8, 0);
         },
         {second, second, second}},
        {"a title whose clock wraps two seconds in",
         {kWrap - 2 * second, second},
         none,
         {second, second}},
        {"a title whose clock lies past 32 bits",
         {second, (std::uint64_t(1) << 32) + 5 * second, second},
         none,
         {second, second, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Clocks got = ClocksOf(ReadClips(c.starts, 8, c.damage));
        const Clocks want = ClocksOf(ReadClips(c.undamaged, 8, none));
        ASSERT_EQ(got.pts.size(), want.pts.size());
        EXPECT_TRUE(Rising(got.scr));
        EXPECT_TRUE(Rising(got.pts));
        EXPECT_TRUE(Rising(got.dts));
        EXPECT_EQ(From(got.pts, got.pts[0]), From(want.pts, want.pts[0]));
        EXPECT_EQ(From(got.dts, got.pts[0]), From(want.dts, want.pts[0]));
        EXPECT_EQ(From(got.scr, got.pts[0]), From(want.scr, want.pts[0]));
        // No title is moved that need not be: the first is as on disc unless it would wrap.
        if (c.starts[0] < kWrap / 2) {
            EXPECT_EQ(got.pts[0], c.starts[0] + kPicture);
        }
    }
}

// One pack's SCR 3 hours ahead, its packets not: it is set just after the pack before, and
// every other pack keeps its clock.
TEST(VobStream, APackWhoseClockLeapsAloneComesJustAfterTheOneBefore) {
    constexpr std::size_t kLeaping = 2 * kClipBlocks + 5;
    const std::vector<std::uint64_t> starts = {kClockTicks, kClockTicks};
    const Clocks got = ClocksOf(ReadClips(starts, 8, [](unsigned set, std::vector<VobBlock>& b) {
        if (set != 1) return;
        const VobBlock& pack = b[kLeaping];
        const VobBlock moved = test::PackHeader(test::ScrOf(pack) + kHours3, 0);
        std::copy_n(moved.begin() + 4, 6, b[kLeaping].begin() + 4);
    }));
    const Clocks want = ClocksOf(ReadClips(starts, 8, {}));
    EXPECT_TRUE(Rising(got.scr));
    EXPECT_EQ(got.pts, want.pts);
    EXPECT_EQ(got.dts, want.dts);
    std::vector<std::uint64_t> expected = want.scr;
    expected[kLeaping] = want.scr[kLeaping - 1] + 1;
    EXPECT_EQ(got.scr, expected);
}

// Video packs whose payload holds one picture coding extension each: flag '1' repeats the
// first field.
std::vector<VobBlock> Film(const std::string& flags) {
    const std::uint32_t count = std::uint32_t(flags.size());
    std::vector<VobBlock> blocks = {test::NavPack({70000, 90000, 135000, count, 0x3fffffff}, 0)};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        VobBlock b = test::VideoPack(71000, 93003, 90000, std::uint32_t(i + 1));
        const std::uint8_t extension[] = {
            0x00, 0x00, 0x01, 0xb5, 0x81, 0x11, 0x13, std::uint8_t(flags[i] == '1' ? 0x82 : 0x80),
            0x80};
        std::copy(std::begin(extension), std::end(extension), b.begin() + 40);
        blocks.push_back(b);
    }
    return blocks;
}

TEST(VobStream, TheRateIsTheFirstReadableTitlesAndAFilmsWhenItsPicturesCarryPulldown) {
    struct Case {
        const char* what;
        std::optional<unsigned> videoFormat;
        std::string flags;
        std::optional<FrameRate> rate;
    };
    const Case cases[] = {
        {"NTSC video", 0, "0000000000", FrameRate{30000, 1001}},
        {"an NTSC film", 0, "1010101010", kFilmRate},
        {"PAL, whatever its flags", 1, "1010101010", FrameRate{25, 1}},
        {"a reserved TV system", 3, "1010101010", std::nullopt},
        {"no video attributes", std::nullopt, "1010101010", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<VobBlock> blocks = Film(c.flags);
        auto source = std::make_unique<test::FakeBlockSource>(
            test::FakeBlockSource::TitleSets{{1, test::Join(blocks)}});
        const std::uint32_t last = std::uint32_t(blocks.size() - 1);
        VobTitle film{1, {{0, last}}, 0, c.videoFormat};
        // Only the first readable title counts.
        const std::unique_ptr<CVobStream> stream =
            CVobStream::Open({Title(1, {}), film, Title(1, {{0, last}})}, std::move(source));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->Rate(), c.rate);
        // What was read to tell the rate is read again from the start.
        EXPECT_EQ(stream->Fraction(), 0.0f);
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(ReadAll(*stream, read));
        EXPECT_EQ(Sectors(read), Range(0, last) + Range(0, last));
    }
}

}  // namespace
}  // namespace zentavo
