// The title model: VOB scan, angle tagging, chapters of cell pieces, totals and labels.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/IfoBuilder.h"
#include "titles/TitleSet.h"

namespace zentavo {
namespace {

using test::CellSpec;
using test::PgcSpec;
using test::VtsIfo;

// Feeds hand-built title set files to CTitleSet through a fake file system and checks the tree
// that comes out: chains, angles, chapters, pieces, messages and labels. The fixture's Load writes
// an IFO and one VOB, loads the set and then computes the totals. Tests that need other VOBs or a
// filled message list call titleSet.Load themselves and do not look at sector or duration totals.
// The tests of tagging, labels and sector counts need no IFO and work on the objects directly.
constexpr const char* kFolder = "D:\\VIDEO_TS";

class TitleSetTest : public ::testing::Test {
  protected:
    // Both files must be in place before titleSet.Load reads the folder. Totals are a separate
    // step that has to follow it. The returned reference is the fixture's own titleSet, not a
    // fresh one for each call.
    CTitleSet& Load(VtsIfo ifo, int number = 1) {
        files.AddFile(std::string(kFolder) + "\\" + Format("VTS_%02d_0.IFO", number), ifo.Build());
        files.AddFile(std::string(kFolder) + "\\" + Format("VTS_%02d_1.VOB", number),
                      std::uint64_t{1024});
        titleSet.Load(kFolder, number);
        titleSet.ComputeTotals();
        return titleSet;
    }
    std::vector<std::string> Messages() const { return {messages.begin(), messages.end()}; }

    // Members are built in the order declared, so files and messages must stay above titleSet,
    // whose constructor takes them.
    test::FakeFileSystem files;
    MessageList messages;
    CTitleSet titleSet{files, messages};
};

ProgramChain ChainOfCategories(std::initializer_list<std::uint8_t> modes) {
    ProgramChain pgc;
    std::int32_t k = 0;
    for (std::uint8_t mode : modes) {
        CellPlayback cell;
        cell.position = k++;
        // The mode goes into bits 7-6: 1 gives 0x40, 2 gives 0x80, 3 gives 0xC0. A mode above 3
        // would lose its upper bits in the cast.
        cell.category = static_cast<std::uint8_t>(mode << 6);
        pgc.cells.push_back(cell);
    }
    return pgc;
}

// Modes 1, 2 and 3 open, continue and close a block; 0 is a cell outside blocks. A tag holds the
// block's angle count in its high half and the cell's place, from 1, in its low half, so the
// second cell of a block of three is 0x32. Cells outside blocks get 0x11, and a block that never
// closes has 0xF as its count.
TEST(AngleTagging, TagsFollowTheCellBlocks) {
    struct Case {
        const char* name;
        std::initializer_list<std::uint8_t> modes;  // bits 7-6 of each cell's category
        std::vector<std::uint8_t> tags;
        int angles;
    };
    // angleCount follows the last block, not the largest or the first: blocks of two and then four
    // give 4. A last block left open gives 1, even after a finished block of three.
    const Case cases[] = {
        {"one block of three", {0, 1, 2, 3, 0}, {0x11, 0x31, 0x32, 0x33, 0x11}, 3},
        {"no block", {0, 0, 0}, {0x11, 0x11, 0x11}, 1},
        {"unfinished block", {0, 1, 2, 0}, {0x11, 0xF1, 0xF2, 0x11}, 1},
        {"two blocks, the last decides",
         {1, 3, 0, 1, 2, 2, 3},
         {0x21, 0x22, 0x11, 0x41, 0x42, 0x43, 0x44},
         4},
        {"block after a finished one left open",
         {1, 2, 3, 1, 2},
         {0x31, 0x32, 0x33, 0xF1, 0xF2},
         1},
        {"a block without its first cell counts from the chain's start", {2, 3}, {0x21, 0x22}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AngleTags tagged = TagAngles(ChainOfCategories(c.modes));
        EXPECT_EQ(tagged.tags, c.tags);
        EXPECT_EQ(tagged.angleCount, c.angles);
    }
}

// The sizes are powers of ten, so the sum shows which files were counted: 100 + 1000 + 10000 =
// 11100. File 4 is left out because file 3 is missing, and the lower-case name is found all the
// same.
TEST_F(TitleSetTest, VobScanSumsFromTheMenuVobUpToTheFirstGap) {
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.VOB", std::uint64_t{100});
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1000});
    files.AddFile("D:\\VIDEO_TS\\vts_01_2.vob", std::uint64_t{10000});
    files.AddFile("D:\\VIDEO_TS\\VTS_01_4.VOB", std::uint64_t{100000});  // after a gap
    titleSet.Load(kFolder, 1);
    EXPECT_EQ(titleSet.totalVobBytes, 11100u);

