// One stretch of the disc's stream, for converting a disc as several jobs at once: each job reads
// the stretch between two cuts, and the cuts lie where a VOBU's pictures need nothing before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "vob/VobStream.h"

namespace zentavo {

// Whether the video elementary stream of a VOBU (see VideoElementaryStream) starts pictures that
// need nothing of the VOBU before: a closed GOP, or one whose first picture is also shown first
// (no B-pictures before it that would look back). None while the bytes hold no picture header
// yet.
std::optional<bool> OpensCleanly(const std::vector<std::uint8_t>& video);

// A pack that ends the video after before (a pack of the stream): a sequence end code, as a
// title's last VOBU carries, and padding.
std::vector<std::uint8_t> EndPack(const std::uint8_t* before);

// Whether a 2048-byte pack is a VOBU's navigation pack, where a stretch may start.
bool StartsVobu(const std::uint8_t* pack);

// Where a stretch starts and ends, as shares of the stream's size: it starts at the first VOBU
// that opens cleanly at or past from, and ends before the first such VOBU at or past to. Two
// stretches that share a share therefore meet at the same VOBU, and the stretches of 0, 1/n,
// ... 1 hand over every byte of the stream once. A from of 0 starts at the stream's start
// whatever its first VOBU holds.
struct StreamShare {
    double from = 0;
    double to = 1;
};

// Reads one stretch of a stream, which it reads through from its start: the bytes before the
// stretch are read and dropped, so that the stream's clock is moved as in a read of the whole.
class CStreamWindow {
  public:
    CStreamWindow(CVobStream& stream, StreamShare share);

    void Rewind();
    // As CVobStream::Read, over the stretch and a few VOBUs past its end (libvlc would keep
    // back the stretch's last pictures otherwise), then a sequence end: 0 at its end, -1 when
    // the disc could not be read before it.
    std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t length);
    // The stretch's own bytes handed over so far.
    std::uint64_t Handed() const { return handed_; }
    // The offset in the stream of the stretch's first byte; none until it has been found.
    std::optional<std::uint64_t> Start() const { return start_; }
    // The offset in the stream of the stretch's end: the first byte of the stretch after it.
    // What is read past it (see Read) belongs to that stretch. None until found, or at the
    // stream's end.
    std::optional<std::uint64_t> End() const { return end_; }

  private:
    enum class Phase { Seeking, Passing, Overrun, Done };
    std::ptrdiff_t NextPack(std::uint8_t* pack);
    int Fill();
    bool Judge(const std::uint8_t* first, int& error);

    CVobStream& stream_;
    StreamShare share_;
    std::uint64_t fromByte_ = 0;
    std::optional<std::uint64_t> toByte_;
    Phase phase_ = Phase::Seeking;
    std::uint64_t offset_ = 0;  // of the next pack read from the stream
    std::optional<std::uint64_t> start_;
    std::optional<std::uint64_t> end_;
    unsigned overrun_ = 0;
    std::uint64_t handed_ = 0;
    std::vector<std::uint8_t> pending_;  // whole packs to hand over
    std::size_t pendingAt_ = 0;
    std::vector<std::uint8_t> back_;  // a pack read ahead, to be taken again
    std::uint64_t backAt_ = 0;
    std::uint8_t last_[kBlockSize] = {};  // the last pack of the stretch read
};

}  // namespace zentavo
