// What the reader delivers from one IFO file: plain records, one per navigation table, that
// know nothing of the title model built from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentavo {

enum class IfoKind : std::uint8_t { None = 0, Vmg = 1, Vts = 2 };

// Sectors of an extent from its first to its last sector; an extent that ends before it
// starts holds none.
constexpr std::uint32_t SectorCount(std::uint32_t first, std::uint32_t last) {
    return last >= first ? last - first + 1 : 0;
}

// The disc facts of "video_ts.ifo".
struct VmgInfo {
    std::uint8_t regionMask = 0;  // bit i set: not playable in region i + 1
    std::uint16_t volumeCount = 0;
    std::uint16_t volumeNumber = 0;
};

// The seven texts of a video attribute field; a code the standard reserves gives "".
struct VideoAttributes {
    std::string compression;
    std::string tvSystem;
    std::string aspectRatio;
    std::string panScan;
    std::string resolution;
    std::string letterbox;
    std::string source;
};

// One audio stream of a title set's titles, as its attribute entry in the VTSI_MAT gives it.
struct AudioStream {
    std::int32_t number = 0;  // from 1, as the engine's audio tracks are counted
    std::string language;     // two lower-case letters (ISO 639), "" when the disc names none
    std::string coding;       // "AC-3", "MPEG-1", "MPEG-2", "LPCM", "DTS", "" when reserved
    std::int32_t channels = 0;
    bool operator==(const AudioStream&) const = default;
};

// One cell of a program chain: its playback entry and its position entry.
struct CellPlayback {
    std::int32_t position = 0;  // 0-based, in the chain's cell list
    std::uint8_t category = 0;  // bits 7-6: the cell block mode
    std::uint16_t vobId = 0;
    std::uint16_t cellId = 0;  // counted on past 255 when the position table gives 0
    std::uint32_t firstSector = 0;
    std::uint32_t lastSector = 0;
    double duration = 0.0;  // seconds

    std::uint32_t SectorCount() const { return zentavo::SectorCount(firstSector, lastSector); }
};

struct ProgramChain {
    std::vector<std::uint8_t> programMap;  // 1-based entry cell of each program
    std::vector<CellPlayback> cells;
};

// One entry of the title set's cell address table: an extent of a cell in the VOB files.
struct CellAddress {
    std::int32_t position = 0;  // 0-based, in the table
    std::uint16_t vobId = 0;
    std::uint8_t cellId = 0;
    std::uint32_t firstSector = 0;
    std::uint32_t lastSector = 0;

    std::uint32_t SectorCount() const { return zentavo::SectorCount(firstSector, lastSector); }
};

struct IfoContents {
    IfoKind kind = IfoKind::None;
    // Decoded whenever the MAT is held, whatever the kind.
    VideoAttributes video;
    // A title-set file's audio streams, in attribute order.
    std::vector<AudioStream> audio;
    // Only for a video manager file.
    std::optional<VmgInfo> vmg;
    // Title-set files only, in table order.
    std::vector<ProgramChain> chains;
    std::vector<CellAddress> cellAddresses;
    // The chains stop short of the table: the caller's cell allowance was reached.
    bool chainsCut = false;
};

}  // namespace zentavo
