// The picture rate of a disc: its TV system, and a film told by its pictures' pulldown flags.
#include "vob/FrameRate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentavo {
namespace {

// Program stream bytes with one picture coding extension per flag: '1' repeats the first
// field, '0' does not. Each extension sits in a pack of its own, between other packets' bytes.
std::vector<std::uint8_t> Pictures(const std::string& flags) {
    std::vector<std::uint8_t> bytes;
    for (const char flag : flags) {
        bytes.insert(bytes.end(), {0x00, 0x00, 0x01, 0xba, 0x44, 0x00});
        // picture coding extension: identifier 8, f_codes, a frame picture, then the flags
        const std::uint8_t rff = flag == '1' ? 0x02 : 0x00;
        bytes.insert(bytes.end(), {0x00, 0x00, 0x01, 0xb5, 0x81, 0x11, 0x13,
                                   static_cast<std::uint8_t>(0x80 | rff), 0x80});
    }
    return bytes;
}

TEST(FrameRate, PulldownIsTheFirstFieldRepeatedInAThirdOfThePictures) {
    struct Sample {
        std::vector<std::uint8_t> bytes;
        bool film;
    };
    std::vector<std::uint8_t> sequenceExtension = {0x00, 0x00, 0x01, 0xb5, 0x14, 0x8a};
    const Sample samples[] = {
        {Pictures("1010101010101010"), true},     // 2:3 pulldown: every other picture
        {Pictures("100100100100"), true},         // a third
        {Pictures("000000000000000000"), false},  // video: every picture two fields
        {Pictures("1000000010000000"), false},    // a repeat now and then
        {Pictures("1010101"), false},             // too few pictures to tell
        {sequenceExtension, false},               // another extension's bytes
        {{}, false},
    };
    for (const Sample& sample : samples)
        EXPECT_EQ(CarriesPulldown(sample.bytes.data(), sample.bytes.size()), sample.film)
            << sample.bytes.size() << " bytes";
}

TEST(FrameRate, TvSystemRateAndTheEnginesSpelling) {
    EXPECT_EQ(TvSystemRate(0), (FrameRate{30000, 1001}));
    EXPECT_EQ(TvSystemRate(1), (FrameRate{25, 1}));
    EXPECT_EQ(TvSystemRate(2), std::nullopt);  // reserved
    EXPECT_EQ(TvSystemRate(3), std::nullopt);
    EXPECT_EQ(TvSystemRate(0)->Text(), "30000/1001");
    EXPECT_EQ(TvSystemRate(1)->Text(), "25");
    EXPECT_EQ(kFilmRate.Text(), "24000/1001");
}

}  // namespace
}  // namespace zentavo
