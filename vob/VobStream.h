// The bytes of a disc's titles as the engine converts them: one MPEG program stream, read block
// by block from the titles' VOBs, whose clock runs on from title to title.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vob/BlockSource.h"
#include "vob/FrameRate.h"
#include "vob/PackClock.h"

namespace zentavo {

// One cell of a title's chain, as its cell playback entry has it.
struct VobCell {
    std::uint32_t firstSector = 0;
    std::uint32_t lastSector = 0;
    bool angleBlock = false;   // one angle of an angle block
    bool lastOfBlock = false;  // the last angle of its block
    // Read for its sound alone: the sound a muxer interleaves behind the pictures it plays under
    // lies in the cell after them, and a part of a chain that ends before the chain does would
    // lose its last pictures without it (the engine's muxers end the pictures where the sound
    // ends). Its pictures and the sound past the pictures before it become padding.
    bool soundOnly = false;
};

// What the stream reads of a title: its title set, the cells of its chain and the one its first
// chapter starts at. A title whose chain could not be found has no cells and is not read.
struct VobTitle {
    unsigned titleSet = 0;
    std::vector<VobCell> cells;
    std::size_t firstCell = 0;
    // The TV system code of the title set's video attributes, when its tables hold them.
    std::optional<unsigned> videoFormat;
    // Its title set's tables could not be read: the disc is damaged there, and the stream ends
    // in a read error when it comes to the title, rather than leaving half the disc out.
    bool tablesMissing = false;

    bool Readable() const { return firstCell < cells.size(); }
};

// Reads the titles one after another, each from its first chapter to its chain's last cell, the
// first angle of an angle block, going from VOBU to VOBU as each navigation pack says: the
// order libvlc's simple DVD access reads them in. Unlike that access, which ends a title on the
// last VOBU's navigation pack and never reads the VOBU itself (half a second of picture and
// sound at the end of every title), every VOBU is read whole. Each title's clock starts again
// from its own beginning, and in one stream libvlc's transcoder and muxers drop what follows a
// clock that goes back: the packs' SCR and the packets' PTS and DTS of every title after the
// first (and of a cell whose clock starts again) are moved so that the clock runs on from the
// end of what came before. A single title whose clock runs on is handed over as on disc.
//
// Where the clock stands is told by the packets' own SCR, PTS and DTS, each VOBU's taken
// together: a pack or packet far from the rest of its VOBU is a damaged one, and the PCI times
// of the navigation pack count only where they agree with the packets. Clocks are 33 bits wide
// and may wrap inside a title; they are unwrapped before they are compared, and the clock handed
// over rises and never wraps.
//
// What is read is bounded by the cells: a VOBU is read up to the next one, never past its cell,
// and the next VOBU always lies ahead, whatever a damaged navigation pack says. A title that
// cannot be read (its tables or VOBs missing) ends the stream in a read error, as a VOB cut
// short does.
class CVobStream {
  public:
    // Hears why a title or a block could not be read.
    using Warning = std::function<void(const std::string&)>;

    // Null when no title can be read. The first title's first blocks are read here, to tell a
    // film's rate.
    static std::unique_ptr<CVobStream> Open(std::vector<VobTitle> titles,
                                            std::unique_ptr<IBlockSource> source,
                                            Warning warning = {});
    ~CVobStream();
    CVobStream(const CVobStream&) = delete;
    CVobStream& operator=(const CVobStream&) = delete;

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
    std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t length);
    // How far the stream has been read: the share of Size() and the seconds of the titles'
    // pictures, by the clock of their navigation packs. Safe to ask from any thread; ahead of
    // what the engine has written by no more than its queues hold, as libvlc's own DVD access
    // reported its position.
    float Fraction() const;
    double Seconds() const { return seconds_.load(); }

    // Where the stream stood when it handed over the VOBU whose pictures start seconds after
    // the first VOBU's, on the moved clock that the engine's timestamps follow: the share of
    // Size() and the seconds read by then. The engine's converted time, so told, places its
    // progress by what it has written rather than by what it has been handed. Safe to ask
    // from any thread; zero before the first VOBU.
    struct Reached {
        float fraction = 0;
        double seconds = 0;
    };
    Reached ReachedAt(double seconds) const;
    // The time ReachedAt counts of the VOBU handed over from offset on; none when no VOBU with
    // a time started there.
    std::optional<double> ClockAt(std::uint64_t offset) const;

