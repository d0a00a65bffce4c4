// Builds the bytes of IFO files for tests, so that each test shows the bytes that matter.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zentavo::test {

using Bytes = std::vector<std::uint8_t>;

void PutBE16(Bytes& b, std::size_t at, std::uint16_t v);
void PutBE32(Bytes& b, std::size_t at, std::uint32_t v);
std::uint32_t ReadBE32For(const Bytes& b, std::size_t at);

struct CellSpec {
    std::uint8_t category = 0;                        // bits 7-6: cell block mode
    std::array<std::uint8_t, 4> time{0, 0, 1, 0xC0};  // one second at 30 fps
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint16_t vobId = 1;
    std::uint8_t cellId = 1;
};

struct PgcSpec {
    std::vector<std::uint8_t> programMap;
    std::vector<CellSpec> cells;
};

struct AddressSpec {
    std::uint16_t vobId;
    std::uint8_t cellId;
    std::uint32_t first;
    std::uint32_t last;
};

// A title-set IFO file: MAT in sector 0, then PGCI, TMAPTI, cell address table and VOBU map,
// each starting on a sector of its own.
struct VtsIfo {
    std::array<std::uint8_t, 2> menuVideo{0x00, 0x00};
    std::array<std::uint8_t, 2> titleVideo{0x4C, 0x00};
    std::vector<PgcSpec> pgcs;
    // The chain each PGCI search pointer points at, by index into pgcs; empty: one pointer per
    // chain, in order. Pointers may repeat a chain.
    std::vector<std::size_t> pointers;
    std::vector<AddressSpec> addresses;

    // Filled by Build: the sector of each table.
    std::uint32_t pgciSector = 0, tmaptiSector = 0, cellAddrSector = 0, vobuSector = 0;

    Bytes Build();
};

Bytes VmgIfo(std::uint8_t regionMask, std::uint16_t volumes, std::uint16_t volumeNumber);

// A chain of n plain cells in VOB 1, cell ids 1..n, each `sectors` long, and the matching
// cell address entries.
void AddPlainChain(VtsIfo& ifo, std::vector<std::uint8_t> programMap, int cells,
                   std::uint32_t sectors = 10);

}  // namespace zentavo::test