    // A missing menu VOB is not a gap: the scan goes on to file 1 and counts its 7 bytes.
    CTitleSet noMenu(files, messages);
    files.AddFile("D:\\VIDEO_TS\\VTS_02_1.VOB", std::uint64_t{7});
    noMenu.Load(kFolder, 2);
    EXPECT_EQ(noMenu.totalVobBytes, 7u);
    // Neither set has an IFO, so each load leaves a line in the shared list, yet the VOB sizes are
    // still summed.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"vts_01_0.ifo : file open error",
                                                    "vts_02_0.ifo : file open error"}));
    EXPECT_TRUE(noMenu.video.chainEntries.empty());
    EXPECT_EQ(noMenu.Label(), "Title 2 [0 MB]");
}

// Map entries are the first cell of each program, counted from 1. A chapter runs up to the cell
// before the next entry, and the last one to the end of the chain: 1-3, 4-6 and 7-9.
TEST_F(TitleSetTest, ChaptersComeFromTheProgramMap) {
    VtsIfo ifo;
    test::AddPlainChain(ifo, {1, 4, 7}, 9);
    Load(ifo);
    const CAngle& angle = *titleSet.video.chainEntries.at(0)->angles.at(0);
    ASSERT_EQ(angle.chapters.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        const auto& pieces = angle.chapters[p]->pieces;
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces.front()->cellId, 3 * p + 1);
        EXPECT_EQ(pieces.back()->cellId, 3 * p + 3);
    }
    // Each plain cell covers 10 sectors and lasts one second, so nine cells give 90 and 9.0.
    EXPECT_EQ(angle.totalSectors, 90u);
    EXPECT_DOUBLE_EQ(angle.totalDuration, 9.0);
    EXPECT_EQ(angle.Label(), "Angle 1 [00:00:09]");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TitleSetTest, AProgramMapBeyondTheCellsIsCut) {
    VtsIfo ifo;
    // Counted from 0, chapter 1 would run from cell 0 up to 11, which is cut to the 9 cells that
    // exist and reported. Chapter 2 would start at 11, past the last cell, and stays empty without
    // a second line.
    test::AddPlainChain(ifo, {1, 12}, 9);
    test::AddPlainChain(ifo, {0}, 2);  // map entry 0: the first cell is 65535
    // An older line is put in first to pin the order: the overflow line ends up ahead of it.
    messages.push_back("vts_01_0.ifo : earlier line");
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.IFO", ifo.Build());
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1});
    titleSet.Load(kFolder, 1);
    const CAngle& angle = *titleSet.video.chainEntries.at(0)->angles.at(0);
    EXPECT_EQ(angle.chapters.at(0)->pieces.size(), 9u);
    EXPECT_TRUE(angle.chapters.at(1)->pieces.empty());
    EXPECT_TRUE(titleSet.video.chainEntries.at(1)->angles.at(0)->chapters.at(0)->pieces.empty());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cell index overflow (11 for 9 max)",
                                                    "vts_01_0.ifo : earlier line"}));
}

// One chain of one chapter whose cells have the given block modes (bits 7-6), each cell in an
// extent of its own.
VtsIfo BlockChain(std::initializer_list<std::uint8_t> modes) {
    VtsIfo ifo;
    PgcSpec pgc;
    pgc.programMap = {1};
    std::uint8_t k = 0;
    for (std::uint8_t mode : modes) {
        CellSpec c;
        c.category = static_cast<std::uint8_t>(mode << 6);
        c.cellId = static_cast<std::uint8_t>(k + 1);
        // Extents are ten sectors long with gaps between them: the cell at index 2 covers 200 to
        // 209. Each cell therefore matches one address entry, and its id tells which cell a piece
        // came from.
        c.first = k * 100u;
        c.last = k * 100u + 9;
        pgc.cells.push_back(c);
        ifo.addresses.push_back({1, c.cellId, c.first, c.last});
        ++k;
    }
    ifo.pgcs = {pgc};
    return ifo;
}

