// The clock fields of a DVD's 2048-byte packs, read and moved in place, and what a VOBU's
// navigation pack says of its pictures' times and of where the VOBU and the next one lie.
// Nothing is read or written outside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vob/BlockSource.h"

namespace zentavo {

using Block = std::span<std::uint8_t, kBlockSize>;
using ConstBlock = std::span<const std::uint8_t, kBlockSize>;

// MPEG clocks count 90 kHz ticks in 33 bits.
inline constexpr std::uint64_t kClockTicks = 90000;
inline constexpr std::uint64_t kClockMask = (std::uint64_t(1) << 33) - 1;

// The system clock reference of a pack header (MPEG-2: 00 00 01 BA, then '01' and the 33-bit
// base in 90 kHz ticks with marker bits between), or nothing for another block.
std::optional<std::uint64_t> PackClock(ConstBlock block);
// Only the base's bits change: the marker bits and the 27 MHz extension stay as they are.
void WritePackClock(Block block, std::uint64_t clock);

// Where a block's PES packets hold a time stamp: the offset of each 5-byte PTS or DTS field of
// every packet that carries an MPEG-2 header and lies within the block, in the block's order.
// None for a block that is not a pack.
struct StampField {
    std::size_t at = 0;
    bool presentation = true;  // a PTS; false for a DTS
};
void StampFields(ConstBlock block, std::vector<StampField>& out);
std::uint64_t StampAt(ConstBlock block, std::size_t at);
// Only the 33 bits change: the prefix and marker bits stay as they are.
void WriteStampAt(Block block, std::size_t at, std::uint64_t stamp);

// Moves the clock of one block by shift ticks: the pack's SCR, kept past scrBefore, and the PTS
// and DTS of each PES packet in it that carries an MPEG-2 header. A block that is not a pack, or
// a packet that does not fit in the block, is left as it stands.
void ShiftBlock(Block block, std::int64_t shift, std::int64_t scrBefore);

// The presentation times of a VOBU's pictures from its navigation pack's PCI packet: the start
// of the first and the end of the last. Nothing when the pack holds no PCI there.
struct VobuTimes {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};
std::optional<VobuTimes> PciTimes(ConstBlock nav);

// From the navigation pack's DSI packet: the VOBU's last block and the next VOBU, both counted
// from the pack. Nothing when the pack holds no DSI there, as in a decoy or damaged VOBU.
struct VobuLinks {
    std::uint32_t end = 0;       // vobu_ea
    std::uint32_t nextVobu = 0;  // its top bit says whether the next VOBU holds video
};
std::optional<VobuLinks> DsiLinks(ConstBlock nav);

// The next VOBU an authoring tool gives the last VOBU of a cell.
inline constexpr std::uint32_t kEndOfCell = 0x3fffffff;

}  // namespace zentavo
