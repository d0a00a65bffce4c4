// The disc reader on real sample discs: the stream it hands the engine is every block of the
// titles' VOBUs in order, up to the last one, and a disc that cannot be read ends it with an
// error rather than quietly.
#include "rip/vlc/DiscReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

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

// The clock fields of a program stream, block by block: each pack's SCR and each PES packet's
// PTS and DTS, with where their bytes lie.
struct Stamp {
    enum Kind { Scr, Pts, Dts } kind;
    unsigned stream;  // the PES stream id, and for private stream 1 its substream's
    std::uint64_t ticks;
    std::size_t at;  // of the field's first byte
    std::size_t size;
};

std::vector<Stamp> Stamps(const std::vector<unsigned char>& s) {
    std::vector<Stamp> stamps;
    for (std::size_t block = 0; block + 2048 <= s.size(); block += 2048) {
        const unsigned char* b = s.data() + block;
        if (b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0xba) continue;
        const std::uint64_t scr =
            (std::uint64_t(b[4] >> 3 & 7) << 30) | (std::uint64_t(b[4] & 3) << 28) |
            (std::uint64_t(b[5]) << 20) | (std::uint64_t(b[6] >> 3) << 15) |
            (std::uint64_t(b[6] & 3) << 13) | (std::uint64_t(b[7]) << 5) | (b[8] >> 3);
        stamps.push_back({Stamp::Scr, 0, scr, block + 4, 5});
        // Only what lies within its packet, within its block, counts.
        for (std::size_t at = 14 + (b[13] & 7); at + 9 <= 2048;) {
            const unsigned char* p = b + at;
            if (p[0] != 0 || p[1] != 0 || p[2] != 1) break;
            const std::size_t size = 6 + (std::size_t(p[4]) << 8 | p[5]);
            if (at + size > 2048) break;
            const unsigned id = p[3];
            const std::size_t headerEnd = 9 + std::size_t(p[8]);
            if ((id == 0xbd || (id >= 0xc0 && id <= 0xef)) && (p[6] & 0xc0) == 0x80 &&
                headerEnd <= size) {
                const unsigned stream = id == 0xbd && headerEnd < size ? 0xbd00 | p[headerEnd] : id;
                const unsigned count = p[7] >> 6 == 3 ? 2u : p[7] >> 6 == 2 ? 1u : 0u;
                for (unsigned i = 0; i < count && 9 + 5 * count <= headerEnd; ++i) {
                    const unsigned char* t = p + 9 + 5 * i;
                    const std::uint64_t ticks =
                        (std::uint64_t(t[0] >> 1 & 7) << 30) | (std::uint64_t(t[1]) << 22) |
                        (std::uint64_t(t[2] >> 1) << 15) | (std::uint64_t(t[3]) << 7) | (t[4] >> 1);
                    stamps.push_back({i == 0 ? Stamp::Pts : Stamp::Dts, stream, ticks,
                                      block + at + 9 + 5 * i, 5});
                }
            }
            at += size;
        }
    }
    return stamps;
}

// The stream with its clock fields blanked.
std::vector<unsigned char> WithoutClock(std::vector<unsigned char> s) {
    for (const Stamp& stamp : Stamps(s))
        std::fill_n(s.begin() + std::ptrdiff_t(stamp.at), stamp.size, 0);
    return s;
}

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
        // The last VOBU of each title included: that is what libvlc's own access leaves out. A
        // single title goes over byte for byte; after the first of several titles, whose clocks
        // each start again, the clock fields are moved to run on, and all else is as on disc.
        if (c.titles == 1)
            EXPECT_TRUE(read == expected)
                << c.disc << ": " << read.size() << " of " << expected.size() << " bytes";
        else
            EXPECT_TRUE(WithoutClock(read) == WithoutClock(expected))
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

