// The preview's video bytes out of a VOBU's packs: only MPEG video payloads, in order, and
// nothing from a packet or pack that does not hold together.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/VobBuilder.h"
#include "vob/VobuVideo.h"

namespace zentavo {
namespace {

using test::VobBlock;

// A packet of stream id with an MPEG-2 header of no time stamps and payload, at at; returns
// where the next packet starts. length overrides the packet's own length field.
std::size_t PutPacket(VobBlock& b, std::size_t at, std::uint8_t id, const std::string& payload,
                      int length = -1) {
    const std::size_t own = 3 + payload.size();
    const std::size_t field = length < 0 ? own : std::size_t(length);
    const std::uint8_t header[] = {
        0x00, 0x00, 0x01, id, std::uint8_t(field >> 8), std::uint8_t(field & 0xff),
        0x80, 0x00, 0x00};
    std::copy(std::begin(header), std::end(header), b.begin() + std::ptrdiff_t(at));
    std::copy(payload.begin(), payload.end(), b.begin() + std::ptrdiff_t(at + 9));
    return at + 6 + own;
}

// Padding to the end of the block, as an authoring tool fills a pack.
void Pad(VobBlock& b, std::size_t at) {
    const std::size_t length = kBlockSize - at - 6;
    const std::uint8_t header[] = {
        0x00, 0x00, 0x01, 0xbe, std::uint8_t(length >> 8), std::uint8_t(length & 0xff)};
    std::copy(std::begin(header), std::end(header), b.begin() + std::ptrdiff_t(at));
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(VobuVideo, TakesTheVideoPayloadsOfWholePacksInOrder) {
    VobBlock first = test::PackHeader(1000, 0);
    std::size_t at = PutPacket(first, 14, 0xe0, "seq");
    at = PutPacket(first, at, 0xc0, "sound");  // MPEG audio: not the picture
    at = PutPacket(first, at, 0xe0, "-gop");
    Pad(first, at);
    VobBlock second = test::PackHeader(2000, 1);
    Pad(second, PutPacket(second, 14, 0xe0, "-pic"));
    VobBlock notAPack{};  // zeros: no pack start code
    VobBlock overrun = test::PackHeader(3000, 2);
    PutPacket(overrun, 14, 0xe0, "lost", int(kBlockSize));  // longer than its pack
    VobBlock last = test::PackHeader(4000, 3);
    Pad(last, PutPacket(last, 14, 0xe0, "-end"));

    std::vector<std::uint8_t> bytes = test::Join({first, notAPack, second, overrun, last});
    bytes.resize(bytes.size() + 100);  // part of a pack: not read
    EXPECT_EQ(Text(VideoElementaryStream(bytes.data(), bytes.size())), "seq-gop-pic-end");
    EXPECT_TRUE(VideoElementaryStream(bytes.data(), kBlockSize - 1).empty());
}

TEST(VobuVideo, AHeaderLongerThanItsPacketAddsNothing) {
    VobBlock b = test::PackHeader(1000, 0);
    // The header claims 200 bytes of header data in a packet of 8 bytes after its length.
    const std::size_t next = PutPacket(b, 14, 0xe0, "xxxxx");
    b[14 + 8] = 200;
    Pad(b, PutPacket(b, next, 0xe0, "ok"));
    EXPECT_EQ(Text(VideoElementaryStream(b.data(), b.size())), "ok");
}

}  // namespace
}  // namespace zentavo
