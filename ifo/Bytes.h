// Big-endian numbers and DVD playback times, and a bounds-checked view over held bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentavo {

inline std::uint16_t ReadBE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t ReadBE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Hours, minutes, seconds and frames as two-digit BCD; the two top bits of the frame byte
// give the rate: 01 is 25 frames per second, every other value 30000/1001.
double BcdTimeToSeconds(const std::uint8_t* p);

// A window onto a table's bytes. Every read is checked against the bytes held; a read that
// would reach past them yields nothing and the caller decides what that means.
class ByteView {
  public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    bool U8(std::uint64_t offset, std::uint8_t& out) const {
        if (!Has(offset, 1)) return false;
        out = data_[offset];
        return true;
    }
    bool BE16(std::uint64_t offset, std::uint16_t& out) const {
        if (!Has(offset, 2)) return false;
        out = ReadBE16(data_ + offset);
        return true;
    }
    bool BE32(std::uint64_t offset, std::uint32_t& out) const {
        if (!Has(offset, 4)) return false;
        out = ReadBE32(data_ + offset);
        return true;
    }
    bool Time(std::uint64_t offset, double& out) const {
        if (!Has(offset, 4)) return false;
        out = BcdTimeToSeconds(data_ + offset);
        return true;
    }
    // A view of [offset, offset + length); empty when that does not lie inside.
    ByteView Sub(std::uint64_t offset, std::uint64_t length) const {
        if (!Has(offset, length)) return {};
        return ByteView(data_ + offset, static_cast<std::size_t>(length));
    }
    const std::uint8_t* data() const { return data_; }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zentavo
