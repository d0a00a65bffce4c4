// The bytes of a disc's titles as the engine converts them, read with libdvdread and handed to
// libvlc as one program stream, and the picture rate of the disc's video.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentavo {

// A picture rate as a fraction, "30000/1001" or "25" in the engine's spelling.
struct FrameRate {
    unsigned numerator = 0;
    unsigned denominator = 1;

    std::string Text() const;
    bool operator==(const FrameRate&) const = default;
};

// The rate a DVD's title set plays at from the TV system of its titles' video attributes: 525
// lines are 30000/1001 pictures a second, 625 lines 25. Nothing for the reserved codes.
std::optional<FrameRate> TvSystemRate(unsigned videoFormat);

// Whether the MPEG-2 video in these bytes of a program stream is a film stored for 525 lines
// with pulldown flags: pictures of 24000/1001 a second, each marked to be shown for two or
// three fields. An NTSC disc says so nowhere else: the video attributes' film bit is defined for
// 625 lines only. Judged by the pictures' coding extensions: at least 8 pictures, a third of them
// or more repeating their first field.
bool CarriesPulldown(const unsigned char* bytes, std::size_t size);

// The film rate of a disc that carries pulldown.
inline constexpr FrameRate kFilmRate{24000, 1001};

// Reads the titles one after another, each from its first chapter to its chain's last cell, the
// first angle of an angle block, going from VOBU to VOBU as each navigation pack says: the
// order libvlc's simple DVD access reads them in. Unlike that access, which ends a title on the
// last VOBU's navigation pack and never reads the VOBU itself (half a second of picture and
// sound at the end of every title), every VOBU is read whole. Each title's clock starts again
// from its own beginning, and in one stream libvlc's transcoder and muxers drop what follows a
// clock that goes back: the packs' SCR and the packets' PTS and DTS of every title after the
// first (and of a cell whose clock starts again) are moved so that the clock runs on from the
// end of what came before. A single title whose clock runs on is handed over as on disc.
class CDiscReader {
  public:
    // Null when folder holds no disc that libdvdread can open, or no title that can be read.
    static std::unique_ptr<CDiscReader> Open(const std::string& folder);
    ~CDiscReader();
    CDiscReader(const CDiscReader&) = delete;
    CDiscReader& operator=(const CDiscReader&) = delete;

    // The rate of the first title's video; none when its attributes name no TV system. A film
    // with pulldown flags is converted at its own rate: at the TV system's, a container that
    // keeps no time of its own per picture (Ogg's Theora) would play it a fifth too fast, and
    // at 25 the transcoder would make up pictures.
    std::optional<FrameRate> Rate() const { return rate_; }
    // The bytes of all titles' cells, for the engine's position: a VOBU of another angle that
    // an angle block interleaves is counted, though never read.
    std::uint64_t Size() const { return size_; }

    // Back to the first title's first VOBU.
    void Rewind();
    // To a byte of the stream: only its start and the place already reached can be found
    // without walking the disc. False for any other.
    bool Seek(std::uint64_t offset);
    // Up to length bytes of the stream; 0 at its end, -1 when the disc could not be read.
    std::ptrdiff_t Read(unsigned char* buffer, std::size_t length);
    // How far the stream has been read: the share of Size() and the seconds of the titles'
    // pictures, by the clock of their navigation packs. Safe to ask from any thread; ahead of
    // what the engine has written by no more than its queues hold, as libvlc's own DVD access
    // reported its position.
    float Fraction() const;
    double Seconds() const { return seconds_.load(); }

    // Whether a read of the disc failed, after which the stream ended early.
    bool Failed() const { return failed_.load(); }

  private:
    struct Disc;  // libdvdread's handles and the place in the stream

    explicit CDiscReader(std::unique_ptr<Disc> disc);

    std::unique_ptr<Disc> disc_;
    std::optional<FrameRate> rate_;
    std::uint64_t size_ = 0;
    std::atomic<std::uint64_t> offset_{0};  // of the next byte handed over
    std::atomic<double> seconds_{0};
    std::atomic<bool> failed_{false};  // set on the engine's input thread
};

}  // namespace zentavo
