// The stream walk follows libvlc 3's program stream demuxer (modules/demux/mpeg/ps.h), which
// makes a track of a stream when a system header lists it or its first packet comes.
#include "vob/StreamOrder.h"

#include <algorithm>

namespace zentavo {

namespace {

constexpr std::size_t kPack = 2048;

// Whether the demuxer has a decoder type for the stream, and so makes a track of it.
bool MakesTrack(StreamKey key) {
    if ((key & 0xFF00) == kPrivateStream1) {
        const unsigned sub = key & 0xFF;
        return (sub & 0xF8) == 0x80 || (sub & 0xF8) == 0x88 || (sub & 0xF8) == 0x98 ||
               (sub & 0xF0) == 0xC0 || (sub & 0xFC) == 0x00 || sub == 0x10 ||
               (sub & 0xE0) == 0x20 || sub == 0x70 || (sub & 0xF0) == 0xA0 || (sub & 0xF0) == 0xB0;
    }
    return key >= 0xC0 && key <= 0xEF;
}

void Meet(std::vector<StreamKey>& order, StreamKey key) {
    if (MakesTrack(key) && std::find(order.begin(), order.end(), key) == order.end())
        order.push_back(key);
}

}  // namespace

std::vector<StreamKey> StreamsInDemuxOrder(const std::uint8_t* bytes, std::size_t size) {
    std::vector<StreamKey> order;
    for (std::size_t pack = 0; pack + kPack <= size; pack += kPack) {
        const std::uint8_t* p = bytes + pack;
        if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] != 0xBA || (p[4] >> 6) != 1) continue;
        std::size_t at = 14 + (p[13] & 7u);
        while (at + 6 <= kPack && p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 1) {
            const unsigned id = p[at + 3];
            const std::size_t length = 6 + (std::size_t{p[at + 4]} << 8 | p[at + 5]);
            if (at + length > kPack) break;
            if (id == 0xBB) {
                // Each entry: the stream id, then two bytes of buffer bounds.
                std::vector<StreamKey> listed;
                for (std::size_t e = at + 12; e + 3 <= at + length; e += 3)
                    if (p[e] >= 0xC0) listed.push_back(p[e]);
                std::sort(listed.begin(), listed.end());
                for (StreamKey key : listed) Meet(order, key);
            } else if (id == 0xBD) {
                // The sub-stream id is the first byte after the PES header.
                if (length > 9 && 9 + std::size_t{p[at + 8]} < length)
                    Meet(order, kPrivateStream1 | p[at + 9 + p[at + 8]]);
            } else {
                Meet(order, id);
            }
            at += length;
        }
    }
    return order;
}

StreamKey DvdAudioStreamKey(unsigned format, unsigned number) {
    if (number > 7) return 0;
    switch (format) {
        case 0:
            return kPrivateStream1 | (0x80 + number);
        case 2:
        case 3:
            return 0xC0 + number;
        case 4:
            return kPrivateStream1 | (0xA0 + number);
        case 6:
            return kPrivateStream1 | (0x88 + number);
        default:
            return 0;
    }
}

}  // namespace zentavo
