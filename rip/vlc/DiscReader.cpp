// The one file that speaks to libdvdread. libdvdread finds the device behind a mounted disc and
// descrambles an encrypted one through the system's libdvdcss, as libvlc's own access does.
#include "rip/vlc/DiscReader.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>

#include <QLoggingCategory>
#include <QString>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zentavo {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace {

// Blocks read at once within a VOBU: as many as libvlc's access reads.
constexpr std::uint32_t kBlocksAtOnce = 64;
// The longest VOBU the reader follows; libvlc's access ends a title at a longer one.
constexpr std::uint32_t kMostVobuBlocks = 1024;

// libdvdread's own words go to the debug level: it calls a disc folder without a device behind
// it an error on every rip. A read that fails is reported by the reader itself.
void LogDvdRead(void*, dvd_logger_level_t, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcEngine).noquote() << "libdvdread:" << text;
}

const dvd_logger_cb kLogger = {&LogDvdRead};

// The navigation pack's DSI packet starts with a private stream 2 header of this length;
// decoy VOBUs hold other bytes there.
bool HoldsDsi(const unsigned char* block) {
    static constexpr unsigned char kHeader[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xfa, 0x01};
    return std::memcmp(block + DSI_START_BYTE - sizeof kHeader, kHeader, sizeof kHeader) == 0;
}

}  // namespace