// Three titles, each with a clock of its own from its start: in the one stream handed over, the
// packs' clock and each stream's decoding times only go forward, and the pictures of one title
// follow the last of the title before by no more than a picture's time, leaving no gap.
TEST(DiscReader, TheClockRunsOnAcrossTitles) {
    std::vector<unsigned char> onDisc;
    for (const char* vob : {"VTS_01_1.VOB", "VTS_02_1.VOB"}) {
        const std::vector<unsigned char> bytes = FileBytes(kDiscs / "ntsc" / "VIDEO_TS" / vob);
        onDisc.insert(onDisc.end(), bytes.begin(), bytes.end());
    }
    const auto goesBack = [](const std::vector<Stamp>& stamps) {
        std::size_t back = 0;
        std::map<unsigned, std::uint64_t> last;  // decoding time by stream; 0 for the packs
        for (const Stamp& stamp : stamps) {
            // A packet's DTS follows its PTS; one with a PTS only decodes at it.
            if (stamp.kind == Stamp::Pts) {
                const auto next = &stamp + 1;
                if (next != stamps.data() + stamps.size() && next->kind == Stamp::Dts) continue;
            }
            const unsigned key = stamp.kind == Stamp::Scr ? 0 : stamp.stream;
            if (last.count(key) && stamp.ticks <= last[key]) ++back;
            last[key] = stamp.ticks;
        }
        return back;
    };
    // The disc's own clock starts again at each title: the fault the reader mends.
    ASSERT_GT(goesBack(Stamps(onDisc)), 0u);

    const std::unique_ptr<CDiscReader> reader = CDiscReader::Open(kDiscs / "ntsc");
    ASSERT_TRUE(reader);
    std::vector<unsigned char> read;
    ASSERT_TRUE(ReadAll(*reader, read));
    const std::vector<Stamp> stamps = Stamps(read);
    EXPECT_EQ(goesBack(stamps), 0u);

    // Title by title, from where the disc's pictures' clock starts again, every PTS and DTS is
    // moved by the same time, and each title's first picture is shown a title's pictures after the
    // first of the title before, less than a picture late: 108 pictures, then 72, then 180.
    const std::vector<Stamp> disc = Stamps(onDisc);
    ASSERT_EQ(disc.size(), stamps.size());
    std::vector<std::uint64_t> moves, firsts;
    std::uint64_t lastOnDisc = 0;
    for (std::size_t i = 0; i < disc.size(); ++i) {
        ASSERT_EQ(disc[i].at, stamps[i].at);
        if (disc[i].kind == Stamp::Scr) continue;
        const bool video = disc[i].stream == 0xe0;
        // Going back by more than the few pictures that B-pictures are shown out of order.
        if (moves.empty() || (video && disc[i].ticks + 90000 < lastOnDisc)) {
            moves.push_back((stamps[i].ticks - disc[i].ticks) & ((std::uint64_t(1) << 33) - 1));
            firsts.push_back(~std::uint64_t(0));
        }
        if (video) lastOnDisc = disc[i].ticks;
        EXPECT_EQ((stamps[i].ticks - disc[i].ticks) & ((std::uint64_t(1) << 33) - 1), moves.back())
            << "title " << moves.size() << " at " << disc[i].at;
        if (video && disc[i].kind == Stamp::Pts)
            firsts.back() = std::min(firsts.back(), stamps[i].ticks);
    }
    ASSERT_EQ(firsts.size(), 3u);
    EXPECT_EQ(moves[0], 0u);  // the first title as on disc
    const std::uint64_t pictures[] = {108, 72};
    for (std::size_t title = 0; title < 2; ++title) {
        EXPECT_GE(firsts[title + 1] - firsts[title], pictures[title] * 3003) << title + 2;
        EXPECT_LT(firsts[title + 1] - firsts[title], (pictures[title] + 1) * 3003) << title + 2;
    }
}

