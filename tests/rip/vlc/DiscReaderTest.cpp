// The disc reader on real sample discs: the stream it hands the engine is every block of the
// titles' VOBUs in order, up to the last one, and a disc that cannot be read ends it with an
// error rather than quietly.
#include "rip/vlc/DiscReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/rip/vlc/EngineHarness.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything the reader hands over, in pieces of an odd size; false when it ended in an error.
bool ReadAll(CDiscReader& reader, std::vector<unsigned char>& out) {
    unsigned char buffer[3001];
    for (;;) {
        const std::ptrdiff_t n = reader.Read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), buffer, buffer + n);
    }
}

const fs::path kDiscs = ZENTAVO_SAMPLE_DISC_DIR;

TEST(DiscReader, HandsOverEveryBlockOfTheTitlesInOrderWithTheirRate) {
    struct Case {
        const char* disc;
        std::vector<const char*> vobs;  // the title VOBs, whose blocks the titles play in order
        FrameRate rate;
        double seconds;  // of the titles' pictures
        int titles;
    };
    const Case cases[] = {
        {"SHORTNTSC", {"VTS_01_1.VOB"}, {30000, 1001}, 30.03, 1},
        {"SHORTPAL", {"VTS_01_1.VOB"}, {25, 1}, 30, 1},
        // Three titles: two chains of title set 1, then title set 2.
        {"ntsc", {"VTS_01_1.VOB", "VTS_02_1.VOB"}, {30000, 1001}, 12.01, 3},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> expected;
        for (const char* vob : c.vobs) {
            const std::vector<unsigned char> bytes = FileBytes(kDiscs / c.disc / "VIDEO_TS" / vob);
            expected.insert(expected.end(), bytes.begin(), bytes.end());
        }
        const std::unique_ptr<CDiscReader> reader = CDiscReader::Open(kDiscs / c.disc);
        ASSERT_TRUE(reader) << c.disc;
        EXPECT_EQ(reader->Rate(), c.rate) << c.disc;
        EXPECT_EQ(reader->Size(), expected.size()) << c.disc;
        EXPECT_EQ(reader->Fraction(), 0.0f);
        std::vector<unsigned char> read;
        EXPECT_TRUE(ReadAll(*reader, read)) << c.disc;
        EXPECT_EQ(reader->Fraction(), 1.0f) << c.disc;
        // The navigation packs' clock stands at each title's last VOBU, at most a second from
        // its end, when all is read.
        EXPECT_LE(reader->Seconds(), c.seconds) << c.disc;
        EXPECT_GE(reader->Seconds(), c.seconds - double(c.titles)) << c.disc;
        EXPECT_FALSE(reader->Failed()) << c.disc;
        // The last VOBU of each title included: that is what libvlc's own access leaves out.
        EXPECT_TRUE(read == expected)
            << c.disc << ": " << read.size() << " of " << expected.size() << " bytes";

        // After a rewind, as when the engine opens the stream again, all of it once more.
        ASSERT_TRUE(reader->Seek(0));
        std::vector<unsigned char> again;
        EXPECT_TRUE(ReadAll(*reader, again));
        EXPECT_EQ(again.size(), expected.size()) << c.disc;
        // Only the start and the place reached can be sought.
        EXPECT_TRUE(reader->Seek(expected.size()));
        EXPECT_FALSE(reader->Seek(2048));
    }
}

TEST(DiscReader, AVobCutShortEndsTheStreamInAnErrorAfterWhatCouldBeRead) {
    const fs::path disc = test::FreshFolder("disc-reader-cut") + "/SHORTPAL";
    fs::copy(kDiscs / "SHORTPAL", disc, fs::copy_options::recursive);
    const fs::path vob = disc / "VIDEO_TS" / "VTS_01_1.VOB";
    const std::vector<unsigned char> whole = FileBytes(vob);
    const std::uintmax_t kept = (whole.size() / 2048 / 2) * 2048;
    fs::resize_file(vob, kept);

    const std::unique_ptr<CDiscReader> reader = CDiscReader::Open(disc);
    ASSERT_TRUE(reader);
    std::vector<unsigned char> read;
    EXPECT_FALSE(ReadAll(*reader, read));
    EXPECT_TRUE(reader->Failed());
    EXPECT_LE(read.size(), kept);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), whole.begin()));
}

TEST(DiscReader, AFolderWithoutADiscIsNotOpened) {
    const std::string empty = test::FreshFolder("disc-reader-empty");
    EXPECT_FALSE(CDiscReader::Open(empty));
    EXPECT_FALSE(CDiscReader::Open(empty + "/missing"));
}

}  // namespace
}  // namespace zentavo