    // Hears every run of bytes as it is handed over, on the thread that reads. A VOBU's
    // navigation pack starts a run of its own, with the VOBU's time as ReachedAt counts it
    // (vobuClock); a VOBU whose pack tells no time is heard as more of the one before. Set
    // while nothing reads.
    using Tap = std::function<void(const std::uint8_t* bytes, std::size_t size,
                                   std::optional<double> vobuClock)>;
    void SetTap(Tap tap) { tap_ = std::move(tap); }

    // Whether a read of the disc failed, after which the stream ended early.
    bool Failed() const { return failed_.load(); }

  private:
    CVobStream(std::vector<VobTitle> titles, std::unique_ptr<IBlockSource> source, Warning warning);

    void Warn(const std::string& text) const;
    bool OpenTitle(std::size_t index);
    bool NextTitle(std::size_t from);
    static std::size_t CellAfter(const std::vector<VobCell>& cells, std::size_t cell);
    void EnterCell(std::size_t index);
    bool NextVobu();
    std::optional<std::int64_t> Retime();
    void Clock(const std::uint8_t* nav);
    double SecondsRead() const;

    std::vector<VobTitle> titles_;
    std::unique_ptr<IBlockSource> source_;
    Warning warning_;
    std::optional<FrameRate> rate_;
    std::uint64_t size_ = 0;

    // The title being read; none after the last.
    std::size_t title_ = 0;
    const VobTitle* open_ = nullptr;
    std::size_t cell_ = 0;      // the cell being read
    std::size_t nextCell_ = 0;  // the cell after it, past the other angles of an angle block
    // Sectors are counted in 64 bits, so that no link of a navigation pack can wrap them back.
    std::uint64_t nextVobu_ = 0;

    // The VOBU read and not yet handed over, whole: its clock is judged by all its packs.
    std::vector<std::uint8_t> held_;
    std::size_t heldAt_ = 0;
    // A read failed: what was read before is handed over, then the stream ends in the error.
    bool failing_ = false;

    // The seconds read: those of the clock runs already left, and where the current run's clock
    // started and stands.
    double secondsBefore_ = 0;
    std::optional<std::uint64_t> runStart_;
    std::uint64_t runAt_ = 0;

    // The engine's demuxer and muxers want one clock that never goes back, and every title, and
    // a cell whose clock starts again, starts its own. The blocks handed over are moved by shift
    // ticks, so that each such run's pictures continue where the one before it ended. Times on
    // the title's own clock are unwrapped: counted in 64 bits from the title's first, so that a
    // clock that crosses 2^33 keeps rising. A run's first packs were meant to arrive well before
    // their pictures are shown, earlier than the last packs of the run before: their SCR is
    // kept just past the one before, so that the packs' clock does not go back either.
    std::int64_t shift_ = 0;
    bool titleStarts_ = true;             // the next VOBU with a clock starts a title
    std::optional<std::int64_t> centre_;  // of the last VOBU, on the title's unwrapped clock
    std::int64_t endIn_ = 0;              // the last VOBU's end, on the title's unwrapped clock
    std::optional<std::int64_t> endOut_;  // and on the clock handed over
    std::int64_t lastScr_ = -1;           // of the last pack handed over
    std::vector<StampField> fields_;      // scratch for Retime
    // The end of the last pictures read outside a sound-only cell, on the disc's 32-bit PCI clock.
    std::optional<std::uint32_t> picturesEnd_;
    bool KeepSoundOnly();

    // One mark a VOBU, in the order handed over, its time never going back.
    struct Mark {
        double clock;  // seconds from the first VOBU's start, on the moved clock
        std::uint64_t offset;
        double secondsRead;
    };
    void MarkVobu(std::int64_t shiftedStart);
    mutable std::mutex marksMutex_;
    std::vector<Mark> marks_;
    std::optional<std::int64_t> firstStart_;
    Tap tap_;
    std::optional<double> vobuClock_;  // the held bytes start a VOBU of this time

    std::atomic<std::uint64_t> offset_{0};  // of the next byte handed over
    std::atomic<double> seconds_{0};
    std::atomic<bool> failed_{false};  // set on the engine's input thread
};

}  // namespace zentavo
