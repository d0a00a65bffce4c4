// Big-endian reads, playback times and the bounds-checked view.
#include <gtest/gtest.h>

#include "ifo/Bytes.h"

namespace zentavo {
namespace {

TEST(Bytes, BigEndianNumbers) {
    const std::uint8_t b[] = {0x12, 0x34, 0xFE, 0xDC};
    EXPECT_EQ(ReadBE16(b), 0x1234);
    EXPECT_EQ(ReadBE32(b), 0x1234FEDCu);
}

TEST(Bytes, PlaybackTimes) {
    struct Case {
        std::uint8_t bytes[4];
        double seconds;
    };
    const Case cases[] = {
        {{0x01, 0x30, 0x00, 0x52}, 5400.48},              // 25 fps, 12 frames
        {{0x00, 0x00, 0x01, 0xC0}, 1.0},                  // 30 fps, no frames
        {{0x00, 0x00, 0x00, 0xD5}, 15 * 1001 / 30000.0},  // rate bits 11 count as 30 fps
        {{0x00, 0x00, 0x00, 0x15}, 15 * 1001 / 30000.0},  // rate bits 00 as well
        {{0x00, 0x00, 0x00, 0x95}, 15 * 1001 / 30000.0},  // and 10
        {{0x0A, 0x00, 0x00, 0x40}, 10 * 3600.0},          // digits are not checked: 0x0A is 10
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(BcdTimeToSeconds(c.bytes), c.seconds);
}

TEST(ByteView, ReadsStopAtTheEnd) {
    const std::uint8_t b[] = {1, 2, 3, 4, 5};
    const ByteView view(b, sizeof b);
    std::uint32_t v32 = 0;
    std::uint16_t v16 = 0;
    std::uint8_t v8 = 0;
    EXPECT_TRUE(view.BE32(1, v32));
    EXPECT_EQ(v32, 0x02030405u);
    EXPECT_FALSE(view.BE32(2, v32));
    EXPECT_TRUE(view.BE16(3, v16));
    EXPECT_FALSE(view.BE16(4, v16));
    EXPECT_TRUE(view.U8(4, v8));
    EXPECT_FALSE(view.U8(5, v8));
    EXPECT_FALSE(view.Has(0xFFFFFFFFFFFFFFFFull, 2));  // no wrap-around
    EXPECT_FALSE(view.Has(1, 0xFFFFFFFFFFFFFFFFull));
    EXPECT_EQ(view.Sub(3, 2).size(), 2u);
    EXPECT_EQ(view.Sub(3, 3).size(), 0u);
}

}  // namespace
}  // namespace zentavo
