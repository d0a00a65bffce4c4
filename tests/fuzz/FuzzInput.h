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
