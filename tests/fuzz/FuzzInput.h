// Cutting one fuzz input into the files a target reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentavo::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The input as VIDEO_TS.IFO, VTS_01_0.IFO and VTS_02_0.IFO: a header of two big-endian 16-bit
// lengths (the first two files, each cut to what remains), then the files one after the other;
// the rest is the third file, absent when empty. pack_seed writes this form.
struct DiscFiles {
    Bytes vmg, vts1, vts2;
};

inline DiscFiles SplitDiscFiles(const std::uint8_t* data, std::size_t size) {
    DiscFiles files;
    if (size < 4) {
        files.vts1.assign(data, data + size);
        return files;
    }
    std::size_t at = 4;
    auto take = [&](std::size_t length, Bytes& out) {
        length = length < size - at ? length : size - at;
        out.assign(data + at, data + at + length);
        at += length;
    };
    take((std::size_t{data[0]} << 8) | data[1], files.vmg);
    take((std::size_t{data[2]} << 8) | data[3], files.vts1);
    take(size - at, files.vts2);
    return files;
}

}  // namespace zentavo::fuzz

namespace zentavo::fuzz {

// The input as a disc's titles and the blocks of its VOBs: a count of titles (its low two bits
// plus one), then for each title its title set, the TV system code of its video attributes (none
// above 3), its number of cells (modulo 9) and its first cell, then each cell's first and last
// sector (big-endian 32 bits) and a flag byte (bit 0: an angle of an angle block, bit 1: its
// last); the rest is the VOB blocks that title sets 1 and 2 both hold. vob_seed writes this form.
struct VobTitleEntry {
    std::uint8_t titleSet = 0;
    std::uint8_t videoFormat = 0;
    std::size_t firstCell = 0;
    struct Cell {
        std::uint32_t first = 0, last = 0;
        std::uint8_t flags = 0;
    };
    std::vector<Cell> cells;
};
struct VobInput {
    std::vector<VobTitleEntry> titles;
    Bytes vob;
};

inline VobInput SplitVobInput(const std::uint8_t* data, std::size_t size) {
    VobInput input;
    std::size_t at = 0;
    auto byte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    auto be32 = [&]() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
        return value;
    };
    const std::size_t count = std::size_t(byte() & 3) + 1;
    for (std::size_t t = 0; t < count; ++t) {
        VobTitleEntry title;
        title.titleSet = byte();
        title.videoFormat = byte();
        const std::size_t cells = byte() % 9;
        title.firstCell = byte();
        for (std::size_t c = 0; c < cells; ++c) {
            VobTitleEntry::Cell cell;
            cell.first = be32();
            cell.last = be32();
            cell.flags = byte();
            title.cells.push_back(cell);
        }
        input.titles.push_back(std::move(title));
    }
    if (at < size) input.vob.assign(data + at, data + size);
    return input;
}

}  // namespace zentavo::fuzz
