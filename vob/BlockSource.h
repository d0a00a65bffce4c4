// Where the stream's blocks come from: the 2048-byte logical blocks of one title set's VOBs,
// read by sector. The disc reader of the engine adapter reads a disc through libdvdread; tests
// and the fuzz target read blocks held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace zentavo {

inline constexpr std::size_t kBlockSize = 2048;

class IBlockSource {
  public:
    virtual ~IBlockSource() = default;
    // Makes the VOBs of a title set (1 to 99) the ones read, closing those before; false when
    // they cannot be opened.
    virtual bool OpenTitleSet(unsigned titleSet) = 0;
    // Reads count blocks from sector on (counted from the title set's first VOB block) into
    // out, which holds count * kBlockSize bytes. Returns the blocks read: fewer than count when
    // the VOBs end before or cannot be read, as a file cut short would.
    virtual std::size_t ReadBlocks(std::uint32_t sector, std::size_t count, std::uint8_t* out) = 0;
    // Closes the open VOBs, if any.
    virtual void Close() = 0;
};

// Wraps the block source a disc is read through in another; tests use it to break a disc at a
// block of their choosing.
using BlockSourceDecorator =
    std::function<std::unique_ptr<IBlockSource>(std::unique_ptr<IBlockSource>)>;

}  // namespace zentavo
