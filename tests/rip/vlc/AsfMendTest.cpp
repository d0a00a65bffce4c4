// The ASF header mend: the play duration gets the preroll that offsets the payloads' times, once,
// and only in a header that leads to a whole file properties object; the chain names the file.
#include "rip/vlc/AsfMend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentavo {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLe(Bytes& b, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint64_t LeAt(const Bytes& b, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | b[at + std::size_t(i)];
    return value;
}

const Bytes kHeaderGuid = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const Bytes kFilePropertiesGuid = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                   0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

// A header object with an unknown object first, then the file properties object as libvlc
// writes it: play and send duration alike, the preroll, the flags.
Bytes Header(std::uint64_t play, std::uint64_t send, std::uint64_t preroll, std::uint32_t flags) {
    Bytes other(16, 0xEE);
    PutLe(other, 40, 8);
    other.resize(40, 0);
    Bytes properties = kFilePropertiesGuid;
    PutLe(properties, 104, 8);
    properties.resize(64, 0);
    PutLe(properties, play, 8);
    PutLe(properties, send, 8);
    PutLe(properties, preroll, 8);
    PutLe(properties, flags, 4);
    properties.resize(104, 0);
    Bytes b = kHeaderGuid;
    PutLe(b, 30 + other.size() + properties.size(), 8);
    PutLe(b, 2, 4);
    b.push_back(1);
    b.push_back(2);
    b.insert(b.end(), other.begin(), other.end());
    b.insert(b.end(), properties.begin(), properties.end());
    return b;
}

constexpr std::size_t kPlayAt = 30 + 40 + 64;

TEST(AsfMend, ThePlayDurationGetsThePrerollOnce) {
    Bytes b = Header(119893330, 119893330, 2000, 2);
    ASSERT_TRUE(MendAsfPlayDuration(b));
    EXPECT_EQ(LeAt(b, kPlayAt), 139893330u);
    // Mended already: the play duration is longer than the send duration.
    EXPECT_FALSE(MendAsfPlayDuration(b));
    EXPECT_EQ(LeAt(b, kPlayAt), 139893330u);
}

TEST(AsfMend, OtherHeadersAreLeftAsTheyAre) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes cut = Header(10, 10, 2000, 2);
    cut.resize(cut.size() - 20);
    Bytes lying = Header(10, 10, 2000, 2);
    lying[30 + 16] = 0xFF;  // the first child claims more than the header holds
    const Case cases[] = {
        {"broadcast", Header(10, 10, 2000, 1)},
        {"no preroll", Header(10, 10, 0, 2)},
        {"cut off", cut},
        {"a child larger than its header", lying},
        {"not ASF", Bytes(200, 0x47)},
        {"nothing", Bytes{}},
    };
    for (const Case& c : cases) {
        Bytes b = c.bytes;
        EXPECT_FALSE(MendAsfPlayDuration(b)) << c.what;
        EXPECT_EQ(b, c.bytes) << c.what;
    }
}

TEST(AsfMend, TheChainNamesTheAsfFileAtItsNativePath) {
    const DriveNamespace drives("/home/u", {}, {});
    const std::string transcode = ":sout=#transcode{vcodec=wmv2,acodec=wma2}";
    EXPECT_EQ(AsfOutputOf(drives, transcode + ":standard{access=file,mux=asf,url=\"C:\\Converted "
                                              "Videos\\MOVIE.asf.part\"}"),
              std::optional<std::string>("/home/u/Converted Videos/MOVIE.asf.part"));
    EXPECT_EQ(
        AsfOutputOf(drives, transcode + ":duplicate{dst=display,dst=std{access=file,mux=asf,url="
                                        "\"C:\\a.asf\"}}"),
        std::optional<std::string>("/home/u/a.asf"));
    EXPECT_EQ(AsfOutputOf(drives, transcode + ":standard{access=file,mux=asfx,url=\"C:\\a\"}"),
              std::nullopt);
    EXPECT_EQ(AsfOutputOf(drives, transcode + ":standard{access=file,mux=ts,url=\"C:\\a.asf\"}"),
              std::nullopt);
    EXPECT_EQ(AsfOutputOf(drives, ":demux=ps"), std::nullopt);
}

}  // namespace
}  // namespace zentavo
