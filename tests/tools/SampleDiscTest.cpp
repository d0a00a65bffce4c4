// Reads the generated sample discs (tools/make-sample-disc) with discinfo and with lsdvd, a second
// and independent reader, and checks that both see the same titles, chapters and lengths, and that
// discinfo shows what the discs were authored with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "tests/support/Process.h"
#include "tests/tools/Literal.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

std::string DiscFolder(const std::string& name) {
    return std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/" + name;
}

Literal ReadDiscinfo(const std::string& disc) {
    const ProcessResult out =
        RunProcess({std::string(ZENTAVO_BIN_DIR) + "/discinfo", DiscFolder(disc)});
    if (out.exitCode != 0) ADD_FAILURE() << "discinfo exited with " << out.exitCode;
    return ParseLiteral(out.output);
}

// lsdvd wants the folder that holds VIDEO_TS. libdvdread writes its CSS banner to stdout in
// front of the listing, so the listing is taken from "lsdvd = " on.
Literal ReadLsdvd(const std::string& disc) {
    const ProcessResult out = RunProcess({ZENTAVO_LSDVD, "-Oy", "-x", DiscFolder(disc)});
    if (out.exitCode != 0) ADD_FAILURE() << "lsdvd exited with " << out.exitCode;
    const std::size_t start = out.output.find("lsdvd = ");
    if (start == std::string::npos) throw std::runtime_error("no listing from lsdvd");
    return ParseLiteral(std::string_view(out.output).substr(start + 8));
}

// Sum of the sizes of the title set's VOB files, found the way a disc is read: names compared
// without regard to case (dvdauthor writes them in capitals).
std::uintmax_t VobBytes(const std::string& disc, int titleSet) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "vts_%02d_", titleSet);
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(DiscFolder(disc) + "/VIDEO_TS")) {
        const std::string name = AsciiLower(entry.path().filename().string());
        if (name.starts_with(prefix) && name.ends_with(".vob")) total += entry.file_size();
    }
    return total;
}

const Literal* FindTitleSet(const Literal& info, int number) {
    for (const Literal& ts : info["titleSets"].items) {
        if (ts["number"].Int() == number) return &ts;
    }
    return nullptr;
}

