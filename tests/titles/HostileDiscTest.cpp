// Discs whose tables claim far more than their bytes hold: a load stays bounded by the size of
// the files, builds what a sound disc would, and says once where it stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/Format.h"
#include "base/Messages.h"
#include "catalogue/Catalogue.h"
#include "ifo/IfoReader.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/HostileDiscs.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo {
namespace {

using test::Bytes;
using test::PutBE16;
using test::PutBE32;

class HostileDiscTest : public ::testing::Test, public test::DiscHarness {
  protected:
    void AddTitleSet(int n, Bytes ifo) {
        files.AddFile(Format("D:\\VIDEO_TS\\VTS_%02d_0.IFO", n), std::move(ifo));
        files.AddFile(Format("D:\\VIDEO_TS\\VTS_%02d_1.VOB", n), std::uint64_t{2048});
    }
    void Load(const std::string& name) {
        const test::HostileDisc hostile = test::HostileDiscNamed(name);
        for (const auto& [file, bytes] : hostile.files)
            files.AddFile("D:\\VIDEO_TS\\" + file, bytes);
        for (const auto& [file, size] : hostile.vobs) files.AddFile("D:\\VIDEO_TS\\" + file, size);
        catalogue.LoadFolder("D:\\VIDEO_TS");
    }
    std::size_t Count(const char* text) const {
        std::size_t n = 0;
        for (const std::string& line : disc.Messages()) n += line == text ? 1u : 0u;
        return n;
    }
    std::size_t Chapters() const {
        std::size_t n = 0;
        for (const auto& ts : disc.TitleSets())
            for (const auto& chain : ts->video.chainEntries)
                for (const auto& angle : chain->angles) n += angle->chapters.size();
        return n;
    }
    std::size_t Pieces() const {
        std::size_t n = 0;
        for (const auto& ts : disc.TitleSets())
            for (const auto& chain : ts->video.chainEntries)
                for (const auto& angle : chain->angles)
                    for (const auto& chapter : angle->chapters) n += chapter->pieces.size();
        return n;
    }
};

// Found by fuzzing the whole load: 20 non-zero bytes. PGCI's count and end address come from
// the same 0x6B bytes, every search pointer but one is 0 (the table's own header, read as a
// chain of 107 programs), and the program map's zeros make every other program overflow.
TEST_F(HostileDiscTest, ATwentyByteTitleSetKeepsItsChainsAndStopsItsMessages) {
    Load("twenty-bytes");
    // The model is what it always was...
    ASSERT_EQ(disc.TitleSets().size(), 2u);
    EXPECT_EQ(disc.TitleSets()[1]->video.chainEntries.size(), 1834u);
    EXPECT_EQ(Chapters(), 392262u);
    // ...but of its 377,602 overflow lines the list keeps what it holds and says so.
    EXPECT_EQ(disc.Messages().size(), MessageList::kMaxLines);
    EXPECT_EQ(disc.Messages().back(), MessageList::kFullText);
    EXPECT_EQ(Count(MessageList::kFullText), 1u);
}

TEST_F(HostileDiscTest, ACellMeetsOnlyItsOwnExtentsAndTheLoadStopsAtItsCeiling) {
    Load("shared-extents");
    EXPECT_EQ(Count(LoadBudget::kSpentText), 1u);
    EXPECT_EQ(disc.Messages().front(), LoadBudget::kSpentText);
    // Each visit meets its cell's 1000 extents, so the ceiling comes within the first chain;
    // what was built before it is as a load without ceilings builds it: the first extent
    // matches at every visit, the other 999 never.
    ASSERT_EQ(disc.TitleSets().at(0)->video.chainEntries.size(), 1u);
    const CAngle& angle = *disc.TitleSets()[0]->video.chainEntries[0]->angles.at(0);
    ASSERT_GE(angle.chapters.size(), 2u);
    EXPECT_LT(angle.chapters.size(), 255u);
    EXPECT_EQ(angle.chapters[0]->pieces.size(), 254u);
    EXPECT_TRUE(angle.chapters[1]->pieces.empty());
    EXPECT_EQ(angle.chapters[0]->pieces[0]->lastSector, 0xFFFFFFF0u);
    EXPECT_NE(catalogue.SelectedAngle(), nullptr);
}

TEST_F(HostileDiscTest, AnExtentThatEndsBeforeItStartsCannotFillTheMemory) {
    Load("inverted-extents");
    EXPECT_EQ(Pieces(), LoadBudget::kMaxPieces);
    EXPECT_EQ(Count(LoadBudget::kSpentText), 1u);
}

TEST_F(HostileDiscTest, ThousandsOfChainsOfFifteenAnglesAreReadUpToTheCeilings) {
    Load("many-angles");
    // 4200 chains of 255 cells: the reading stops at the cell ceiling, the building at the
    // step ceiling, and the list says so once.
    EXPECT_EQ(Count(LoadBudget::kSpentText), 1u);
    // The tree shows what was built, and the largest angle of it is selected.
    std::size_t items = 1;  // the title set
    for (const auto& chain : disc.TitleSets().at(0)->video.chainEntries)
        items += 1 + chain->angles.size();
    EXPECT_EQ(tree.ItemCount(), items);
    ASSERT_NE(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(list.GetItemCount(), static_cast<int>(catalogue.SelectedAngle()->chapters.size()));
}

// One chain of 255 cells, all of cell (1, 1), whose programs 0, 2, ... 252 each cover cells 1
// to 254 and whose last program covers all 255.
Bytes OverlappingPrograms(const std::vector<test::AddressSpec>& addresses) {
    test::VtsIfo ifo;
    test::PgcSpec pgc;
    for (int p = 0; p < 255; ++p) pgc.programMap.push_back(p % 2 == 0 ? 1 : 255);
    pgc.cells.resize(255);
    ifo.pgcs = {pgc};
    ifo.addresses = addresses;
    return ifo.Build();
}

TEST_F(HostileDiscTest, TheBudgetIsTheWholeDiscs) {
    // Each title set alone stays inside; together they pass the ceiling once.
    const Bytes ifo =
        OverlappingPrograms(std::vector<test::AddressSpec>(5, test::AddressSpec{1, 1, 100, 50}));
    for (int n = 1; n <= 3; ++n) AddTitleSet(n, ifo);
    catalogue.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(Pieces(), LoadBudget::kMaxPieces);
    EXPECT_EQ(Count(LoadBudget::kSpentText), 1u);

    MessageList lines;
    CTitleSet alone(files, lines);
    alone.Load("D:\\VIDEO_TS", 1);
    std::size_t pieces = 0;
    for (const auto& angle : alone.video.chainEntries.at(0)->angles)
        for (const auto& chapter : angle->chapters) pieces += chapter->pieces.size();
    EXPECT_EQ(pieces, (127u * 254u + 255u) * 5u);  // below the ceiling: everything is built
    EXPECT_TRUE(lines.empty());
}

TEST_F(HostileDiscTest, APgciOfThousandsOfPointersToOneChainIsReadUpToItsCeiling) {
    const std::uint32_t pointers = kMaxProgramChains + 10;
    Bytes pgci(8 + 8 * std::size_t{pointers} + 0xEC, 0);
    const auto chainAt = static_cast<std::uint32_t>(8 + 8 * pointers);
    PutBE16(pgci, 0, static_cast<std::uint16_t>(pointers));
    PutBE32(pgci, 4, static_cast<std::uint32_t>(pgci.size() - 1));
    for (std::uint32_t i = 0; i < pointers; ++i) PutBE32(pgci, 8 + 8 * i + 4, chainAt);

    Bytes ifo(2048, 0);
    std::memcpy(ifo.data(), "DVDVIDEO-VTS", 12);
    PutBE32(ifo, 0x0CC, 1);
    ifo.insert(ifo.end(), pgci.begin(), pgci.end());
    MessageList messages;
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.IFO", ifo);
    CIfoReader reader(files, messages);
    const IfoContents contents = reader.Parse("D:\\VIDEO_TS\\VTS_01_0.IFO");
    EXPECT_EQ(contents.chains.size(), kMaxProgramChains);
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "VTS_01_0.IFO : Too many program chains in PGCI, the first 4096 read"),
              1);
}

}  // namespace
}  // namespace zentavo
