// Clock fields of program stream packs and the navigation pack's PCI and DSI fields.
#include "vob/PackClock.h"

#include <algorithm>
#include <cstddef>

#include "ifo/Bytes.h"

namespace zentavo {

namespace {

std::uint8_t Byte(std::uint64_t value) {
    return static_cast<std::uint8_t>(value & 0xff);
}

// A PES header's time stamp: 5 bytes, the 33 bits in three runs, each closed by a marker bit.
std::uint64_t ReadStamp(const std::uint8_t* b) {
    return (std::uint64_t(b[0] & 0x0e) << 29) | (std::uint64_t(b[1]) << 22) |
           (std::uint64_t(b[2] & 0xfe) << 14) | (std::uint64_t(b[3]) << 7) | (b[4] >> 1);
}

void WriteStamp(std::uint8_t* b, std::uint64_t stamp) {
    b[0] = Byte((b[0] & 0xf1u) | ((stamp >> 29) & 0x0e));
    b[1] = Byte(stamp >> 22);
    b[2] = Byte((b[2] & 0x01u) | ((stamp >> 14) & 0xfe));
    b[3] = Byte(stamp >> 7);
    b[4] = Byte((b[4] & 0x01u) | ((stamp << 1) & 0xfe));
}

// The private stream 2 header that opens a navigation pack's PCI and DSI packets, ending just
// before the packet's data.
constexpr std::size_t kPci = 45;
constexpr std::size_t kDsi = 1031;
constexpr std::uint8_t kPciHeader[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xd4, 0x00};
constexpr std::uint8_t kDsiHeader[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xfa, 0x01};

bool HeaderBefore(ConstBlock nav, std::size_t data, std::span<const std::uint8_t> header) {
    const ConstBlock::iterator from = nav.begin() + std::ptrdiff_t(data - header.size());
    return std::equal(header.begin(), header.end(), from);
}

}  // namespace

std::optional<std::uint64_t> PackClock(ConstBlock b) {
    if (b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0xba || (b[4] & 0xc0) != 0x40)
        return std::nullopt;
    return (std::uint64_t(b[4] & 0x38) << 27) | (std::uint64_t(b[4] & 0x03) << 28) |
           (std::uint64_t(b[5]) << 20) | (std::uint64_t(b[6] & 0xf8) << 12) |
           (std::uint64_t(b[6] & 0x03) << 13) | (std::uint64_t(b[7]) << 5) | (b[8] >> 3);
}

void WritePackClock(Block b, std::uint64_t clock) {
    b[4] = Byte((b[4] & 0xc4u) | ((clock >> 27) & 0x38) | ((clock >> 28) & 0x03));
    b[5] = Byte(clock >> 20);
    b[6] = Byte((b[6] & 0x04u) | ((clock >> 12) & 0xf8) | ((clock >> 13) & 0x03));
    b[7] = Byte(clock >> 5);
    b[8] = Byte((b[8] & 0x07u) | ((clock << 3) & 0xf8));
}

void StampFields(ConstBlock b, std::vector<StampField>& out) {
    out.clear();
    if (!PackClock(b)) return;
    const ByteView view(b.data(), b.size());
    std::size_t at = 14 + (b[13] & 0x07u);
    for (;;) {
        // A packet is looked at only when its start code, stream and length lie in the block.
        std::uint8_t code[3] = {};
        std::uint8_t id = 0;
        std::uint16_t length = 0;
        if (!view.Has(at, 6) || !view.U8(at, code[0]) || !view.U8(at + 1, code[1]) ||
            !view.U8(at + 2, code[2]) || !view.U8(at + 3, id) || !view.BE16(at + 4, length))
            return;
        if (code[0] != 0 || code[1] != 0 || code[2] != 1) return;
        const std::size_t size = 6 + std::size_t(length);
        const ByteView packet = view.Sub(at, size);
        if (packet.size() != size) return;
        // Private stream 1 (the DVD's audio and subpictures), MPEG audio and video; the system
        // header, padding and private stream 2 (the navigation packets) carry no time stamp.
        const bool stamped = id == 0xbd || (id >= 0xc0 && id <= 0xef);
        std::uint8_t marker = 0, flags = 0, headerLength = 0;
        if (stamped && packet.U8(6, marker) && packet.U8(7, flags) && packet.U8(8, headerLength) &&
            (marker & 0xc0) == 0x80) {
            const unsigned present = flags >> 6;
            const std::size_t headerEnd = 9 + std::size_t(headerLength);
            const std::size_t stamps = present == 3 ? 2 : present == 2 ? 1 : 0;
            if (headerEnd <= size && 9 + 5 * stamps <= headerEnd)
                for (std::size_t i = 0; i < stamps; ++i) out.push_back({at + 9 + 5 * i, i == 0});
        }
        at += size;
    }
}

std::uint64_t StampAt(ConstBlock b, std::size_t at) {
    return ReadStamp(b.data() + at);
}

void WriteStampAt(Block b, std::size_t at, std::uint64_t stamp) {
    WriteStamp(b.data() + at, stamp & kClockMask);
}

void ShiftBlock(Block b, std::int64_t shift, std::int64_t scrBefore) {
    const std::optional<std::uint64_t> scr = PackClock(b);
    if (!scr) return;
    const std::int64_t moved = std::max(std::int64_t(*scr) + shift, scrBefore + 1);
    WritePackClock(b, std::uint64_t(moved) & kClockMask);
    std::vector<StampField> fields;
    StampFields(b, fields);
    for (const StampField& field : fields)
        WriteStampAt(b, field.at, StampAt(b, field.at) + std::uint64_t(shift));
}

std::optional<VobuTimes> PciTimes(ConstBlock nav) {
    if (!HeaderBefore(nav, kPci, kPciHeader)) return std::nullopt;
    const ByteView view(nav.data(), nav.size());
    std::uint32_t start = 0, end = 0;
    if (!view.BE32(kPci + 12, start) || !view.BE32(kPci + 16, end)) return std::nullopt;
    return VobuTimes{start, end};
}

std::optional<VobuLinks> DsiLinks(ConstBlock nav) {
    if (!HeaderBefore(nav, kDsi, kDsiHeader)) return std::nullopt;
    // dsi_gi: the pack's SCR and block, then vobu_ea; vobu_sri, after dsi_gi (32 bytes),
    // sml_pbi (148) and sml_agli (54), starts with next_video and 19 forward links.
    constexpr std::size_t kVobuEnd = kDsi + 8;
    constexpr std::size_t kNextVobu = kDsi + 32 + 148 + 54 + 4 + std::size_t{19} * 4;
    const ByteView view(nav.data(), nav.size());
    VobuLinks links;
    if (!view.BE32(kVobuEnd, links.end) || !view.BE32(kNextVobu, links.nextVobu))
        return std::nullopt;
    return links;
}

}  // namespace zentavo
