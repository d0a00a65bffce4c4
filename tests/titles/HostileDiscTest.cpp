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
    std::size_t Count(const char* text) const {
        std::size_t n = 0;
        for (const std::string& line : disc.Messages()) n += line == text ? 1 : 0;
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
    Bytes ifo(16728, 0);
    std::memcpy(ifo.data(), "DVDVIDEO-VTS", 12);
    ifo[0xCF] = 0x01;
    ifo[0xE3] = 0x03;
    for (std::size_t at : {0x800, 0x802, 0x803, 0x806}) ifo[at] = 0x6B;
    ifo[0x1160] = 0xC0;
    ifo[0x1807] = 0x96;
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.IFO", Bytes{});
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{2048});
    AddTitleSet(2, ifo);

    catalogue.LoadFolder("D:\\VIDEO_TS");

    // The model is what it always was...
    ASSERT_EQ(disc.TitleSets().size(), 2u);
    EXPECT_EQ(disc.TitleSets()[1]->video.chainEntries.size(), 1834u);
    EXPECT_EQ(Chapters(), 392262u);
    // ...but of its 377,602 overflow lines the list keeps what it holds and says so.
    EXPECT_EQ(disc.Messages().size(), MessageList::kMaxLines);
    EXPECT_EQ(disc.Messages().back(), MessageList::kFullText);
    EXPECT_EQ(Count(MessageList::kFullText), 1u);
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

TEST_F(HostileDiscTest, AnExtentThatEndsBeforeItStartsCannotFillTheMemory) {
    // It never moves the last extent taken forward, so it matches on every visit.
    AddTitleSet(1, OverlappingPrograms(
                       std::vector<test::AddressSpec>(100, test::AddressSpec{1, 1, 100, 50})));
    catalogue.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(Pieces(), LoadBudget::kMaxPieces);
    EXPECT_EQ(Count(LoadBudget::kSpentText), 1u);
    EXPECT_EQ(disc.Messages().front(), LoadBudget::kSpentText);
}

TEST_F(HostileDiscTest, TheBudgetIsTheWholeDiscs) {
    // Each title set alone stays inside; together they pass the ceiling once.
    const Bytes ifo =
        OverlappingPrograms(std::vector<test::AddressSpec>(10, test::AddressSpec{1, 1, 100, 50}));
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
    EXPECT_EQ(pieces, (127u * 254u + 255u) * 10u);  // below the ceiling: everything is built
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
