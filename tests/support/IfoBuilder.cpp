// IFO bytes for tests.
#include "tests/support/IfoBuilder.h"

#include <algorithm>
#include <cstring>

namespace zentavo::test {

namespace {
// Lays out DVD information tables as big-endian bytes from the specs a test fills in.
// VtsIfo::Build starts with a header sector, appends the tables at sector boundaries and then
// writes their sector numbers into the header. Pgci and CellAddresses use offsets from the start
// of their own table, so they need not know where it will land. AddPlainChain prepares a VtsIfo
// before Build, with cells and address entries that agree.
constexpr std::size_t kSector = 2048;

// Rounds up to whole sectors: 2049 bytes become 4096, while 2048 stay as they are.
void PadToSector(Bytes& b) {
    b.resize((b.size() + kSector - 1) / kSector * kSector, 0);
}

// Without pointers, each chain gets one. Several pointers may name the same chain, which is stored
// once: pointers {0, 0} to a single chain both hold offset 24, just past the 8-byte header and two
// 8-byte entries. A pointer to an index with no chain keeps offset 0.
Bytes Pgci(const std::vector<PgcSpec>& pgcs, std::vector<std::size_t> pointers) {
    if (pointers.empty())
        for (std::size_t i = 0; i < pgcs.size(); ++i) pointers.push_back(i);
    Bytes t(8 + 8 * pointers.size(), 0);
    PutBE16(t, 0, static_cast<std::uint16_t>(pointers.size()));
    for (std::size_t i = 0; i < pgcs.size(); ++i) {
        const PgcSpec& chain = pgcs[i];
        const std::size_t start = t.size();
        for (std::size_t p = 0; p < pointers.size(); ++p)
            if (pointers[p] == i) PutBE32(t, 8 + 8 * p + 4, static_cast<std::uint32_t>(start));
        // Offsets within the chain: a fixed part of 0xEC bytes, the program map, 24 bytes per
        // cell, then 4 bytes per cell. With 2 programs and 3 cells, playback is 238, position is
        // 310 and the chain takes 322 bytes.
        const std::size_t map = 0xEC;
        const std::size_t playback = map + chain.programMap.size();
        const std::size_t position = playback + 24 * chain.cells.size();
        t.resize(start + position + 4 * chain.cells.size(), 0);
        // Taken after the resize, which may move the buffer.
        std::uint8_t* pgc = t.data() + start;
        // Both counts are single bytes, so a chain can state at most 255 programs and 255 cells.
        pgc[2] = static_cast<std::uint8_t>(chain.programMap.size());
        pgc[3] = static_cast<std::uint8_t>(chain.cells.size());
        PutBE16(t, start + 0xE6, static_cast<std::uint16_t>(map));
        PutBE16(t, start + 0xE8, static_cast<std::uint16_t>(playback));
        PutBE16(t, start + 0xEA, static_cast<std::uint16_t>(position));
        std::copy(chain.programMap.begin(), chain.programMap.end(),
                  t.begin() + static_cast<long>(start + map));
        for (std::size_t k = 0; k < chain.cells.size(); ++k) {
            const CellSpec& c = chain.cells[k];
            const std::size_t e = start + playback + 24 * k;
            t[e] = c.category;
            std::memcpy(t.data() + e + 4, c.time.data(), 4);
            PutBE32(t, e + 8, c.first);
            PutBE32(t, e + 20, c.last);
            const std::size_t p = start + position + 4 * k;
            PutBE16(t, p, c.vobId);
            t[p + 3] = c.cellId;
        }
    }
    // The end is the offset of the last byte, not the size, and is known only after the last chain
    // is in.
    PutBE32(t, 4, static_cast<std::uint32_t>(t.size() - 1));
    return t;
}

Bytes CellAddresses(const std::vector<AddressSpec>& entries) {
    Bytes t(8 + 12 * entries.size(), 0);
    PutBE16(t, 0, 1);
    // Two entries make 32 bytes and an end of 31. The number of entries shows only here, as the
    // field at 0 is fixed at 1.
    PutBE32(t, 4, static_cast<std::uint32_t>(t.size() - 1));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t e = 8 + 12 * k;
        PutBE16(t, e, entries[k].vobId);
        t[e + 2] = entries[k].cellId;
        PutBE32(t, e + 4, entries[k].first);
        PutBE32(t, e + 8, entries[k].last);
    }
    return t;
}

}  // namespace

// Overwrites bytes in place, so b must already reach past at + 1.
void PutBE16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void PutBE32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (unsigned i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::uint32_t ReadBE32For(const Bytes& b, std::size_t at) {
    // Widened before shifting, as a byte promoted to int could be shifted into the sign bit.
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

Bytes VtsIfo::Build() {
    Bytes out(kSector, 0);
    std::memcpy(out.data(), "DVDVIDEO-VTS", 12);
    out[0x100] = menuVideo[0];
    out[0x101] = menuVideo[1];
    out[0x200] = titleVideo[0];
    out[0x201] = titleVideo[1];

    auto append = [&out](const Bytes& table) {
        // The division is exact because out starts as one sector and is padded after every table,
        // so the first table lands at sector 1.
        const auto sector = static_cast<std::uint32_t>(out.size() / kSector);
        out.insert(out.end(), table.begin(), table.end());
        PadToSector(out);
        return sector;
    };
    pgciSector = append(Pgci(pgcs, pointers));
    // A table with no entries: 12 bytes whose end offset is 11. The 8-byte one below ends at 7 in
    // the same way.
    Bytes tmapti(12, 0);
    PutBE32(tmapti, 4, 11);
    tmaptiSector = append(tmapti);
    cellAddrSector = append(CellAddresses(addresses));
    Bytes vobu(8, 0);
    PutBE32(vobu, 0, 7);
    vobuSector = append(vobu);

    PutBE32(out, 0x0CC, pgciSector);
    PutBE32(out, 0x0D4, tmaptiSector);
    PutBE32(out, 0x0E0, cellAddrSector);
    PutBE32(out, 0x0E4, vobuSector);
    return out;
}

Bytes VmgIfo(std::uint8_t regionMask, std::uint16_t volumes, std::uint16_t volumeNumber) {
    Bytes out(kSector, 0);
    std::memcpy(out.data(), "DVDVIDEO-VMG", 12);
    out[0x023] = regionMask;
    PutBE16(out, 0x026, volumes);
    PutBE16(out, 0x028, volumeNumber);
    out[0x100] = 0x4C;
    return out;
}

void AddPlainChain(VtsIfo& ifo, std::vector<std::uint8_t> programMap, int cells,
                   std::uint32_t sectors) {
    PgcSpec pgc;
    pgc.programMap = std::move(programMap);
    std::uint32_t start = 0;
    // Starts past the highest sector in use, so the new extents overlap none of the existing ones.
    for (const auto& a : ifo.addresses) start = std::max(start, a.last + 1);
    const std::size_t base = ifo.addresses.size();
    for (int k = 0; k < cells; ++k) {
        CellSpec c;
        c.vobId = 1;
        // Ids continue from the number of address entries. After two cells covering sectors 0 to
        // 19, the next has id 3 and, with 10 sectors, covers 20 to 29. Ids stay distinct up to 255
        // entries.
        c.cellId = static_cast<std::uint8_t>(base + static_cast<std::size_t>(k) + 1);
        c.first = start;
        c.last = start + sectors - 1;
        pgc.cells.push_back(c);
        ifo.addresses.push_back({c.vobId, c.cellId, c.first, c.last});
        start += sectors;
    }
    ifo.pgcs.push_back(pgc);
}

}  // namespace zentavo::test
