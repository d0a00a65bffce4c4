// The streams of a run of packs in the order the engine's demuxer numbers them.
#include "vob/StreamOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/VobBuilder.h"

namespace zentavo {
namespace {

// A packet as the test lays it into a pack: its stream id, a private stream 1 sub-stream id
// (or none) and its whole length, header included.
struct Packet {
    unsigned id;
    int sub = -1;
    std::size_t length = 64;
};

// One pack holding the packets in order, the rest of it left zero.
test::VobBlock Pack(const std::vector<Packet>& packets) {
    test::VobBlock b = test::PackHeader(0, 0);
    std::size_t at = 14;
    for (const Packet& packet : packets) {
        if (at + 10 > b.size()) break;  // past a packet that claims more than the pack
        b[at + 2] = 0x01;
        b[at + 3] = std::uint8_t(packet.id);
        const std::size_t body = packet.length - 6;
        b[at + 4] = std::uint8_t(body >> 8);
        b[at + 5] = std::uint8_t(body);
        b[at + 6] = 0x81;
        b[at + 8] = 0;  // no PES header data: the payload starts at byte 9
        if (packet.sub >= 0) b[at + 9] = std::uint8_t(packet.sub);
        at += packet.length;
    }
    return b;
}

// A pack with a system header listing the stream ids (each with its two bytes of buffer
// bounds), then a pack of the packets after.
void SystemHeader(std::vector<test::VobBlock>& packs, const std::vector<unsigned>& ids,
                  const std::vector<Packet>& after) {
    test::VobBlock b = Pack({});
    std::size_t at = 14;
    const std::size_t length = 12 + 3 * ids.size();
    b[at + 2] = 0x01;
    b[at + 3] = 0xBB;
    b[at + 4] = std::uint8_t((length - 6) >> 8);
    b[at + 5] = std::uint8_t(length - 6);
    for (std::size_t i = 0; i < ids.size(); ++i) b[at + 12 + 3 * i] = std::uint8_t(ids[i]);
    packs.push_back(b);
    packs.push_back(Pack(after));
}

std::vector<StreamKey> Order(const std::vector<test::VobBlock>& packs) {
    std::vector<std::uint8_t> bytes;
    for (const test::VobBlock& b : packs) bytes.insert(bytes.end(), b.begin(), b.end());
    return StreamsInDemuxOrder(bytes.data(), bytes.size());
}

struct Case {
    const char* name;
    std::vector<std::vector<Packet>> packs;
    std::vector<StreamKey> order;
};

class StreamOrder : public ::testing::TestWithParam<Case> {};

TEST_P(StreamOrder, StreamsComeInTheOrderOfTheirFirstPackets) {
    std::vector<test::VobBlock> packs;
    for (const std::vector<Packet>& pack : GetParam().packs) packs.push_back(Pack(pack));
    EXPECT_EQ(Order(packs), GetParam().order);
}

const Case kCases[] = {
    // Navigation (private stream 2) and padding make no track; the video comes first.
    {"NavigationThenVideoAc3AndMpegAudio",
     {{{0xBF}, {0xBF}}, {{0xE0}}, {{0xBD, 0x80}, {0xC1}}, {{0xBE}}},
     {0xE0, 0xBD80, 0xC1}},
    // The French track's packets come before the English one's: the order is the stream's.
    {"SecondAudioStreamMetFirst", {{{0xE0}, {0xBD, 0x81}}, {{0xBD, 0x80}}}, {0xE0, 0xBD81, 0xBD80}},
    {"SubpictureAndLpcmAreTracks", {{{0xBD, 0x20}, {0xBD, 0xA0}, {0xE0}}}, {0xBD20, 0xBDA0, 0xE0}},
    // A private stream 1 sub-stream without a decoder type, and ids above video, make none.
    {"UnknownStreamsMakeNoTrack", {{{0xBD, 0x50}, {0xF0}, {0xE0}}}, {0xE0}},
    // A packet that runs past its pack ends the pack; the next pack is read again.
    {"PacketPastItsPackEndsThePack", {{{0xC0, -1, 4000}, {0xE0}}, {{0xE1}}}, {0xE1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StreamOrder, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StreamOrderSystemHeader, ListedStreamsComeFirstInTheOrderOfTheirIds) {
    std::vector<test::VobBlock> packs;
    SystemHeader(packs, {0xE0, 0xC1, 0xB8, 0xBD}, {{0xBD, 0x80}, {0xE0}});
    EXPECT_EQ(Order(packs), (std::vector<StreamKey>{0xC1, 0xE0, 0xBD80}));
}

TEST(StreamOrderBytes, APackCutShortOrNotAPackGivesNothing) {
    test::VobBlock b = Pack({{0xE0}});
    EXPECT_TRUE(StreamsInDemuxOrder(b.data(), b.size() - 1).empty());
    b[3] = 0xB9;
    EXPECT_TRUE(StreamsInDemuxOrder(b.data(), b.size()).empty());
}

TEST(StreamOrderAudio, IfoAudioNumbersBecomeTheirStreams) {
    EXPECT_EQ(DvdAudioStreamKey(0, 0), 0xBD80u);
    EXPECT_EQ(DvdAudioStreamKey(2, 1), 0xC1u);
    EXPECT_EQ(DvdAudioStreamKey(3, 7), 0xC7u);
    EXPECT_EQ(DvdAudioStreamKey(4, 2), 0xBDA2u);
    EXPECT_EQ(DvdAudioStreamKey(6, 3), 0xBD8Bu);
    EXPECT_EQ(DvdAudioStreamKey(5, 0), 0u);
    EXPECT_EQ(DvdAudioStreamKey(0, 8), 0u);
}

}  // namespace
}  // namespace zentavo
