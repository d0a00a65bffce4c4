// VOB blocks for the disc stream's tests, built field by field: navigation packs with their
// pictures' times and VOBU links, and packs of one video packet with its time stamps. Each block
// carries its own sector number in its last four bytes, where no clock field lies, so that a
// test can tell which blocks a stream handed over.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vob/BlockSource.h"

namespace zentavo::test {

using VobBlock = std::array<std::uint8_t, kBlockSize>;

inline void PutBE32(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// A 33-bit time stamp of a PES header, behind the 4-bit prefix that names it.
inline void PutStamp(std::uint8_t* at, unsigned prefix, std::uint64_t t) {
    at[0] = std::uint8_t((prefix << 4) | ((t >> 29) & 0x0e) | 1);
    at[1] = std::uint8_t(t >> 22);
    at[2] = std::uint8_t(((t >> 14) & 0xfe) | 1);
    at[3] = std::uint8_t(t >> 7);
    at[4] = std::uint8_t(((t << 1) & 0xfe) | 1);
}

inline std::uint64_t StampOf(const std::uint8_t* b) {
    return (std::uint64_t(b[0] >> 1 & 7) << 30) | (std::uint64_t(b[1]) << 22) |
           (std::uint64_t(b[2] >> 1) << 15) | (std::uint64_t(b[3]) << 7) | (b[4] >> 1);
}

// An MPEG-2 pack header with its SCR (extension 0), mux rate and no stuffing.
inline VobBlock PackHeader(std::uint64_t scr, std::uint32_t sector) {
    VobBlock b{};
    b[2] = 0x01;
    b[3] = 0xba;
    b[4] = std::uint8_t(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03));
    b[5] = std::uint8_t(scr >> 20);
    b[6] = std::uint8_t(((scr >> 12) & 0xf8) | 0x04 | ((scr >> 13) & 0x03));
    b[7] = std::uint8_t(scr >> 5);
    b[8] = std::uint8_t(((scr << 3) & 0xf8) | 0x04);
    b[9] = 0x01;
    b[10] = 0x01;
    b[11] = 0x89;
    b[12] = 0xc3;
    b[13] = 0xf8;
    PutBE32(b.data() + kBlockSize - 4, sector);
    return b;
}

inline std::uint64_t ScrOf(const VobBlock& b) {
    return (std::uint64_t(b[4] >> 3 & 7) << 30) | (std::uint64_t(b[4] & 3) << 28) |
           (std::uint64_t(b[5]) << 20) | (std::uint64_t(b[6] >> 3) << 15) |
           (std::uint64_t(b[6] & 3) << 13) | (std::uint64_t(b[7]) << 5) | (b[8] >> 3);
}

// A navigation pack: system header, PCI with the VOBU's first and last pictures' times, DSI with
// the VOBU's end and the next VOBU, both counted from this pack.
struct Nav {
    std::uint64_t scr = 0;
    std::uint32_t start = 0;  // vobu_s_ptm
    std::uint32_t end = 0;    // vobu_e_ptm
    std::uint32_t vobuEnd = 0;
    std::uint32_t nextVobu = 0x3fffffff;  // the end of the cell
};
inline VobBlock NavPack(const Nav& nav, std::uint32_t sector) {
    VobBlock b = PackHeader(nav.scr, sector);
    const std::uint8_t system[] = {0x00, 0x00, 0x01, 0xbb, 0x00, 0x12};
    std::copy(std::begin(system), std::end(system), b.begin() + 14);
    const std::uint8_t pci[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xd4, 0x00};
    std::copy(std::begin(pci), std::end(pci), b.begin() + 38);
    PutBE32(b.data() + 45 + 12, nav.start);
    PutBE32(b.data() + 45 + 16, nav.end);
    const std::uint8_t dsi[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xfa, 0x01};
    std::copy(std::begin(dsi), std::end(dsi), b.begin() + 1024);
    PutBE32(b.data() + 1031 + 8, nav.vobuEnd);
    PutBE32(b.data() + 1031 + 314, nav.nextVobu);
    return b;
}

// A pack of one MPEG video packet with a PTS and a DTS, filling the block.
inline VobBlock VideoPack(std::uint64_t scr, std::uint64_t pts, std::uint64_t dts,
                          std::uint32_t sector) {
    VobBlock b = PackHeader(scr, sector);
    const std::size_t length = kBlockSize - 14 - 6;
    const std::uint8_t header[] = {
        0x00, 0x00, 0x01, 0xe0, std::uint8_t(length >> 8), std::uint8_t(length & 0xff),
        0x81, 0xc0, 10};
    std::copy(std::begin(header), std::end(header), b.begin() + 14);
    PutStamp(b.data() + 23, 3, pts);
    PutStamp(b.data() + 28, 1, dts);
    return b;
}

// A clip of PAL VOBUs whose packets fill their time: a navigation pack, then 12 video packs a
// picture apart, from clock on, the last VOBU ending its cell. The clocks wrap at 33 bits, and
// the PCI times are the low 32 bits of the packets' clock, as dvdauthor writes them.
inline constexpr std::uint64_t kPicture = 3600;
inline constexpr std::uint32_t kClipBlocks = 13;
inline std::vector<VobBlock> Clip(std::uint32_t first, int count, std::uint64_t clock) {
    constexpr std::uint64_t mask = (std::uint64_t(1) << 33) - 1;
    std::vector<VobBlock> out;
    for (int v = 0; v < count; ++v) {
        const std::uint64_t start = clock + std::uint64_t(v) * 12 * kPicture;
        const std::uint32_t sector = first + std::uint32_t(v) * kClipBlocks;
        const bool last = v + 1 == count;
        out.push_back(NavPack(
            {(start - 20000) & mask, std::uint32_t(start), std::uint32_t(start + 12 * kPicture),
             kClipBlocks - 1, last ? 0x3fffffffu : kClipBlocks},
            sector));
        for (std::uint32_t j = 1; j < kClipBlocks; ++j)
            out.push_back(VideoPack((start - 20000 + j * 100) & mask, (start + kPicture * j) & mask,
                                    (start + kPicture * (j - 1)) & mask, sector + j));
    }
    return out;
}

// The sector a block was built for.
inline std::uint32_t SectorOf(const std::uint8_t* block) {
    const std::uint8_t* at = block + kBlockSize - 4;
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) |
           (std::uint32_t(at[2]) << 8) | at[3];
}

// Blocks one after the other, as a title set's VOBs hold them.
inline std::vector<std::uint8_t> Join(const std::vector<VobBlock>& blocks) {
    std::vector<std::uint8_t> bytes;
    for (const VobBlock& b : blocks) bytes.insert(bytes.end(), b.begin(), b.end());
    return bytes;
}

}  // namespace zentavo::test
