// The video of a run of DVD packs: the MPEG video elementary stream their PES packets carry,
// for the preview, which decodes a picture from it. Nothing is read outside the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentavo {

// The payloads of the MPEG video PES packets (stream 0xE0) of whole 2048-byte packs, in order:
// a VOBU's video from its sequence header on. A pack that is not an MPEG-2 pack, a packet of
// another stream and a packet that does not fit in its pack add nothing; a trailing part of a
// pack is ignored.
std::vector<std::uint8_t> VideoElementaryStream(const std::uint8_t* bytes, std::size_t size);

}  // namespace zentavo
