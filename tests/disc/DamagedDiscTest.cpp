// Real discs with damaged navigation files: every load completes, and every message names
// the file and what was wrong with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>

#include "base/Text.h"
#include "catalogue/MemoryCatalogue.h"
#include "ifo/IfoReader.h"
#include "platform/DriveNamespace.h"
#include "platform/linux/NativeFileSystem.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

// Lines are tested with regex_match, so a message must fit the pattern from end to end. Two shapes
// are allowed: a lower-case file name followed by a problem, or a cell overflow without a file
// name. The first number of an Eof error may be negative, since damaged data can produce such a
// count.
const std::regex kMessage(
    "((video_ts|vts_[0-9]{2}_0)\\.ifo : (file open error|IFO Hdr error|"
    "null record entry in (MAT|PGCI|TMAPTI|TITLE_CELL_ADDR|TITLE_VOBU_ADDR_MAP)|"
    "Eof error record (MAT|PGCI|TMAPTI|TITLE_CELL_ADDR|TITLE_VOBU_ADDR_MAP) \\(-?[0-9]+/[0-9]+\\)|"
    "Length error in (TMAPTI|TITLE_CELL_ADDR|TITLE_VOBU_ADDR_MAP)))|"
    "Cell index overflow \\([0-9]+ for [0-9]+ max\\)");

// Stream buffer iterators take every byte as it is; formatted reading would skip those that look
// like white space.
std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// next load opens it.
void WriteAll(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DamagedDiscTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        source = fs::path(ZENTAVO_SAMPLE_DISC_DIR) / GetParam() / "VIDEO_TS";
        // A fatal failure in SetUp keeps the test body from running, so a missing sample gives
        // this one message.
        ASSERT_TRUE(fs::exists(source)) << "sample disc missing: " << source;
        temp = std::make_unique<test::TempFolder>(std::string("zentavo-damaged-") + GetParam());
        root = temp->Path();
        fs::create_directories(root / "VIDEO_TS");
        for (const auto& entry : fs::directory_iterator(source)) {
            const fs::path target = root / "VIDEO_TS" / entry.path().filename();
            // The large video files are only linked, as the tests never write to them. Navigation
            // files must be real copies: writing through a link would damage the sample itself.
            if (entry.path().extension() == ".VOB")
                fs::create_symlink(entry.path(), target);
            else
                fs::copy_file(entry.path(), target);
            if (entry.path().extension() == ".IFO") ifos.push_back(target);
        }
        // Directory order is unspecified. Sorting gives each file the same share of the seeded
        // random numbers on every run, so a failure can be repeated.
        std::sort(ifos.begin(), ifos.end());
    }

    // Loads the copy and checks what every load must give.
    void LoadAndCheck(const std::string& what) {
        SCOPED_TRACE(what);
        const DriveNamespace drives("", {}, {{'D', root.string()}});
        NativeFileSystem files(drives);
        DriveNamespace volumes = drives;
        test::FakeMessageBox box;
        MemoryCatalogue shown(files, volumes, box, "Ripper");
        // This is a reference to the catalogue's own disc, so it shows what LoadFolder puts there
        // afterwards.
        const CDvdDisc& disc = shown.disc;
        shown.catalogue.LoadFolder("D:\\VIDEO_TS");
        for (const std::string& line : disc.Messages())
            EXPECT_TRUE(std::regex_match(line, kMessage)) << line;
        // The counters cover all loads of one test. Each test ends by requiring at least one load
        // with messages; otherwise the pattern check above might never have had a line to examine.
        ++loads;
        if (!disc.Messages().empty()) ++withMessages;
        // Clicking every box of what was selected must stay inside the model too.
        for (int row = 0; row < shown.list.GetItemCount(); ++row)
            shown.catalogue.OnChapterClick(row, 1);
    }

    std::string Lower(const fs::path& p) { return AsciiLower(p.filename().string()); }

    std::unique_ptr<test::TempFolder> temp;
    fs::path source, root;
    std::vector<fs::path> ifos;
    int loads = 0, withMessages = 0;
};

