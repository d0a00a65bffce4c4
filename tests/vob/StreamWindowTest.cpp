// Where a stretch of the disc's stream may start: the video of a VOBU that needs nothing before.
#include <gtest/gtest.h>

#include "vob/BlockSource.h"
#include "vob/StreamWindow.h"

namespace zentavo {
namespace {

// A GOP header (closed or not) and a picture header of the temporal reference given.
std::vector<std::uint8_t> Video(bool group, bool closed, unsigned temporal) {
    std::vector<std::uint8_t> video = {0, 0, 1, 0xB3, 0x2D, 0x01, 0xE0, 0x24};  // sequence
    if (group)
        video.insert(video.end(),
                     {0, 0, 1, 0xB8, 0x00, 0x08, 0x00, std::uint8_t(closed ? 0x40 : 0x00)});
    video.insert(video.end(), {0, 0, 1, 0x00, std::uint8_t(temporal >> 2),
                               std::uint8_t(((temporal & 3) << 6) | 0x08), 0xFF, 0xF8});
    return video;
}

TEST(StreamWindow, AVobuOpensCleanlyWhenItsGopIsClosedOrShownFromItsFirstPicture) {
    struct Row {
        const char* what;
        std::vector<std::uint8_t> video;
        std::optional<bool> clean;
    };
    const Row rows[] = {
        {"closed GOP, B-pictures first", Video(true, true, 2), true},
        {"open GOP, no B-picture before its I-picture", Video(true, false, 0), true},
        {"open GOP, B-pictures shown before its I-picture", Video(true, false, 2), false},
        {"no GOP header, first picture shown first", Video(false, false, 0), true},
        {"sequence header alone", {0, 0, 1, 0xB3, 0x2D, 0x01, 0xE0, 0x24}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(OpensCleanly(row.video), row.clean) << row.what;
}

TEST(StreamWindow, TheEndPackEndsTheVideoAndKeepsTheClockOfThePackBefore) {
    std::vector<std::uint8_t> before(kBlockSize, 0);
    const std::uint8_t header[] = {0,    0,    1,    0xBA, 0x44, 0x12, 0x34,
                                   0x56, 0x78, 0x9B, 0x01, 0x89, 0xC3, 0xFA};
    std::copy(std::begin(header), std::end(header), before.begin());
    const std::vector<std::uint8_t> end = EndPack(before.data());
    ASSERT_EQ(end.size(), kBlockSize);
    EXPECT_TRUE(std::equal(end.begin(), end.begin() + 13, before.begin()));
    EXPECT_EQ(end[13] & 0x07, 0);  // no stuffing
    const std::vector<std::uint8_t> sequenceEnd = {0, 0, 1, 0xB7};
    EXPECT_TRUE(std::equal(sequenceEnd.begin(), sequenceEnd.end(), end.begin() + 23));
    // The rest is one padding packet that fills the pack exactly.
    EXPECT_EQ(end[27 + 3], 0xBE);
    EXPECT_EQ(27u + 6u + ((std::size_t(end[27 + 4]) << 8) | end[27 + 5]), kBlockSize);
    EXPECT_FALSE(StartsVobu(end.data()));
}

}  // namespace
}  // namespace zentavo
