// The MPEG video elementary stream out of DVD packs.
#include "vob/VobuVideo.h"

#include "vob/BlockSource.h"

namespace zentavo {

namespace {

constexpr std::uint8_t kVideoStream = 0xE0;
constexpr std::size_t kPackHeader = 14;  // MPEG-2, before its stuffing bytes

bool StartCode(const std::uint8_t* at, std::uint8_t code) {
    return at[0] == 0 && at[1] == 0 && at[2] == 1 && at[3] == code;
}

// The video payloads of one pack, appended to out.
void PackVideo(const std::uint8_t* pack, std::vector<std::uint8_t>& out) {
    if (!StartCode(pack, 0xBA) || (pack[4] & 0xC0) != 0x40) return;  // not an MPEG-2 pack
    std::size_t at = kPackHeader + std::size_t(pack[13] & 0x07);
    while (at + 9 <= kBlockSize) {
        const std::uint8_t* packet = pack + at;
        if (packet[0] != 0 || packet[1] != 0 || packet[2] != 1) return;
        const std::size_t length = (std::size_t(packet[4]) << 8) | std::size_t(packet[5]);
        const std::size_t end = at + 6 + length;
        if (end > kBlockSize) return;
        if (packet[3] == kVideoStream && (packet[6] & 0xC0) == 0x80) {
            const std::size_t payload = 9 + std::size_t(packet[8]);
            if (6 + length >= payload) out.insert(out.end(), packet + payload, pack + end);
        }
        at = end;
    }
}

}  // namespace

std::vector<std::uint8_t> VideoElementaryStream(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint8_t> out;
    for (std::size_t at = 0; at + kBlockSize <= size; at += kBlockSize) PackVideo(bytes + at, out);
    return out;
}

}  // namespace zentavo