struct Extent {
    long first;
    long last;
    bool operator==(const Extent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Extent& e) {
    return os << e.first << "-" << e.last;
}

// What tools/make-sample-disc authors into each disc.
struct AuthoredDisc {
    const char* name;
    std::vector<int> chainsPerTitleSet;
    const char* tvSystem;
    const char* aspect;
    const char* resolution;
    int largestTitleSet;  // holds the angle with the most sectors, chain 1
};

void PrintTo(const AuthoredDisc& disc, std::ostream* os) {
    *os << disc.name;
}

const AuthoredDisc kDiscs[] = {
    {"ntsc", {2, 1}, "NTSC", "16:9", "720x480", 2},
    {"pal", {1}, "PAL", "4:3", "720x576", 1},
};

class SampleDiscTest : public testing::TestWithParam<AuthoredDisc> {};

// dvdauthor writes one program chain per title, so lsdvd's title (vts, ttn) is program chain ttn
// of title set vts; matching the cells' sectors proves the pairing.
TEST_P(SampleDiscTest, EveryTitleMatchesLsdvd) {
    const Literal info = ReadDiscinfo(GetParam().name);
    const Literal listing = ReadLsdvd(GetParam().name);

    std::size_t chains = 0;
    for (const Literal& ts : info["titleSets"].items) chains += ts["chains"].size();
    ASSERT_EQ(listing["track"].size(), chains);

    for (const Literal& track : listing["track"].items) {
        SCOPED_TRACE("lsdvd title " + std::to_string(track["ix"].Int()));
        const Literal* titleSet = FindTitleSet(info, track["vts"].Int());
        ASSERT_NE(titleSet, nullptr);
        const Literal& chain =
            (*titleSet)["chains"][static_cast<std::size_t>(track["ttn"].Int() - 1)];
        EXPECT_EQ(chain["angles"].size(), static_cast<std::size_t>(track["angles"].Int()));

        const Literal& angle = chain["angles"][0];
        const Literal& chapters = angle["chapters"];
        const Literal& lsChapters = track["chapter"];
        const Literal& cells = track["cell"];
        ASSERT_EQ(chapters.size(), lsChapters.size());

        std::vector<Extent> pieces;
        for (std::size_t k = 0; k < chapters.size(); ++k) {
            double duration = 0.0;
            for (const Literal& piece : chapters[k]["pieces"].items) {
                duration += piece["duration"].number;
                pieces.push_back({static_cast<long>(piece["firstSector"].number),
                                  static_cast<long>(piece["lastSector"].number)});
            }
            // lsdvd cuts every cell to whole milliseconds before it adds them up.
            const int nextCell = k + 1 < lsChapters.size() ? lsChapters[k + 1]["startcell"].Int()
                                                           : static_cast<int>(cells.size()) + 1;
            const int cellCount = nextCell - lsChapters[k]["startcell"].Int();
            EXPECT_NEAR(duration, lsChapters[k]["length"].number, 0.001 * cellCount + 1e-6)
                << "chapter " << k + 1;
        }

        std::vector<Extent> lsCells;
        long sectors = 0;
        for (const Literal& cell : cells.items) {
            lsCells.push_back({static_cast<long>(cell["first_sector"].number),
                               static_cast<long>(cell["last_sector"].number)});
            sectors += lsCells.back().last - lsCells.back().first + 1;
        }
        EXPECT_EQ(pieces, lsCells);
        EXPECT_EQ(static_cast<long>(angle["totalSectors"].number), sectors);
    }
}

TEST_P(SampleDiscTest, ShowsTheAuthoredDisc) {
    const AuthoredDisc& disc = GetParam();
    const Literal info = ReadDiscinfo(disc.name);

    EXPECT_EQ(info["messages"].size(), 0u);
    EXPECT_TRUE(info["treeFilled"].boolean);
    EXPECT_FALSE(info["invalidDirectory"].boolean);
    // dvdauthor leaves the region mask 0 (every region) on a single volume.
    ASSERT_FALSE(info["vmg"].IsNull());
    EXPECT_EQ(info["vmg"]["regionMask"].Int(), 0);
    EXPECT_EQ(info["vmg"]["volumeCount"].Int(), 1);
    EXPECT_EQ(info["vmg"]["volumeNumber"].Int(), 1);

    const Literal& titleSets = info["titleSets"];
    ASSERT_EQ(titleSets.size(), disc.chainsPerTitleSet.size());
    const Literal* best = nullptr;
    int bestTitleSet = 0, bestChain = 0, bestAngle = 0;
    for (std::size_t i = 0; i < titleSets.size(); ++i) {
        const Literal& ts = titleSets[i];
        SCOPED_TRACE("title set " + std::to_string(i + 1));
        EXPECT_EQ(ts["number"].Int(), static_cast<int>(i + 1));
        EXPECT_EQ(static_cast<std::uintmax_t>(ts["vobBytes"].number),
                  VobBytes(disc.name, static_cast<int>(i + 1)));
        EXPECT_EQ(ts["video"]["compression"].text, "MPEG 2");
        EXPECT_EQ(ts["video"]["tvSystem"].text, disc.tvSystem);
        EXPECT_EQ(ts["video"]["aspect"].text, disc.aspect);
        EXPECT_EQ(ts["video"]["resolution"].text, disc.resolution);
        ASSERT_EQ(ts["chains"].size(), static_cast<std::size_t>(disc.chainsPerTitleSet[i]));
        for (const Literal& chain : ts["chains"].items) {
            for (const Literal& angle : chain["angles"].items) {
                if (best == nullptr ||
                    angle["totalSectors"].number > (*best)["totalSectors"].number) {
                    best = &angle;
                    bestTitleSet = ts["number"].Int();
                    bestChain = chain["number"].Int();
                    bestAngle = angle["index"].Int() + 1;
                }
            }
        }
    }

    ASSERT_NE(best, nullptr);
    EXPECT_EQ(bestTitleSet, disc.largestTitleSet);
    const Literal& selected = info["selected"];
    ASSERT_FALSE(selected.IsNull());
    EXPECT_EQ(selected["titleSet"].Int(), bestTitleSet);
    EXPECT_EQ(selected["chain"].Int(), bestChain);
    EXPECT_EQ(selected["angle"].Int(), bestAngle);

    const Literal& rows = info["chapterRows"];
    ASSERT_EQ(rows.size(), (*best)["chapters"].size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k]["label"].text, "Chapter " + std::to_string(k + 1));
        EXPECT_EQ(rows[k]["checkState"].Int(), 2) << "chapter " << k + 1;
    }

    const Literal& panel = info["panel"];
    EXPECT_EQ(panel["_root.tvsys"].text, disc.tvSystem);
    EXPECT_EQ(panel["_root.aspect"].text, disc.aspect);
    EXPECT_EQ(panel["_root.sourceRes"].text, disc.resolution);
    EXPECT_EQ(panel["_root.volume"].text, "1/1");
    EXPECT_EQ(panel["_root.region"].text, "1-2-3-4-5-6-7-8");
}

INSTANTIATE_TEST_SUITE_P(Discs, SampleDiscTest, testing::ValuesIn(kDiscs),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zentavo::test
