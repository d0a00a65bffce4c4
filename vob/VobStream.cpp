// The title and cell walk over a block source, and the clock moved on from title to title.
#include "vob/VobStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "ifo/Bytes.h"
#include "vob/PackClock.h"

namespace zentavo {

namespace {

// Blocks read at once within a VOBU: as many as libvlc's access reads.
constexpr std::uint64_t kBlocksAtOnce = 64;
// The longest VOBU the reader follows; libvlc's access ends a title at a longer one.
constexpr std::uint64_t kMostVobuBlocks = 1024;
// A clock that leaps further than this has started again; a pack or packet further than this
// from the rest of its VOBU is a damaged one.
constexpr std::uint64_t kLongestLeap = 60 * kClockTicks;
// How far a VOBU's first picture may be shown before the last one's end and the clock still run
// on: audio is interleaved with the video it plays under by a few hundred milliseconds.
constexpr std::int64_t kOverlap = std::int64_t(kClockTicks);
// How far the navigation pack's PCI times may lie from its packets' own and still be believed.
constexpr std::int64_t kAgreement = std::int64_t(kClockTicks);
// A stream whose clock starts past this would wrap within hours: it is moved to start here.
constexpr std::int64_t kLateStart = std::int64_t(1) << 32;
constexpr std::int64_t kEarlyStart = std::int64_t(kClockTicks);
// The stream's first bytes, enough to tell a film from video: a GOP is at most 18 pictures of
// 525 lines.
constexpr std::size_t kRateProbeBytes = std::size_t{256} * 1024;

ConstBlock BlockAt(const std::uint8_t* bytes) {
    return ConstBlock(bytes, kBlockSize);
}

// The difference of two clocks of 'bits' bits, taken the short way round.
std::int64_t Apart(std::uint64_t a, std::uint64_t b, unsigned bits) {
    const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
    const std::uint64_t d = (a - b) & mask;
    return d >= (mask >> 1) + 1 ? std::int64_t(d) - std::int64_t(mask) - 1 : std::int64_t(d);
}

// A 33-bit clock as the unwrapped time nearest to near.
std::int64_t Unwrap(std::uint64_t clock, std::int64_t near) {
    return near + Apart(clock, std::uint64_t(near) & kClockMask, 33);
}

std::int64_t Median(std::vector<std::int64_t> values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::int64_t Magnitude(std::int64_t value) {
    return value < 0 ? -value : value;
}

// Turns every packet of a pack into padding but the sound whose time is not past limit (on the
// 32-bit PCI clock) and what follows such sound without a time of its own; keeping says whether
// the last sound packet was kept, across packs. True when some sound is kept.
bool KeepSoundUntil(std::uint8_t* pack, std::uint32_t limit, bool& keeping) {
    const ByteView view(pack, kBlockSize);
    if (!PackClock(BlockAt(pack))) return false;
    bool kept = false;
    std::size_t at = 14 + (pack[13] & 0x07u);
    for (;;) {
        std::uint8_t id = 0;
        std::uint16_t length = 0;
        if (!view.Has(at, 9) || pack[at] != 0 || pack[at + 1] != 0 || pack[at + 2] != 1 ||
            !view.U8(at + 3, id) || !view.BE16(at + 4, length))
            return kept;
        const std::size_t size = 6 + std::size_t(length);
        if (!view.Has(at, size)) return kept;
        bool sound = id >= 0xc0 && id <= 0xdf;
        if (id == 0xbd && view.Has(at, 9) && at + 9 + pack[at + 8] < at + size) {
            const std::uint8_t substream = pack[at + 9 + pack[at + 8]];
            sound = (substream >= 0x80 && substream <= 0x8f) ||
                    (substream >= 0xa0 && substream <= 0xaf);
        }
        if (sound) {
            const bool timed = (pack[at + 7] & 0x80) != 0 && view.Has(at + 9, 5);
            if (timed) {
                const std::uint64_t stamp = StampAt(BlockAt(pack), at + 9);
                keeping = Apart(stamp & 0xffffffffu, limit, 32) <= 0;
            }
        }
        if (id != 0xbb) {
            if (sound && keeping)
                kept = true;
            else
                pack[at + 3] = 0xbe;  // padding, whatever it holds
        }
        at += size;
    }
}

}  // namespace

CVobStream::CVobStream(std::vector<VobTitle> titles, std::unique_ptr<IBlockSource> source,
                       Warning warning)
    : titles_(std::move(titles)), source_(std::move(source)), warning_(std::move(warning)) {}

CVobStream::~CVobStream() {
    if (source_) source_->Close();
}

std::unique_ptr<CVobStream> CVobStream::Open(std::vector<VobTitle> titles,
                                             std::unique_ptr<IBlockSource> source,
                                             Warning warning) {
    if (!source) return nullptr;
    std::unique_ptr<CVobStream> stream(
        new CVobStream(std::move(titles), std::move(source), std::move(warning)));
    // The size and the rate come from the titles' own tables. A title whose tables are
    // missing is read all the same: to fail there.
    bool readable = false, anything = false;
    for (const VobTitle& title : stream->titles_) {
        anything = anything || title.tablesMissing;
        if (!title.Readable()) continue;
        if (!readable && title.videoFormat) stream->rate_ = TvSystemRate(*title.videoFormat);
        readable = true;
        for (std::size_t cell = title.firstCell; cell < title.cells.size();) {
            const VobCell& c = title.cells[cell];
            if (c.lastSector >= c.firstSector && !c.soundOnly)
                stream->size_ += (std::uint64_t(c.lastSector - c.firstSector) + 1) * kBlockSize;
            cell = CellAfter(title.cells, cell);
        }
    }
    if (!readable && !anything) return nullptr;
    stream->Rewind();
    if (stream->rate_ == TvSystemRate(0)) {
        std::vector<std::uint8_t> start(kRateProbeBytes);
        std::size_t got = 0;
        while (got < start.size()) {
            const std::ptrdiff_t read = stream->Read(start.data() + got, start.size() - got);
            if (read <= 0) break;
            got += std::size_t(read);
        }
        if (CarriesPulldown(start.data(), got)) stream->rate_ = kFilmRate;
        stream->Rewind();
    }
    return stream;
}

void CVobStream::Warn(const std::string& text) const {
    if (warning_) warning_(text);
}

void CVobStream::Rewind() {
    failed_ = false;
    failing_ = false;
    offset_ = 0;
    seconds_ = 0;
    secondsBefore_ = 0;
    runStart_.reset();
    shift_ = 0;
    titleStarts_ = true;
    centre_.reset();
    endIn_ = 0;
    endOut_.reset();
    lastScr_ = -1;
    held_.clear();
    heldAt_ = 0;
    {
        const std::lock_guard lock(marksMutex_);
        marks_.clear();
        firstStart_.reset();
    }
    NextTitle(0);
}

float CVobStream::Fraction() const {
    if (size_ == 0) return 0.0f;
    return float(std::min(1.0, double(offset_.load()) / double(size_)));
}

bool CVobStream::Seek(std::uint64_t offset) {
    if (offset == offset_) return true;
    if (offset != 0) return false;
    Rewind();
    return true;
}

std::ptrdiff_t CVobStream::Read(std::uint8_t* buffer, std::size_t length) {
    while (heldAt_ == held_.size()) {
        if (failing_) {
            failed_ = true;
            return -1;
        }
        if (!NextVobu()) {
            if (!failing_) return 0;
        }
    }
    std::size_t count = std::min(length, held_.size() - heldAt_);
    // A VOBU's navigation pack goes out alone, so that the tap hears each VOBU begin with it.
    if (heldAt_ == 0) count = std::min(count, kBlockSize);
    std::memcpy(buffer, held_.data() + heldAt_, count);
    if (tap_) tap_(held_.data() + heldAt_, count, heldAt_ == 0 ? vobuClock_ : std::nullopt);
    heldAt_ += count;
    offset_ += count;
    seconds_ = SecondsRead();
    return std::ptrdiff_t(count);
}

// The index after the angle block that starts at cell, or after cell itself.
std::size_t CVobStream::CellAfter(const std::vector<VobCell>& cells, std::size_t cell) {
    if (!cells[cell].angleBlock) return cell + 1;
    while (cell + 1 < cells.size() && !cells[cell].lastOfBlock) ++cell;
    return cell + 1;
}

void CVobStream::EnterCell(std::size_t index) {
    cell_ = index;
    if (cell_ >= open_->cells.size()) return;
    nextCell_ = CellAfter(open_->cells, cell_);
    nextVobu_ = open_->cells[cell_].firstSector;
}

bool CVobStream::OpenTitle(std::size_t index) {
    source_->Close();
    open_ = nullptr;
    title_ = index;
    const VobTitle& title = titles_[index];
    if (!title.Readable() && !title.tablesMissing) return false;  // nothing to read in it
    if (title.tablesMissing || !source_->OpenTitleSet(title.titleSet)) {
        Warn("title " + std::to_string(index + 1) + " of the disc cannot be read");
        source_->Close();
        failing_ = true;
        return false;
    }
    open_ = &title;
    titleStarts_ = true;
    picturesEnd_.reset();
    EnterCell(title.firstCell);
    return true;
}

bool CVobStream::NextTitle(std::size_t from) {
    for (std::size_t index = from; index < titles_.size() && !failing_; ++index)
        if (OpenTitle(index)) return true;
    source_->Close();
    open_ = nullptr;
    return false;
}

// Reads the next VOBU whole into the held blocks; false at the stream's end or on a read error,
// which leaves what could be read held.
bool CVobStream::NextVobu() {
    held_.clear();
    heldAt_ = 0;
    while (open_) {
        if (cell_ >= open_->cells.size()) {
            if (!NextTitle(title_ + 1)) return false;
            continue;
        }
        const VobCell& playback = open_->cells[cell_];
        const std::uint64_t at = nextVobu_;
        if (at < playback.firstSector || at > playback.lastSector) {
            EnterCell(nextCell_);
            continue;
        }
        held_.resize(kBlockSize);
        if (source_->ReadBlocks(std::uint32_t(at), 1, held_.data()) != 1) {
            Warn("read failed at block " + std::to_string(at));
            held_.clear();
            failing_ = true;
            return false;
        }
        vobuClock_.reset();  // until its times are found
        const std::optional<VobuLinks> links = DsiLinks(BlockAt(held_.data()));
        std::uint64_t last = at;
        if (!links) {
            // A decoy or damaged VOBU: the cell is left, as libvlc's access leaves it.
            EnterCell(nextCell_);
        } else {
            const std::uint64_t next = links->nextVobu & 0x7fffffff;
            const bool endOfCell = links->nextVobu == kEndOfCell || next == 0;
            // The VOBU's blocks after its navigation pack, never past its cell, nor into the
            // next VOBU: a disc whose VOBUs overlap would otherwise have the same blocks read
            // again. A next VOBU that does not lie ahead would read the same blocks for ever.
            last = std::min<std::uint64_t>(
                playback.lastSector, at + std::min<std::uint64_t>(links->end, kMostVobuBlocks));
            if (!endOfCell) last = std::min(last, at + next - 1);
            if (endOfCell)
                EnterCell(nextCell_);
            else
                nextVobu_ = at + next;
        }
        // Within a cell: no block past its last sector, which a 32-bit number holds.
        for (std::uint64_t block = at + 1; block <= last;) {
            const std::uint64_t count = std::min(last - block + 1, kBlocksAtOnce);
            const std::size_t from = held_.size();
            held_.resize(from + std::size_t(count) * kBlockSize);
            const std::size_t read =
                source_->ReadBlocks(std::uint32_t(block), std::size_t(count), held_.data() + from);
            if (read != count) {
                Warn("read failed at block " + std::to_string(block) + " (" +
                     std::to_string(count) + " blocks)");
                held_.resize(from);
                failing_ = true;
                break;
            }
            block += count;
        }
        if (playback.soundOnly) {
            if (!KeepSoundOnly()) {
                // Past the pictures' sound: the cell has given what it had to.
                held_.clear();
                EnterCell(open_->cells.size());
                continue;
            }
        } else if (const auto pci = PciTimes(BlockAt(held_.data()))) {
            picturesEnd_ = std::uint32_t(pci->end);
        }
        const std::optional<std::int64_t> start = Retime();
        Clock(held_.data());
        if (start) MarkVobu(*start);
        return !failing_;
    }
    return false;
}

// The held VOBU of a sound-only cell with nothing kept but its sound up to the end of the
// pictures before it; false when none of its sound is kept.
bool CVobStream::KeepSoundOnly() {
    if (!picturesEnd_) return false;
    bool keeping = false, kept = false;
    for (std::size_t at = 0; at + kBlockSize <= held_.size(); at += kBlockSize)
        kept = KeepSoundUntil(held_.data() + at, *picturesEnd_, keeping) || kept;
    return kept;
}

// Judges the held VOBU's clock by its packs and packets, and moves them onto the clock handed
// over; the time of its first picture on that clock, when it has pictures.
std::optional<std::int64_t> CVobStream::Retime() {
    const std::size_t blocks = held_.size() / kBlockSize;
    struct Field {
        std::size_t block;
        std::optional<std::size_t> at;  // none for the pack's SCR
        bool presentation;
        std::uint64_t clock;
        std::int64_t time = 0;  // unwrapped
    };
    std::vector<Field> fields;
    for (std::size_t b = 0; b < blocks; ++b) {
        const ConstBlock block = BlockAt(held_.data() + b * kBlockSize);
        const std::optional<std::uint64_t> scr = PackClock(block);
        if (!scr) continue;
        fields.push_back({b, std::nullopt, false, *scr});
        StampFields(block, fields_);
        for (const StampField& f : fields_)
            fields.push_back({b, f.at, f.presentation, StampAt(block, f.at)});
    }
    if (fields.empty()) return std::nullopt;
    const auto shown = [](const Field& f) { return f.at && f.presentation; };
    const bool stamped = std::any_of(fields.begin(), fields.end(), shown);

    // Unwrapped near where the title's clock stood, or near the VOBU's own first picture.
    std::int64_t near = 0;
    if (!titleStarts_ && centre_) {
        near = *centre_;
    } else {
        const auto first = std::find_if(fields.begin(), fields.end(), shown);
        near = std::int64_t(first != fields.end() ? first->clock : fields.front().clock);
    }
    std::vector<std::int64_t> times;
    for (Field& f : fields) {
        f.time = Unwrap(f.clock, near);
        if (!stamped || shown(f)) times.push_back(f.time);
    }
    const std::int64_t centre = Median(times);
    const auto believed = [&](const Field& f) {
        return Magnitude(f.time - centre) <= std::int64_t(kLongestLeap);
    };

    std::optional<std::int64_t> shiftedStart;
    if (stamped) {
        std::int64_t first = 0, last = 0;
        bool any = false;
        for (const Field& f : fields)
            if (shown(f) && believed(f)) {
                first = any ? std::min(first, f.time) : f.time;
                last = any ? std::max(last, f.time) : f.time;
                any = true;
            }
        // The PCI times are 32 bits of the 33 where dvdauthor writes them: compared as such.
        const FrameRate rate = rate_.value_or(FrameRate{30000, 1001});
        std::int64_t end = last + std::int64_t(kClockTicks) * rate.denominator / rate.numerator;
        if (const std::optional<VobuTimes> pci = PciTimes(BlockAt(held_.data()))) {
            const std::int64_t start = Apart(pci->start, std::uint64_t(first), 32);
            const std::int64_t stop = Apart(pci->end, std::uint64_t(last), 32);
            if (Magnitude(start) <= kAgreement && Magnitude(stop) <= kAgreement &&
                last + stop > first + start) {
                first += start;
                end = last + stop;
            }
        }
        if (!endOut_) {
            // The stream's first run: as on disc, unless its clock would wrap within hours.
            shift_ = first < kLateStart ? 0 : kEarlyStart - first;
        } else if (titleStarts_ || first < endIn_ - kOverlap ||
                   first - endIn_ > std::int64_t(kLongestLeap)) {
            shift_ = *endOut_ - first;
        }
        titleStarts_ = false;
        centre_ = centre;
        endIn_ = end;
        endOut_ = end + shift_;
        shiftedStart = first + shift_;
    } else if (!titleStarts_) {
        centre_ = centre;
    }

    for (const Field& f : fields) {
        const Block block(held_.data() + f.block * kBlockSize, kBlockSize);
        if (!f.at) {
            // A pack whose clock leaps away from its VOBU's comes just after the one before. A
            // clock that is not moved is handed over as on disc.
            std::int64_t scr = believed(f) ? f.time + shift_ : lastScr_ + 1;
            if (shift_ != 0 && scr <= lastScr_) scr = lastScr_ + 1;
            scr = std::clamp<std::int64_t>(scr, 0, std::int64_t(kClockMask));
            if (std::uint64_t(scr) != f.clock) WritePackClock(block, std::uint64_t(scr));
            lastScr_ = std::max(lastScr_, scr);
            continue;
        }
        const std::uint64_t stamp = std::uint64_t(f.time + shift_) & kClockMask;
        if (stamp != f.clock) WriteStampAt(block, *f.at, stamp);
    }
    return shiftedStart;
}

void CVobStream::MarkVobu(std::int64_t shiftedStart) {
    const std::lock_guard lock(marksMutex_);
    if (!firstStart_) firstStart_ = shiftedStart;
    double clock = double(shiftedStart - *firstStart_) / double(kClockTicks);
    // A damaged pack's time must not take the marks back: the lookup relies on their order.
    if (!marks_.empty()) clock = std::max(clock, marks_.back().clock);
    marks_.push_back({clock, offset_.load(), SecondsRead()});
    vobuClock_ = clock;
}

CVobStream::Reached CVobStream::ReachedAt(double seconds) const {
    const std::lock_guard lock(marksMutex_);
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), seconds,
                                        [](double s, const Mark& m) { return s < m.clock; });
    if (after == marks_.begin()) return {};
    const Mark& mark = *(after - 1);
    const float fraction =
        size_ == 0 ? 0.0f : float(std::min(1.0, double(mark.offset) / double(size_)));
    return {fraction, mark.secondsRead};
}

std::optional<double> CVobStream::ClockAt(std::uint64_t offset) const {
    const std::lock_guard lock(marksMutex_);
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), offset,
                                     [](const Mark& m, std::uint64_t o) { return m.offset < o; });
    if (at == marks_.end() || at->offset != offset) return std::nullopt;
    return at->clock;
}

double CVobStream::SecondsRead() const {
    return secondsBefore_ + (runStart_ ? double(runAt_ - *runStart_) / double(kClockTicks) : 0.0);
}

// Counts a navigation pack's clock, as handed over, into the seconds read.
void CVobStream::Clock(const std::uint8_t* nav) {
    if (held_.empty()) return;
    const std::optional<std::uint64_t> clock = PackClock(BlockAt(nav));
    if (!clock) return;
    // Going back, or leaping more than a minute, the clock has started again.
    if (!runStart_ || *clock < runAt_ || *clock - runAt_ > kLongestLeap) {
        secondsBefore_ = SecondsRead();
        runStart_ = clock;
    }
    runAt_ = *clock;
}

}  // namespace zentavo