// Cells outside the block belong to every angle, while each cell inside goes to the angle of its
// place. Angle 2 so gets the first cell, the block's second and the last.
TEST_F(TitleSetTest, AnglesTakeTheirOwnCellsOfABlock) {
    Load(BlockChain({0, 1, 2, 3, 0}));
    const auto& angles = titleSet.video.chainEntries.at(0)->angles;
    ASSERT_EQ(angles.size(), 3u);
    std::vector<int> cells;
    for (const auto& piece : angles[1]->chapters.at(0)->pieces) cells.push_back(piece->cellId);
    EXPECT_EQ(cells, (std::vector<int>{1, 3, 5}));  // cells 0, 2 and 4, counted from 0
    // Three cells of one second each, though the whole chain has five.
    EXPECT_EQ(angles[2]->Label(), "Angle 3 [00:00:03]");
}

// The block never closes, so the angle count falls back to 1. That angle takes only the cell in
// first place; the two that follow belong to no angle.
TEST_F(TitleSetTest, AnUnfinishedBlockGivesOneAngleWithItsFirstCell) {
    Load(BlockChain({1, 2, 2}));
    const auto& angles = titleSet.video.chainEntries.at(0)->angles;
    ASSERT_EQ(angles.size(), 1u);
    ASSERT_EQ(angles[0]->chapters.at(0)->pieces.size(), 1u);
    EXPECT_EQ(angles[0]->chapters[0]->pieces[0]->cellId, 1);
}

TEST_F(TitleSetTest, PiecesFollowTheAddressTable) {
    // Cell (1,1) lies in two extents; cell (1,2) comes again later in the chain.
    VtsIfo ifo;
    PgcSpec pgc;
    pgc.programMap = {1, 3};
    CellSpec a;
    a.cellId = 1;
    a.time = {0, 0, 4, 0xC0};
    CellSpec b;
    b.cellId = 2;
    pgc.cells = {a, b, b, a};
    ifo.pgcs = {pgc};
    // The second extent of cell (1,1) stands after that of (1,2), so matching must search the
    // table beyond the first hit. The entry (9,9) belongs to no cell of the chain and must give no
    // piece.
    ifo.addresses = {{1, 1, 0, 99}, {1, 2, 200, 209}, {1, 1, 100, 149}, {9, 9, 300, 300}};
    Load(ifo);
    const CAngle& angle = *titleSet.video.chainEntries.at(0)->angles.at(0);
    const auto& first = angle.chapters.at(0)->pieces;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->firstSector, 0u);
    EXPECT_DOUBLE_EQ(first[0]->duration, 4.0);
    EXPECT_EQ(first[1]->firstSector, 100u);
    EXPECT_DOUBLE_EQ(first[1]->duration, 0.0);  // the rest of a split cell counts no time
    EXPECT_EQ(first[1]->sectorCount, 50u);
    EXPECT_EQ(first[2]->firstSector, 200u);
    // Chapter 2: cell (1,2) again starts before the last extent taken (209): no piece.
    // Cell (1,1) is matched by the table's first entry, which always matches; that moves
    // the last extent back to 99, so its second extent is taken again too.
    const auto& second = angle.chapters.at(1)->pieces;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->firstSector, 0u);
    EXPECT_DOUBLE_EQ(second[0]->duration, 4.0);
    EXPECT_EQ(second[1]->firstSector, 100u);
    // Extents taken again in chapter 2 count again, 310 sectors in all. The time counts once per
    // visit of a cell: 4 + 1 for chapter 1 and 4 for chapter 2.
    EXPECT_EQ(angle.totalSectors, 100u + 50u + 10u + 100u + 50u);
    EXPECT_DOUBLE_EQ(angle.totalDuration, 4.0 + 1.0 + 4.0);
}

