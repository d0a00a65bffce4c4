// The title and cell walk over a block source, and the clock moved on from title to title.
#include "vob/VobStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "vob/PackClock.h"

namespace zentavo {

namespace {

// Blocks read at once within a VOBU: as many as libvlc's access reads.
constexpr std::uint64_t kBlocksAtOnce = 64;
// The longest VOBU the reader follows; libvlc's access ends a title at a longer one.
constexpr std::uint64_t kMostVobuBlocks = 1024;
// A clock that leaps further than this has started again.
constexpr std::uint64_t kLongestLeap = 60 * kClockTicks;
// The stream's first bytes, enough to tell a film from video: a GOP is at most 18 pictures of
// 525 lines.
constexpr std::size_t kRateProbeBytes = 256 * 1024;

ConstBlock BlockAt(const std::uint8_t* bytes) {
    return ConstBlock(bytes, kBlockSize);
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
    // The size and the rate come from the titles' own tables.
    bool readable = false;
    for (const VobTitle& title : stream->titles_) {
        if (!title.Readable()) continue;
        if (!readable && title.videoFormat) stream->rate_ = TvSystemRate(*title.videoFormat);
        readable = true;
        for (std::size_t cell = title.firstCell; cell < title.cells.size();) {
            const VobCell& c = title.cells[cell];
            if (c.lastSector >= c.firstSector)
                stream->size_ += (std::uint64_t(c.lastSector - c.firstSector) + 1) * kBlockSize;
            cell = CellAfter(title.cells, cell);
        }
    }
    if (!readable) return nullptr;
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
    offset_ = 0;
    seconds_ = 0;
    secondsBefore_ = 0;
    runStart_.reset();
    shift_ = 0;
    shiftedEnd_.reset();
    shiftedScr_ = 0;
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
        bool readError = false;
        const bool more = blocksLeft_ > 0 ? ReadBlocks(&readError) : NextVobu(&readError);
        if (readError) {
            failed_ = true;
            return -1;
        }
        if (!more) return 0;
    }
    const std::size_t count = std::min(length, held_.size() - heldAt_);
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
    blocksLeft_ = 0;
    if (cell_ >= open_->cells.size()) return;
    nextCell_ = CellAfter(open_->cells, cell_);
    nextVobu_ = open_->cells[cell_].firstSector;
}

bool CVobStream::OpenTitle(std::size_t index) {
    source_->Close();
    open_ = nullptr;
    title_ = index;
    const VobTitle& title = titles_[index];
    if (!title.Readable() || !source_->OpenTitleSet(title.titleSet)) {
        Warn("title " + std::to_string(index + 1) + " of the disc cannot be read");
        source_->Close();
        return false;
    }
    open_ = &title;
    EnterCell(title.firstCell);
    return true;
}

bool CVobStream::NextTitle(std::size_t from) {
    for (std::size_t index = from; index < titles_.size(); ++index)
        if (OpenTitle(index)) return true;
    source_->Close();
    open_ = nullptr;
    return false;
}

bool CVobStream::NextVobu(bool* readError) {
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
        std::uint8_t nav[kBlockSize];
        if (source_->ReadBlocks(std::uint32_t(at), 1, nav) != 1) {
            Warn("read failed at block " + std::to_string(at));
            *readError = true;
            return false;
        }
        held_.assign(nav, nav + kBlockSize);
        heldAt_ = 0;
        vobuClock_.reset();  // until its times are found
        Clock(nav);
        ShiftVobu();
        const std::optional<VobuLinks> links = DsiLinks(BlockAt(nav));
        if (!links) {
            // A decoy or damaged VOBU: the cell is left, as libvlc's access leaves it.
            EnterCell(nextCell_);
            return true;
        }
        const std::uint64_t next = links->nextVobu & 0x7fffffff;
        const bool endOfCell = links->nextVobu == kEndOfCell || next == 0;
        // The VOBU's blocks after its navigation pack, never past its cell, nor into the next
        // VOBU: a disc whose VOBUs overlap would otherwise have the same blocks read again.
        std::uint64_t last = std::min<std::uint64_t>(
            playback.lastSector, at + std::min<std::uint64_t>(links->end, kMostVobuBlocks));
        if (!endOfCell) last = std::min(last, at + next - 1);
        block_ = at + 1;
        blocksLeft_ = last >= block_ ? last - block_ + 1 : 0;
        // A next VOBU that does not lie ahead would read the same blocks for ever.
        if (endOfCell) {
            const std::uint64_t left = blocksLeft_;
            const std::uint64_t from = block_;
            EnterCell(nextCell_);
            blocksLeft_ = left;
            block_ = from;
        } else {
            nextVobu_ = at + next;
        }
        return true;
    }
    return false;
}

bool CVobStream::ReadBlocks(bool* readError) {
    const std::uint64_t count = std::min(blocksLeft_, kBlocksAtOnce);
    held_.resize(std::size_t(count) * kBlockSize);
    heldAt_ = 0;
    vobuClock_.reset();
    // Within a cell: no block past its last sector, which a 32-bit number holds.
    const std::size_t read = source_->ReadBlocks(std::uint32_t(block_), count, held_.data());
    if (read != count) {
        Warn("read failed at block " + std::to_string(block_) + " (" + std::to_string(count) +
             " blocks)");
        held_.clear();
        *readError = true;
        return false;
    }
    Shift(held_.data(), held_.size());
    block_ += count;
    blocksLeft_ -= count;
    return true;
}

// Sets the shift for the VOBU whose navigation pack is held, and moves the pack.
void CVobStream::ShiftVobu() {
    const ConstBlock nav = BlockAt(held_.data());
    const std::optional<VobuTimes> times = PciTimes(nav);
    const std::optional<std::uint64_t> scr = PackClock(nav);
    if (times && scr) {
        const std::int64_t start = std::int64_t(times->start);
        if (shiftedEnd_) {
            const std::int64_t lastEnd = *shiftedEnd_ - shift_;  // on the run's own clock
            const bool restarts = title_ != shiftedTitle_ || start < lastEnd ||
                                  start - lastEnd > std::int64_t(kLongestLeap);
            if (restarts) shift_ = *shiftedEnd_ - start;
        }
        if (times->end >= times->start) shiftedEnd_ = std::int64_t(times->end) + shift_;
        shiftedTitle_ = title_;
        MarkVobu(start + shift_);
    }
    Shift(held_.data(), kBlockSize);
}

// Moves the blocks by the shift, noting the last pack's clock.
void CVobStream::Shift(std::uint8_t* blocks, std::size_t size) {
    for (std::size_t at = 0; at + kBlockSize <= size; at += kBlockSize) {
        const Block b(blocks + at, kBlockSize);
        if (shift_ != 0) ShiftBlock(b, shift_, shiftedScr_);
        if (const std::optional<std::uint64_t> scr = PackClock(b))
            shiftedScr_ = std::max(shiftedScr_, std::int64_t(*scr));
    }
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

double CVobStream::SecondsRead() const {
    return secondsBefore_ + (runStart_ ? double(runAt_ - *runStart_) / double(kClockTicks) : 0.0);
}

// Counts a navigation pack's clock into the seconds read.
void CVobStream::Clock(const std::uint8_t* nav) {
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
