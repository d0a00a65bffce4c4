// The cell record shared by program chain playback entries, cell address entries and the
// chapters' cell pieces.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace zentavo {

// Diagnostic lines of one load: the reader appends, the title model inserts at the front.
using MessageList = std::deque<std::string>;

class CCell {
  public:
    explicit CCell(std::int32_t position) : position(position) {}
    virtual ~CCell() = default;

    // Sets the extent and recomputes the sector count from it.
    void SetExtent(std::uint32_t first, std::uint32_t last) {
        firstSector = first;
        lastSector = last;
        sectorCount = last >= first ? last - first + 1 : 0;
    }

    bool selected = true;
    std::int32_t position;
    std::uint16_t vobId = 0;
    std::uint16_t cellId = 0;
    std::uint8_t category = 0;
    std::uint8_t angleTag = 0;
    std::uint32_t firstSector = 0xFFFFFFFFu;
    std::uint32_t lastSector = 0;
    double duration = 0.0;
    std::uint32_t sectorCount = 0;
};

}  // namespace zentavo
