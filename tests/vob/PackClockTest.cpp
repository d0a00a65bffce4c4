// The clock fields of a pack moved in place, only where a packet lies within its block, and the
// navigation pack's times and links.
#include "vob/PackClock.h"

#include <gtest/gtest.h>

#include "tests/support/VobBuilder.h"

namespace zentavo {
namespace {

using test::VobBlock;

constexpr std::size_t kPts = 23;  // of the video pack's one packet
constexpr std::size_t kDts = 28;

// The bytes of two blocks that differ.
std::vector<std::size_t> Changed(const VobBlock& a, const VobBlock& b) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < kBlockSize; ++i)
        if (a[i] != b[i]) at.push_back(i);
    return at;
}

bool Within(const std::vector<std::size_t>& changed,
            std::vector<std::pair<std::size_t, std::size_t>> fields) {
    for (const std::size_t i : changed) {
        bool inside = false;
        for (const auto& [from, size] : fields) inside = inside || (i >= from && i < from + size);
        if (!inside) return false;
    }
    return true;
}

TEST(PackClock, ReadsAndWritesTheScrBaseOnly) {
    for (const std::uint64_t scr : {std::uint64_t(0), std::uint64_t(90000), kClockMask}) {
        VobBlock b = test::PackHeader(scr, 7);
        EXPECT_EQ(PackClock(b), scr);
        const VobBlock before = b;
        WritePackClock(b, 0x123456789 & kClockMask);
        EXPECT_EQ(PackClock(b), 0x123456789 & kClockMask);
        WritePackClock(b, scr);
        EXPECT_EQ(b, before) << "marker bits or extension changed";
    }
    VobBlock mpeg1 = test::PackHeader(90000, 0);
    mpeg1[4] = 0x21;  // an MPEG-1 pack header: '0010'
    EXPECT_EQ(PackClock(mpeg1), std::nullopt);
    EXPECT_EQ(PackClock(VobBlock{}), std::nullopt);
}

TEST(PackClock, ShiftMovesScrPtsAndDtsOfPacketsThatFit) {
    struct Case {
        const char* what;
        std::function<void(VobBlock&)> damage;
        bool stampsMoved;
    };
    const Case cases[] = {
        {"a whole packet", [](VobBlock&) {}, true},
        // PTS and DTS flagged, but a header of 3 bytes has room for neither.
        {"header too short", [](VobBlock& b) { b[22] = 3; }, false},
        {"header past the packet", [](VobBlock& b) { b[22] = 0xff, b[18] = 0, b[19] = 20; }, false},
        {"packet longer than its block", [](VobBlock& b) { b[18] = 0xff, b[19] = 0xff; }, false},
        {"an MPEG-1 packet header", [](VobBlock& b) { b[20] = 0x0f; }, false},
        // The packet ends 4 bytes short of the block's end, where a start code begins.
        {"start code in the last bytes",
         [](VobBlock& b) {
             b[18] = (2044 - 20) >> 8, b[19] = (2044 - 20) & 0xff;
             b[2044] = 0, b[2045] = 0, b[2046] = 1, b[2047] = 0xe0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VobBlock b = test::VideoPack(100000, 200000, 197000, 3);
        c.damage(b);
        const VobBlock before = b;
        ShiftBlock(b, 45000, 0);
        EXPECT_EQ(PackClock(b), 145000u);
        const std::uint64_t shift = c.stampsMoved ? 45000 : 0;
        EXPECT_EQ(test::StampOf(b.data() + kPts), 200000 + shift);
        EXPECT_EQ(test::StampOf(b.data() + kDts), 197000 + shift);
        EXPECT_TRUE(Within(Changed(before, b), {{4, 5}, {kPts, 5}, {kDts, 5}}));
    }
}

TEST(PackClock, ShiftKeepsTheScrPastTheOneBeforeAndWrapsAt33Bits) {
    VobBlock b = test::VideoPack(1000, 5000, 2000, 0);
    ShiftBlock(b, 500, 9000);
    EXPECT_EQ(PackClock(b), 9001u);
    EXPECT_EQ(test::StampOf(b.data() + kPts), 5500u);

    VobBlock late = test::VideoPack(kClockMask - 10, kClockMask - 5, kClockMask - 8, 0);
    ShiftBlock(late, 20, 0);
    EXPECT_EQ(PackClock(late), 9u);
    EXPECT_EQ(test::StampOf(late.data() + kPts), 14u);
    EXPECT_EQ(test::StampOf(late.data() + kDts), 11u);

    const VobBlock notAPack{};
    VobBlock copy = notAPack;
    ShiftBlock(copy, 1000, 0);
    EXPECT_EQ(copy, notAPack);
}

TEST(PackClock, NavigationPackTimesAndLinks) {
    const VobBlock nav = test::NavPack({90000, 93003, 138048, 12, 13}, 0);
    const std::optional<VobuTimes> times = PciTimes(nav);
    ASSERT_TRUE(times);
    EXPECT_EQ(times->start, 93003u);
    EXPECT_EQ(times->end, 138048u);
    const std::optional<VobuLinks> links = DsiLinks(nav);
    ASSERT_TRUE(links);
    EXPECT_EQ(links->end, 12u);
    EXPECT_EQ(links->nextVobu, 13u);
    // A video pack where a navigation pack should be: a decoy VOBU.
    const VobBlock video = test::VideoPack(90000, 93003, 90000, 0);
    EXPECT_EQ(PciTimes(video), std::nullopt);
    EXPECT_EQ(DsiLinks(video), std::nullopt);
}

}  // namespace
}  // namespace zentavo
