// The elementary streams of a run of DVD packs in the order the engine's program stream demuxer
// meets them: it numbers the streams it makes in that order, and a later stage of the engine
// can name a stream only by that number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentavo {

// A stream as the demuxer keys it: the PES stream id (0xC0-0xDF MPEG audio, 0xE0-0xEF video),
// or 0xBD00 | sub-stream id for private stream 1 (0x80-0x87 AC-3, 0x88-0x8F DTS, 0xA0-0xA7
// LPCM, 0x20-0x3F subpictures).
using StreamKey = std::uint32_t;

constexpr StreamKey kPrivateStream1 = 0xBD00;

// The streams the demuxer makes a track of, in the order it makes them, from whole 2048-byte
// packs: a stream listed in a system header (ids from 0xC0 on, in the order of their ids) when
// the header comes, any other at its first packet. Navigation, padding and streams it has no
// decoder type for make none. Nothing is read outside the bytes given; a pack that is not an
// MPEG-2 pack and a packet that does not fit in its pack end the pack's walk.
std::vector<StreamKey> StreamsInDemuxOrder(const std::uint8_t* bytes, std::size_t size);

// The private stream 1 key of DVD audio stream number (0-7) in an IFO audio format code (0
// AC-3, 2 and 3 MPEG audio, 4 LPCM, 6 DTS); 0 for a number or format no stream carries.
StreamKey DvdAudioStreamKey(unsigned format, unsigned number);

}  // namespace zentavo