std::string FrameRate::Text() const {
    if (denominator == 1) return std::to_string(numerator);
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::optional<FrameRate> TvSystemRate(unsigned videoFormat) {
    if (videoFormat == 0) return FrameRate{30000, 1001};
    if (videoFormat == 1) return FrameRate{25, 1};
    return std::nullopt;
}

bool CarriesPulldown(const unsigned char* bytes, std::size_t size) {
    std::size_t pictures = 0;
    std::size_t repeating = 0;
    // A picture coding extension: start code 00 00 01 B5, identifier 8 in the next high nibble;
    // repeat_first_field is bit 1 of its fourth byte.
    for (std::size_t i = 0; i + 8 <= size; ++i) {
        if (bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 1 || bytes[i + 3] != 0xb5)
            continue;
        if ((bytes[i + 4] >> 4) != 8) continue;
        ++pictures;
        if (bytes[i + 7] & 0x02) ++repeating;
    }
    return pictures >= 8 && repeating * 3 >= pictures;
}

namespace {

// The system clock reference of a pack header (MPEG-2: 00 00 01 BA, then '01' and the 33-bit
// base in 90 kHz ticks with marker bits between), or nothing for another block.
std::optional<std::uint64_t> PackClock(const unsigned char* b) {
    if (b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0xba || (b[4] & 0xc0) != 0x40)
        return std::nullopt;
    return (std::uint64_t(b[4] & 0x38) << 27) | (std::uint64_t(b[4] & 0x03) << 28) |
           (std::uint64_t(b[5]) << 20) | (std::uint64_t(b[6] & 0xf8) << 12) |
           (std::uint64_t(b[6] & 0x03) << 13) | (std::uint64_t(b[7]) << 5) | (b[8] >> 3);
}

// MPEG clocks count 90 kHz ticks in 33 bits.
constexpr std::uint64_t kClockMask = (std::uint64_t(1) << 33) - 1;

void WritePackClock(unsigned char* b, std::uint64_t clock) {
    // Only the base's bits change: the marker bits and the 27 MHz extension stay as they are.
    b[4] = (b[4] & 0xc4) | ((clock >> 27) & 0x38) | ((clock >> 28) & 0x03);
    b[5] = (clock >> 20) & 0xff;
    b[6] = (b[6] & 0x04) | ((clock >> 12) & 0xf8) | ((clock >> 13) & 0x03);
    b[7] = (clock >> 5) & 0xff;
    b[8] = (b[8] & 0x07) | ((clock << 3) & 0xf8);
}

// A PES header's time stamp: 5 bytes, the 33 bits in three runs, each closed by a marker bit.
std::uint64_t StampAt(const unsigned char* b) {
    return (std::uint64_t(b[0] & 0x0e) << 29) | (std::uint64_t(b[1]) << 22) |
           (std::uint64_t(b[2] & 0xfe) << 14) | (std::uint64_t(b[3]) << 7) | (b[4] >> 1);
}

void WriteStamp(unsigned char* b, std::uint64_t stamp) {
    b[0] = (b[0] & 0xf1) | ((stamp >> 29) & 0x0e);
    b[1] = (stamp >> 22) & 0xff;
    b[2] = (b[2] & 0x01) | ((stamp >> 14) & 0xfe);
    b[3] = (stamp >> 7) & 0xff;
    b[4] = (b[4] & 0x01) | ((stamp << 1) & 0xfe);
}

// Moves the clock of one block by shift ticks: the pack's SCR, kept past the SCR before, and
// the PTS and DTS of each PES packet in it that carries an MPEG-2 header. Nothing is read or
// written outside the block, and a block that is not a pack, or a packet that does not fit, is
// left as it stands.
void ShiftBlock(unsigned char* b, std::int64_t shift, std::int64_t scrBefore) {
    constexpr std::size_t kEnd = DVD_VIDEO_LB_LEN;
    const std::optional<std::uint64_t> scr = PackClock(b);
    if (!scr) return;
    const std::int64_t moved = std::max(std::int64_t(*scr) + shift, scrBefore + 1);
    WritePackClock(b, std::uint64_t(moved) & kClockMask);
    std::size_t at = 14 + (b[13] & 0x07);
    while (at + 6 <= kEnd) {
        unsigned char* packet = b + at;
        if (packet[0] != 0 || packet[1] != 0 || packet[2] != 1) return;
        const unsigned id = packet[3];
        const std::size_t size = 6 + ((std::size_t(packet[4]) << 8) | packet[5]);
        if (at + size > kEnd) return;
        // Private stream 1 (the DVD's audio and subpictures), MPEG audio and video; the system
        // header, padding and private stream 2 (the navigation packets) carry no time stamp.
        const bool stamped = id == 0xbd || (id >= 0xc0 && id <= 0xef);
        if (stamped && size >= 9 && (packet[6] & 0xc0) == 0x80) {
            const unsigned flags = packet[7] >> 6;
            const std::size_t headerEnd = 9 + std::size_t(packet[8]);
            const std::size_t stamps = flags == 3 ? 2 : flags == 2 ? 1 : 0;
            if (headerEnd <= size && 9 + 5 * stamps <= headerEnd)
                for (std::size_t i = 0; i < stamps; ++i) {
                    unsigned char* stamp = packet + 9 + 5 * i;
                    WriteStamp(stamp, (StampAt(stamp) + std::uint64_t(shift)) & kClockMask);
                }
        }
        at += size;
    }
}

// The presentation times of a VOBU's pictures, from its navigation pack's PCI packet: the start
// of the first and the end of the last. Nothing when the pack holds no PCI there.
struct VobuTimes {
    std::uint64_t start;
    std::uint64_t end;
};
std::optional<VobuTimes> PciTimes(const unsigned char* nav) {
    static constexpr unsigned char kHeader[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xd4, 0x00};
    constexpr std::size_t kPci = 45;
    if (std::memcmp(nav + kPci - sizeof kHeader, kHeader, sizeof kHeader) != 0) return std::nullopt;
    const auto word = [nav](std::size_t at) {
        return (std::uint64_t(nav[at]) << 24) | (std::uint64_t(nav[at + 1]) << 16) |
               (std::uint64_t(nav[at + 2]) << 8) | nav[at + 3];
    };
    return VobuTimes{word(kPci + 12), word(kPci + 16)};
}

}  // namespace

struct CDiscReader::Disc {
    struct Title {
        int titleSet;
        int titleNumber;  // within its title set
    };

    dvd_reader_t* dvd = nullptr;
    ifo_handle_t* vmg = nullptr;
    std::vector<Title> titles;

    // The title being read.
    std::size_t title = 0;
    ifo_handle_t* vts = nullptr;
    dvd_file_t* vobs = nullptr;
    const pgc_t* pgc = nullptr;
    int cell = 0;      // the cell being read
    int nextCell = 0;  // the cell after it, past the other angles of an angle block
    std::uint32_t nextVobu = 0;
    std::uint32_t block = 0;       // the next block of the VOBU to read
    std::uint32_t blocksLeft = 0;  // of the VOBU

    std::vector<unsigned char> held;  // blocks read and not yet handed over
    std::size_t heldAt = 0;

    // The seconds read: those of the clock runs already left (a title, or a cell whose clock
    // starts again), and where the current run's clock started and stands.
    double secondsBefore = 0;
    std::optional<std::uint64_t> runStart;
    std::uint64_t runAt = 0;

    // The engine's demuxer and muxers want one clock that never goes back, and every title, and
    // a cell whose clock starts again, starts its own. The blocks handed over are moved by shift
    // ticks, so that each such run's pictures continue where the one before it ended, at the end
    // time of its last VOBU. A run's first packs were meant to arrive well before their pictures
    // are shown, earlier than the last packs of the run before: their SCR is kept just past the
    // one before, so that the packs' clock does not go back either. A title whose clock runs on
    // throughout is handed over as it stands.
    std::int64_t shift = 0;
    std::optional<std::int64_t> shiftedEnd;  // of the last VOBU handed over, on the moved clock
    std::int64_t shiftedScr = 0;             // the last pack's, on the moved clock
    std::size_t shiftedTitle = 0;            // the title the last VOBU belonged to

    // Sets the shift for the VOBU whose navigation pack this is, and moves the pack.
    void ShiftVobu(unsigned char* nav) {
        const std::optional<VobuTimes> times = PciTimes(nav);
        const std::optional<std::uint64_t> scr = PackClock(nav);
        if (times && scr) {
            const std::int64_t start = std::int64_t(times->start);
            if (shiftedEnd) {
                const std::int64_t lastEnd = *shiftedEnd - shift;  // on the run's own clock
                const bool restarts = title != shiftedTitle || start < lastEnd ||
                                      start - lastEnd > std::int64_t{60} * 90000;
                if (restarts) shift = *shiftedEnd - start;
            }
            if (times->end >= times->start) shiftedEnd = std::int64_t(times->end) + shift;
            shiftedTitle = title;
        }
        Shift(nav, DVD_VIDEO_LB_LEN);
    }

    // Moves the blocks by the shift, noting the last pack's clock.
    void Shift(unsigned char* blocks, std::size_t size) {
        for (std::size_t at = 0; at + DVD_VIDEO_LB_LEN <= size; at += DVD_VIDEO_LB_LEN) {
            unsigned char* b = blocks + at;
            if (shift != 0) ShiftBlock(b, shift, shiftedScr);
            if (const std::optional<std::uint64_t> scr = PackClock(b))
                shiftedScr = std::max(shiftedScr, std::int64_t(*scr));
        }
    }

    double Seconds() const {
        return secondsBefore + (runStart ? double(runAt - *runStart) / 90000.0 : 0.0);
    }

    // Counts a navigation pack's clock into the seconds read.
    void Clock(const unsigned char* nav) {
        const std::optional<std::uint64_t> clock = PackClock(nav);
        if (!clock) return;
        // Going back, or leaping more than a minute, the clock has started again.
        if (!runStart || *clock < runAt || *clock - runAt > std::uint64_t{60} * 90000) {
            secondsBefore = Seconds();
            runStart = clock;
        }
        runAt = *clock;
    }

    ~Disc() {
        CloseTitle();
        if (vmg) ifoClose(vmg);
        if (dvd) DVDClose(dvd);
    }

    void CloseTitle() {
        if (vobs) DVDCloseFile(vobs);
        if (vts) ifoClose(vts);
        vobs = nullptr;
        vts = nullptr;
        pgc = nullptr;
    }

    // The chain and its first cell of a title, each index checked against its table.
    static const pgc_t* ChainOf(const ifo_handle_t* vts, int titleNumber, int* firstCell) {
        if (!vts || !vts->vts_ptt_srpt || !vts->vts_pgcit) return nullptr;
        if (titleNumber < 1 || titleNumber > vts->vts_ptt_srpt->nr_of_srpts) return nullptr;
        const ttu_t& title = vts->vts_ptt_srpt->title[titleNumber - 1];
        if (title.nr_of_ptts < 1 || !title.ptt) return nullptr;
        const int chain = title.ptt[0].pgcn;
        const int program = title.ptt[0].pgn;
        if (chain < 1 || chain > vts->vts_pgcit->nr_of_pgci_srp) return nullptr;
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[chain - 1].pgc;
        if (!pgc || !pgc->cell_playback || !pgc->program_map) return nullptr;
        if (program < 1 || program > pgc->nr_of_programs) return nullptr;
        const int cell = pgc->program_map[program - 1] - 1;
        if (cell < 0 || cell >= pgc->nr_of_cells) return nullptr;
        *firstCell = cell;
        return pgc;
    }

    // The index after the angle block that starts at cell, or after cell itself.
    static int CellAfter(const pgc_t* pgc, int cell) {
        if (pgc->cell_playback[cell].block_type != BLOCK_TYPE_ANGLE_BLOCK) return cell + 1;
        while (cell + 1 < pgc->nr_of_cells &&
               pgc->cell_playback[cell].block_mode != BLOCK_MODE_LAST_CELL)
            ++cell;
        return cell + 1;
    }

    void EnterCell(int index) {
        cell = index;
        blocksLeft = 0;
        if (cell >= pgc->nr_of_cells) return;
        nextCell = CellAfter(pgc, cell);
        nextVobu = pgc->cell_playback[cell].first_sector;
    }

    // Opens the title at index and goes to its first cell; false when it cannot be read.
    bool OpenTitle(std::size_t index) {
        CloseTitle();
        title = index;
        const Title& t = titles[index];
        vts = ifoOpen(dvd, t.titleSet);
        int first = 0;
        pgc = ChainOf(vts, t.titleNumber, &first);
        if (pgc) vobs = DVDOpenFile(dvd, t.titleSet, DVD_READ_TITLE_VOBS);
        if (!vobs) {
            qCWarning(lcEngine) << "title" << index + 1 << "of the disc cannot be read";
            CloseTitle();
            return false;
        }
        EnterCell(first);
        return true;
    }

    // Goes to the next title that can be read; false after the last.
    bool NextTitle(std::size_t from) {
        for (std::size_t index = from; index < titles.size(); ++index)
            if (OpenTitle(index)) return true;
        CloseTitle();
        return false;
    }

    // Reads the next VOBU's navigation pack into held and sets up the rest of the VOBU. False
    // at the end of the last title, and with *readError set when the disc could not be read.
    bool NextVobu(bool* readError) {
        while (pgc) {
            if (cell >= pgc->nr_of_cells) {
                if (!NextTitle(title + 1)) return false;
                continue;
            }
            const cell_playback_t& playback = pgc->cell_playback[cell];
            const std::uint32_t at = nextVobu;
            if (at < playback.first_sector || at > playback.last_sector) {
                EnterCell(nextCell);
                continue;
            }
            unsigned char nav[DVD_VIDEO_LB_LEN];
            if (DVDReadBlocks(vobs, int(at), 1, nav) != 1) {
                qCWarning(lcEngine) << "read failed at block" << at;
                *readError = true;
                return false;
            }
            held.assign(nav, nav + DVD_VIDEO_LB_LEN);
            heldAt = 0;
            Clock(nav);
            ShiftVobu(held.data());
            if (!HoldsDsi(nav)) {
                // A decoy or damaged VOBU: the cell is left, as libvlc's access leaves it.
                EnterCell(nextCell);
                return true;
            }
            dsi_t dsi;
            navRead_DSI(&dsi, nav + DSI_START_BYTE);
            // The VOBU's blocks after its navigation pack, never past its cell.
            const std::uint32_t last = std::min<std::uint32_t>(
                playback.last_sector, at + std::min(dsi.dsi_gi.vobu_ea, kMostVobuBlocks));
            block = at + 1;
            blocksLeft = last >= block ? last - block + 1 : 0;
            const std::uint32_t next = dsi.vobu_sri.next_vobu;
            // A next VOBU that does not lie ahead would read the same blocks for ever.
            if (next == SRI_END_OF_CELL || (next & 0x7fffffff) == 0) {
                const std::uint32_t left = blocksLeft;
                const std::uint32_t from = block;
                EnterCell(nextCell);
                blocksLeft = left;
                block = from;
            } else {
                nextVobu = at + (next & 0x7fffffff);
            }
            return true;
        }
        return false;
    }

    // Reads the next blocks of the VOBU into held.
    bool ReadBlocks(bool* readError) {
        const std::uint32_t count = std::min(blocksLeft, kBlocksAtOnce);
        held.resize(std::size_t(count) * DVD_VIDEO_LB_LEN);
        heldAt = 0;
        const ssize_t read = DVDReadBlocks(vobs, int(block), count, held.data());
        if (read != ssize_t(count)) {
            qCWarning(lcEngine) << "read failed at block" << block << "(" << count << "blocks)";
            held.clear();
            *readError = true;
            return false;
        }
        Shift(held.data(), held.size());
        block += count;
        blocksLeft -= count;
        return true;
    }
};

CDiscReader::CDiscReader(std::unique_ptr<Disc> disc) : disc_(std::move(disc)) {}

CDiscReader::~CDiscReader() = default;

std::unique_ptr<CDiscReader> CDiscReader::Open(const std::string& folder) {
    // libdvdread 6.1 leaks its reader when it cannot stat the path: a missing one stops here.
    std::error_code noPath;
    if (!std::filesystem::exists(folder, noPath)) return nullptr;
    auto disc = std::make_unique<Disc>();
    disc->dvd = DVDOpen2(nullptr, &kLogger, folder.c_str());
    if (!disc->dvd) return nullptr;
    disc->vmg = ifoOpen(disc->dvd, 0);
    if (!disc->vmg || !disc->vmg->tt_srpt) return nullptr;
    const tt_srpt_t& titles = *disc->vmg->tt_srpt;
    for (int i = 0; i < titles.nr_of_srpts && titles.title; ++i)
        disc->titles.push_back({titles.title[i].title_set_nr, titles.title[i].vts_ttn});

    std::unique_ptr<CDiscReader> reader(new CDiscReader(std::move(disc)));
    Disc& d = *reader->disc_;
    // The size and the rate come from the titles' own tables, read once here.
    bool readable = false;
    for (const Disc::Title& title : d.titles) {
        ifo_handle_t* vts = ifoOpen(d.dvd, title.titleSet);
        int cell = 0;
        const pgc_t* pgc = Disc::ChainOf(vts, title.titleNumber, &cell);
        if (pgc) {
            if (!readable && vts->vtsi_mat)
                reader->rate_ = TvSystemRate(vts->vtsi_mat->vts_video_attr.video_format);
            readable = true;
            for (; cell < pgc->nr_of_cells; cell = Disc::CellAfter(pgc, cell)) {
                const cell_playback_t& playback = pgc->cell_playback[cell];
                if (playback.last_sector >= playback.first_sector)
                    reader->size_ +=
                        std::uint64_t(playback.last_sector - playback.first_sector + 1) *
                        DVD_VIDEO_LB_LEN;
            }
        }
        if (vts) ifoClose(vts);
    }
    if (!readable) return nullptr;
    reader->Rewind();
    if (reader->rate_ == TvSystemRate(0)) {
        // The first VOBUs tell a film from video: a GOP is at most 18 pictures of 525 lines.
        std::vector<unsigned char> start(std::size_t{256} * 1024);
        std::size_t got = 0;
        while (got < start.size()) {
            const std::ptrdiff_t read = reader->Read(start.data() + got, start.size() - got);
            if (read <= 0) break;
            got += std::size_t(read);
        }
        if (CarriesPulldown(start.data(), got)) reader->rate_ = kFilmRate;
        reader->Rewind();
    }
    return reader;
}

void CDiscReader::Rewind() {
    failed_ = false;
    offset_ = 0;
    seconds_ = 0;
    disc_->secondsBefore = 0;
    disc_->runStart.reset();
    disc_->shift = 0;
    disc_->shiftedEnd.reset();
    disc_->shiftedScr = 0;
    disc_->held.clear();
    disc_->heldAt = 0;
    disc_->NextTitle(0);
}

float CDiscReader::Fraction() const {
    if (size_ == 0) return 0.0f;
    return float(std::min(1.0, double(offset_.load()) / double(size_)));
}

bool CDiscReader::Seek(std::uint64_t offset) {
    if (offset == offset_) return true;
    if (offset != 0) return false;
    Rewind();
    return true;
}

std::ptrdiff_t CDiscReader::Read(unsigned char* buffer, std::size_t length) {
    Disc& d = *disc_;
    while (d.heldAt == d.held.size()) {
        bool readError = false;
        const bool more = d.blocksLeft > 0 ? d.ReadBlocks(&readError) : d.NextVobu(&readError);
        if (readError) {
            failed_ = true;
            return -1;
        }
        if (!more) return 0;
    }
    const std::size_t count = std::min(length, d.held.size() - d.heldAt);
    std::memcpy(buffer, d.held.data() + d.heldAt, count);
    d.heldAt += count;
    offset_ += count;
    seconds_ = d.Seconds();
    return std::ptrdiff_t(count);
}

}  // namespace zentavo