TEST_P(DamagedDiscTest, TruncatedFiles) {
    std::mt19937 random(20261218);
    for (const fs::path& ifo : ifos) {
        const std::vector<char> original = ReadAll(ifo);
        // The value is the number of bytes kept: 0 leaves an empty file, 2047 to 2049 fall around
        // the end of the first 2048-byte sector, and the last entry drops a single byte. With 40
        // random cuts and the removal below, each file is loaded 50 times.
        std::vector<std::size_t> cuts = {
            0, 1, 11, 12, 0x100, 2047, 2048, 2049, original.size() - 1};
        std::uniform_int_distribution<std::size_t> any(0, original.size() - 1);
        for (int i = 0; i < 40; ++i) cuts.push_back(any(random));
        for (std::size_t cut : cuts) {
            WriteAll(ifo, std::vector<char>(original.begin(),
                                            original.begin() + static_cast<long>(cut)));
            LoadAndCheck(ifo.filename().string() + " cut at " + std::to_string(cut));
        }
        WriteAll(ifo, original);

        // A cut within the MAT is named; a missing file too.
        WriteAll(ifo, std::vector<char>());
        {
            // The reader is run directly on the one emptied file, so exactly one message can be
            // demanded. A whole disc load could add messages from other files.
            const DriveNamespace drives("", {}, {{'D', root.string()}});
            NativeFileSystem files(drives);
            MessageList messages;
            CIfoReader reader(files, messages);
            reader.Parse("D:\\VIDEO_TS\\" + Lower(ifo));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], Lower(ifo) + " : null record entry in MAT");
        }
        fs::remove(ifo);
        LoadAndCheck(ifo.filename().string() + " removed");
        // The file is put back so that the next one is damaged on an otherwise intact disc.
        WriteAll(ifo, original);
    }
    EXPECT_GT(withMessages, 0);
}

TEST_P(DamagedDiscTest, FlippedBytes) {
    std::mt19937 random(1812);
    for (const fs::path& ifo : ifos) {
        const std::vector<char> original = ReadAll(ifo);
        std::uniform_int_distribution<std::size_t> any(0, original.size() - 1);
        // The MAT's pointers and the tables' headers matter most; hit them often.
        std::vector<std::size_t> positions = {0,     0x023, 0x0CC, 0x0CF, 0x0D4, 0x0D7,
                                              0x0E0, 0x0E3, 0x0E4, 0x0E7, 0x100, 0x200};
        // The same eleven offsets are tried in every sector after the first, with a bounds check
        // for a short last one. A 4096-byte file has one such sector: 12 + 11 + 80 = 103
        // positions, or 309 loads with three masks.
        for (std::size_t sector = 2048; sector < original.size(); sector += 2048)
            for (std::size_t at : {0u, 1u, 3u, 4u, 7u, 8u, 11u, 12u, 15u, 0xE6u + 16, 0xE8u + 16})
                if (sector + at < original.size()) positions.push_back(sector + at);
        for (int i = 0; i < 80; ++i) positions.push_back(any(random));
        for (std::size_t at : positions) {
            for (const int mask : {0xFF, 0x80, 0x01}) {
                // Each flip starts from the original bytes, so a failure comes down to a single
                // changed byte.
                std::vector<char> damaged = original;
                // The masks invert the whole byte, its top bit or its lowest bit: 0x02 becomes
                // 0xFD, 0x82 or 0x03. No mask is zero, so the byte always changes.
                damaged[at] = static_cast<char>(damaged[at] ^ mask);
                WriteAll(ifo, damaged);
                LoadAndCheck(ifo.filename().string() + " byte " + std::to_string(at) + " ^ " +
                             std::to_string(mask));
            }
        }
        WriteAll(ifo, original);
    }
    EXPECT_GT(withMessages, 0);
}

// The values are folder names under the sample directory, and being plain letters they serve as
// test suffixes unchanged.
INSTANTIATE_TEST_SUITE_P(SampleDiscs, DamagedDiscTest, ::testing::Values("ntsc", "pal"),
                         [](const auto& row) { return std::string(row.param); });

}  // namespace
}  // namespace zentavo