// Malformed packets in a title whose clock is moved: a PES header too short for the time stamps
// its flags name, a packet longer than its block, and a start code in the block's last bytes.
// The reader moves what it can, and changes no byte but the clock fields of the packets that
// fit, within their blocks.
TEST(DiscReader, MalformedPacketsAreMovedOnlyWithinTheirBlocks) {
    const fs::path disc = test::FreshFolder("disc-reader-malformed") + "/ntsc";
    fs::copy(kDiscs / "ntsc", disc, fs::copy_options::recursive);
    const fs::path vob = disc / "VIDEO_TS" / "VTS_02_1.VOB";
    std::vector<unsigned char> third = FileBytes(vob);
    ASSERT_GT(third.size(), 4u * 2048);
    // Blocks 1 to 3 after the title's first navigation pack: packs of one PES packet each.
    for (std::size_t block = 1; block <= 3; ++block) {
        const unsigned char* b = third.data() + block * 2048;
        ASSERT_EQ(b[3], 0xba);
        ASSERT_EQ(b[13] & 7, 0);
        ASSERT_EQ(b[16], 1);
    }
    third[1 * 2048 + 14 + 8] = 3;     // PTS and DTS flagged in 3 header bytes
    third[2 * 2048 + 14 + 4] = 0xff;  // 65535 bytes long
    third[2 * 2048 + 14 + 5] = 0xff;
    third[3 * 2048 + 14 + 4] = (2044 - 20) >> 8;  // ends 4 bytes before the block's end,
    third[3 * 2048 + 14 + 5] = (2044 - 20) & 0xff;
    const unsigned char startCode[] = {0x00, 0x00, 0x01, 0xe0};  // where a start code follows
    std::copy(std::begin(startCode), std::end(startCode), third.begin() + 3 * 2048 + 2044);
    {
        std::ofstream out(vob, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(third.data()), std::streamsize(third.size()));
    }

    std::vector<unsigned char> expected = FileBytes(disc / "VIDEO_TS" / "VTS_01_1.VOB");
    expected.insert(expected.end(), third.begin(), third.end());
    const std::unique_ptr<CDiscReader> reader = CDiscReader::Open(disc);
    ASSERT_TRUE(reader);
    std::vector<unsigned char> read;
    ASSERT_TRUE(ReadAll(*reader, read));
    ASSERT_EQ(read.size(), expected.size());
    EXPECT_TRUE(WithoutClock(read) == WithoutClock(expected));
    // The packs' clock is moved all the same, and the title's clock runs on.
    const std::size_t title3 = expected.size() - third.size();
    EXPECT_NE(std::memcmp(read.data() + title3 + 2048 + 4, third.data() + 2048 + 4, 5), 0);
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

// A title set whose VOB or whose tables are gone takes half the disc with it: the stream hands
// over the titles before it, then ends in the read error a VOB cut short gives, not quietly.
TEST(DiscReader, ATitleSetThatCannotBeReadEndsTheStreamInAnError) {
    struct Case {
        const char* what;
        std::vector<const char*> removed;
    };
    const Case cases[] = {
        {"its VOB missing", {"VTS_02_1.VOB"}},
        {"its IFO and backup missing", {"VTS_02_0.IFO", "VTS_02_0.BUP"}},
    };
    const std::vector<unsigned char> first =
        FileBytes(kDiscs / "ntsc" / "VIDEO_TS" / "VTS_01_1.VOB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path disc = test::FreshFolder("disc-reader-lost") + "/ntsc";
        fs::copy(kDiscs / "ntsc", disc, fs::copy_options::recursive);
        for (const char* file : c.removed) fs::remove(disc / "VIDEO_TS" / file);
        const std::unique_ptr<CDiscReader> reader = CDiscReader::Open(disc);
        ASSERT_TRUE(reader);
        std::vector<unsigned char> read;
        EXPECT_FALSE(ReadAll(*reader, read));
        EXPECT_TRUE(reader->Failed());
        // Titles 1 and 2, which title set 1 holds, were handed over first.
        EXPECT_EQ(read.size(), first.size());
    }
}

// A part of the ntsc disc: the blocks of its chapters' cells alone, in disc order.
std::vector<unsigned char> ReadPart(const DiscPart& part) {
    const std::unique_ptr<CDiscReader> reader =
        CDiscReader::Open(kDiscs / "ntsc", {}, std::optional<DiscPart>(part));
    std::vector<unsigned char> read;
    if (!reader) return read;
    EXPECT_EQ(reader->Rate(), (FrameRate{30000, 1001}));
    EXPECT_TRUE(ReadAll(*reader, read));
    EXPECT_LE(reader->Size(), read.size());  // the sound after a stretch is not counted
    EXPECT_FALSE(reader->Failed());
    return read;
}

// The stream ids of the PES packets of each pack, in order.
std::vector<unsigned> StreamIds(const std::vector<unsigned char>& s, std::size_t from) {
    std::vector<unsigned> ids;
    for (std::size_t block = from; block + 2048 <= s.size(); block += 2048) {
        std::size_t at = block + 14 + (s[block + 13] & 7u);
        while (at + 6 <= block + 2048 && s[at] == 0 && s[at + 1] == 0 && s[at + 2] == 1) {
            ids.push_back(s[at + 3] == 0xbd ? 0xbd00u | s[at + 9 + s[at + 8]] : s[at + 3]);
            at += 6 + (std::size_t(s[at + 4]) << 8 | s[at + 5]);
        }
    }
    return ids;
}

TEST(DiscReader, APartReadsOnlyItsChaptersCells) {
    const std::vector<unsigned char> firstSet = FileBytes(kDiscs / "ntsc/VIDEO_TS/VTS_01_1.VOB");
    const std::vector<unsigned char> secondSet = FileBytes(kDiscs / "ntsc/VIDEO_TS/VTS_02_1.VOB");
    // Title set 1's two chains lie one after the other in its VOB; each goes over as on disc.
    const std::vector<unsigned char> chain1 = ReadPart({1, 1, 1, {1, 2, 3}});
    const std::vector<unsigned char> chain2 = ReadPart({1, 2, 1, {1, 2, 3, 4}});
    ASSERT_FALSE(chain1.empty());
    ASSERT_FALSE(chain2.empty());
    std::vector<unsigned char> both = chain1;
    both.insert(both.end(), chain2.begin(), chain2.end());
    EXPECT_TRUE(both == firstSet) << both.size() << " of " << firstSet.size();
    EXPECT_TRUE(ReadPart({2, 1, 1, {1, 2, 3, 4}}) == secondSet);

    // Chapters 2 and 3 of chain 1 are its last two cells.
    const std::vector<unsigned char> later = ReadPart({1, 1, 1, {2, 3}});
    ASSERT_FALSE(later.empty());
    ASSERT_LT(later.size(), chain1.size());
    EXPECT_TRUE(
        std::equal(later.begin(), later.end(), chain1.end() - std::ptrdiff_t(later.size())));

    // Chapters apart are read one after the other, the clock run on over the gap.
    const std::vector<unsigned char> first = ReadPart({2, 1, 1, {1}});
    const std::vector<unsigned char> last = ReadPart({2, 1, 1, {4}});
    std::vector<unsigned char> apart = first;
    apart.insert(apart.end(), last.begin(), last.end());
    const std::vector<unsigned char> joined = ReadPart({2, 1, 1, {1, 4}});
    EXPECT_EQ(joined.size(), apart.size());
    EXPECT_TRUE(WithoutClock(joined) == WithoutClock(apart));
}

// A stretch that ends before its chain does is followed by the next cell's sound up to the end
// of the stretch's pictures, and nothing else of that cell: the engine's muxers end the
// pictures where the sound ends. Title set 2's chapter 3 is cells 3 and 4 of five.
TEST(DiscReader, AStretchEndingBeforeItsChainTakesTheSoundAfterIt) {
    const std::vector<unsigned char> secondSet = FileBytes(kDiscs / "ntsc/VIDEO_TS/VTS_02_1.VOB");
    const std::unique_ptr<CDiscReader> reader =
        CDiscReader::Open(kDiscs / "ntsc", {}, std::optional<DiscPart>(DiscPart{2, 1, 1, {3}}));
    ASSERT_TRUE(reader);
    std::vector<unsigned char> read;
    ASSERT_TRUE(ReadAll(*reader, read));
    const std::size_t cells = reader->Size();
    ASSERT_GT(read.size(), cells);
    // The chapter's own cells as on disc, from where they lie in the VOB.
    const auto found = std::search(secondSet.begin(), secondSet.end(), read.begin(),
                                   read.begin() + std::ptrdiff_t(cells));
    EXPECT_NE(found, secondSet.end());
    const std::vector<unsigned> after = StreamIds(read, cells);
    EXPECT_NE(std::find(after.begin(), after.end(), 0xbd80u), after.end());  // its AC-3 sound
    for (const unsigned id : after)  // the sound, padding, and the packs' system headers
        EXPECT_TRUE(id == 0xbd80u || id == 0xbe || id == 0xbb) << std::hex << id;
    // The last chapter ends where its chain does: nothing follows it.
    const std::unique_ptr<CDiscReader> last =
        CDiscReader::Open(kDiscs / "ntsc", {}, std::optional<DiscPart>(DiscPart{2, 1, 1, {4}}));
    ASSERT_TRUE(last);
    std::vector<unsigned char> lastRead;
    ASSERT_TRUE(ReadAll(*last, lastRead));
    EXPECT_EQ(lastRead.size(), last->Size());
}

TEST(DiscReader, APartTheDiscDoesNotHoldIsNotOpened) {
    for (const DiscPart& part : {DiscPart{3, 1, 1, {1}}, DiscPart{1, 3, 1, {1}},
                                 DiscPart{1, 1, 1, {4}}, DiscPart{1, 1, 2, {1}}}) {
        SCOPED_TRACE(PartOption(part));
        EXPECT_FALSE(CDiscReader::Open(kDiscs / "ntsc", {}, std::optional<DiscPart>(part)));
    }
}

TEST(DiscReader, AFolderWithoutADiscIsNotOpened) {
    const std::string empty = test::FreshFolder("disc-reader-empty");
    EXPECT_FALSE(CDiscReader::Open(empty));
    EXPECT_FALSE(CDiscReader::Open(empty + "/missing"));
}

}  // namespace
}  // namespace zentavo