// The IFO still holds a chain here. Without addresses no entry is made for it, not even one with
// empty chapters.
TEST_F(TitleSetTest, NoAddressTableNoChains) {
    VtsIfo ifo;
    test::AddPlainChain(ifo, {1}, 2);
    ifo.addresses.clear();
    Load(ifo);
    EXPECT_TRUE(titleSet.video.chainEntries.empty());
}

TEST_F(TitleSetTest, TotalsCountSelectedPiecesOnly) {
    VtsIfo ifo;
    test::AddPlainChain(ifo, {1, 2}, 2);
    Load(ifo);
    CAngle& angle = *titleSet.video.chainEntries.at(0)->angles.at(0);
    angle.chapters[0]->pieces[0]->selected = false;
    // Load has already computed totals with both pieces selected, so they must be computed afresh
    // after the change. The result of 10 sectors, not 30, also shows that the sum restarts from
    // zero.
    titleSet.ComputeTotals();
    EXPECT_EQ(angle.totalSectors, 10u);
    EXPECT_DOUBLE_EQ(angle.totalDuration, 1.0);
}

TEST(Labels, TitleSetSizesInMegabytes) {
    struct Case {
        std::uint64_t bytes;
        const char* label;
    };
    // The label turns to 1 MB at 983040 bytes, 65536 short of a full 1048576, so this is not a
    // plain division rounded down. In the last case the number of megabytes is 2^32, which wraps
    // to 0 in 32 bits.
    const Case cases[] = {{0, "Title 1 [0 MB]"},
                          {983039, "Title 1 [0 MB]"},
                          {983040, "Title 1 [1 MB]"},
                          {3223552, "Title 1 [3 MB]"},
                          {(std::uint64_t{1} << 32) * 1048576, "Title 1 [0 MB]"}};  // 32-bit
    test::FakeFileSystem files;
    MessageList messages;
    for (const Case& c : cases) {
        CTitleSet ts(files, messages);
        ts.number = 1;
        ts.totalVobBytes = c.bytes;
        EXPECT_EQ(ts.Label(), c.label) << c.bytes;
    }
    // A chain entry shows the number it was given, but chapters and angles are numbered from 0 and
    // labelled from 1.
    EXPECT_EQ(CChainEntry(12).Label(), "Program Chain 12");
    EXPECT_EQ(CChapter(0).Label(), "Chapter 1");
}

TEST(Labels, Durations) {
    struct Case {
        double seconds;
        const char* label;
    };
    // Parts of a second are dropped, not rounded, and hours may take more than two digits. In the
    // wrapping case 4295028500 ms less 2^32 leaves 61204 ms, shown as 00:01:01.
    const Case cases[] = {{5400.5, "Angle 1 [01:30:00]"},
                          {0.0, "Angle 1 [00:00:00]"},
                          {59.9999, "Angle 1 [00:00:59]"},
                          {3599.0, "Angle 1 [00:59:59]"},
                          {360000.0, "Angle 1 [100:00:00]"},
                          // Beyond 32 bits of milliseconds the count wraps.
                          {4295028.5, "Angle 1 [00:01:01]"}};
    for (const Case& c : cases) {
        CAngle angle(0);
        angle.totalDuration = c.seconds;
        EXPECT_EQ(angle.Label(), c.label) << c.seconds;
    }
    // DurationText takes milliseconds; this is the longest time 32 bits can hold.
    EXPECT_EQ(DurationText(0xFFFFFFFFu), "1193:02:47");
}

// Both ends of an extent are inclusive, hence one sector for 7 to 7. An end just before the start
// gives 0. Until an extent is set, firstSector holds 0xFFFFFFFF.
TEST(CellRecord, SectorCounts) {
    CCell cell(0);
    EXPECT_EQ(cell.firstSector, 0xFFFFFFFFu);
    cell.SetExtent(7, 7);
    EXPECT_EQ(cell.sectorCount, 1u);
    cell.SetExtent(8, 7);
    EXPECT_EQ(cell.sectorCount, 0u);
}

}  // namespace
}  // namespace zentavo
