// The one file that speaks to libdvdread. libdvdread finds the device behind a mounted disc and
// descrambles an encrypted one through the system's libdvdcss, as libvlc's own access does.
#include "rip/vlc/DiscReader.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include "rip/vlc/EngineLibraries.h"

#include <QLoggingCategory>
#include <QString>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace zentavo {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace {

// libdvdread's own words go to the debug level: it calls a disc folder without a device behind
// it an error on every rip. A read that fails is reported by the reader itself.
void LogDvdRead(void*, dvd_logger_level_t, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcEngine).noquote() << "libdvdread:" << text;
}

const dvd_logger_cb kLogger = {&LogDvdRead};

// The title VOBs of one title set at a time, read through libdvdread.
class DvdReadBlockSource final : public IBlockSource {
  public:
    explicit DvdReadBlockSource(dvd_reader_t* dvd) : dvd_(dvd) {}
    ~DvdReadBlockSource() override {
        Close();
        Dvdread().DVDClose(dvd_);
    }
    DvdReadBlockSource(const DvdReadBlockSource&) = delete;
    DvdReadBlockSource& operator=(const DvdReadBlockSource&) = delete;

    bool OpenTitleSet(unsigned titleSet) override {
        Close();
        vobs_ = Dvdread().DVDOpenFile(dvd_, int(titleSet), DVD_READ_TITLE_VOBS);
        return vobs_ != nullptr;
    }
    std::size_t ReadBlocks(std::uint32_t sector, std::size_t count, std::uint8_t* out) override {
        if (!vobs_) return 0;
        const ssize_t read = Dvdread().DVDReadBlocks(vobs_, int(sector), count, out);
        return read > 0 ? std::size_t(read) : 0;
    }
    void Close() override {
        if (vobs_) Dvdread().DVDCloseFile(vobs_);
        vobs_ = nullptr;
    }

  private:
    dvd_reader_t* dvd_;
    dvd_file_t* vobs_ = nullptr;
};

// The cells of a title's chain from its first chapter on, each index checked against its table;
// no cells when the title set's tables do not lead to them.
void ReadChain(const ifo_handle_t* vts, int titleNumber, VobTitle& out) {
    if (!vts || !vts->vts_ptt_srpt || !vts->vts_pgcit) return;
    if (titleNumber < 1 || titleNumber > vts->vts_ptt_srpt->nr_of_srpts) return;
    const ttu_t& title = vts->vts_ptt_srpt->title[titleNumber - 1];
    if (title.nr_of_ptts < 1 || !title.ptt) return;
    const int chain = title.ptt[0].pgcn;
    const int program = title.ptt[0].pgn;
    if (chain < 1 || chain > vts->vts_pgcit->nr_of_pgci_srp) return;
    const pgc_t* pgc = vts->vts_pgcit->pgci_srp[chain - 1].pgc;
    if (!pgc || !pgc->cell_playback || !pgc->program_map) return;
    if (program < 1 || program > pgc->nr_of_programs) return;
    const int cell = pgc->program_map[program - 1] - 1;
    if (cell < 0 || cell >= pgc->nr_of_cells) return;
    for (int i = 0; i < pgc->nr_of_cells; ++i) {
        const cell_playback_t& playback = pgc->cell_playback[i];
        out.cells.push_back({playback.first_sector, playback.last_sector,
                             playback.block_type == BLOCK_TYPE_ANGLE_BLOCK,
                             playback.block_mode == BLOCK_MODE_LAST_CELL});
    }
    out.firstCell = std::size_t(cell);
    if (vts->vtsi_mat) out.videoFormat = unsigned(vts->vtsi_mat->vts_video_attr.video_format);
}

// The titles of the disc's title table, in its order.
std::vector<VobTitle> ReadTitles(dvd_reader_t* dvd, bool* found) {
    std::vector<VobTitle> titles;
    ifo_handle_t* vmg = Dvdread().ifoOpen(dvd, 0);
    *found = vmg && vmg->tt_srpt;
    if (*found) {
        const tt_srpt_t& table = *vmg->tt_srpt;
        for (int i = 0; i < table.nr_of_srpts && table.title; ++i) {
            VobTitle title;
            title.titleSet = table.title[i].title_set_nr;
            ifo_handle_t* vts = Dvdread().ifoOpen(dvd, int(title.titleSet));
            // A title set whose IFO (and its backup) cannot be read is a damaged disc, not a
            // title to leave out.
            title.tablesMissing = vts == nullptr;
            ReadChain(vts, table.title[i].vts_ttn, title);
            if (vts) Dvdread().ifoClose(vts);
            titles.push_back(std::move(title));
        }
    }
    if (vmg) Dvdread().ifoClose(vmg);
    return titles;
}

// The cells of a part's chapters in its angle: one run of cells for each stretch of chapters
// that follow one another, so that the clock runs on over a chapter left out instead of
// keeping its gap. Each index is checked against its table; no runs when the tables do not
// lead to the chain.
std::vector<VobTitle> ReadPart(dvd_reader_t* dvd, const DiscPart& part) {
    std::vector<VobTitle> runs;
    ifo_handle_t* vts = Dvdread().ifoOpen(dvd, part.titleSet);
    if (!vts) return runs;
    const pgc_t* pgc = nullptr;
    if (vts->vts_pgcit && part.chain <= vts->vts_pgcit->nr_of_pgci_srp)
        pgc = vts->vts_pgcit->pgci_srp[part.chain - 1].pgc;
    // The chain's angles: the cells of its largest angle block, one outside any block.
    int angles = 1;
    if (pgc && pgc->cell_playback) {
        int inBlock = 0;
        for (int i = 0; i < pgc->nr_of_cells; ++i) {
            const cell_playback_t& playback = pgc->cell_playback[i];
            if (playback.block_type != BLOCK_TYPE_ANGLE_BLOCK) continue;
            if (playback.block_mode == BLOCK_MODE_FIRST_CELL) inBlock = 0;
            angles = std::max(angles, ++inBlock);
        }
    }
    if (pgc && pgc->cell_playback && pgc->program_map && part.angle <= angles) {
        std::int32_t previous = -1;
        for (std::size_t k = 0; k < part.chapters.size(); ++k) {
            const std::int32_t chapter = part.chapters[k];
            if (chapter > pgc->nr_of_programs) break;
            const int first = pgc->program_map[chapter - 1] - 1;
            const int end =
                chapter < pgc->nr_of_programs ? pgc->program_map[chapter] - 1 : pgc->nr_of_cells;
            if (first < 0 || end > pgc->nr_of_cells || first >= end) continue;
            if (chapter != previous + 1 || runs.empty()) {
                runs.emplace_back();
                runs.back().titleSet = unsigned(part.titleSet);
                if (vts->vtsi_mat)
                    runs.back().videoFormat = unsigned(vts->vtsi_mat->vts_video_attr.video_format);
            }
            previous = chapter;
            // Of an angle block, the cell of the part's angle alone: cells are counted from the
            // block's first.
            int inBlock = 0;
            for (int i = first; i < end; ++i) {
                const cell_playback_t& playback = pgc->cell_playback[i];
                const bool angled = playback.block_type == BLOCK_TYPE_ANGLE_BLOCK;
                if (angled && playback.block_mode == BLOCK_MODE_FIRST_CELL) inBlock = 0;
                if (angled && ++inBlock != part.angle) continue;
                runs.back().cells.push_back(
                    {playback.first_sector, playback.last_sector, false, false, false});
            }
            // A stretch that ends before the chain does takes the sound of the cell after it.
            const bool nextChosen =
                k + 1 < part.chapters.size() && part.chapters[k + 1] == chapter + 1;
            if (!nextChosen && end < pgc->nr_of_cells &&
                pgc->cell_playback[end].block_type != BLOCK_TYPE_ANGLE_BLOCK)
                runs.back().cells.push_back({pgc->cell_playback[end].first_sector,
                                             pgc->cell_playback[end].last_sector, false, false,
                                             true});
        }
    }
    Dvdread().ifoClose(vts);
    std::erase_if(runs, [](const VobTitle& run) { return run.cells.empty(); });
    return runs;
}

}  // namespace

CDiscReader::CDiscReader(std::unique_ptr<CVobStream> stream, DiscAttributes attributes)
    : stream_(std::move(stream)), attributes_(std::move(attributes)) {}

CDiscReader::~CDiscReader() = default;

std::unique_ptr<CDiscReader> CDiscReader::Open(const std::string& folder,
                                               const BlockSourceDecorator& decorate,
                                               const std::optional<DiscPart>& part) {
    // libdvdread 6.1 leaks its reader when it cannot stat the path: a missing one stops here.
    std::error_code noPath;
    if (!std::filesystem::exists(folder, noPath)) return nullptr;
    if (!LoadedDvdread()) return nullptr;
    dvd_reader_t* dvd = Dvdread().DVDOpen2(nullptr, &kLogger, folder.c_str());
    if (!dvd) return nullptr;
    std::unique_ptr<IBlockSource> source = std::make_unique<DvdReadBlockSource>(dvd);
    bool found = false;
    std::vector<VobTitle> titles = part ? ReadPart(dvd, *part) : ReadTitles(dvd, &found);
    if (part) found = !titles.empty();
    if (!found) return nullptr;
    DiscAttributes attributes = ReadDiscAttributes(dvd, titles);
    if (decorate) source = decorate(std::move(source));
    std::unique_ptr<CVobStream> stream =
        CVobStream::Open(std::move(titles), std::move(source), [](const std::string& text) {
            qCWarning(lcEngine).noquote() << QString::fromStdString(text);
        });
    if (!stream) return nullptr;
    return std::unique_ptr<CDiscReader>(new CDiscReader(std::move(stream), std::move(attributes)));
}

}  // namespace zentavo

namespace zentavo {

void CDiscReader::SetShare(StreamShare share) {
    window_ = std::make_unique<CStreamWindow>(*stream_, share);
}

void CDiscReader::Rewind() {
    if (window_)
        window_->Rewind();
    else
        stream_->Rewind();
}

bool CDiscReader::Seek(std::uint64_t offset) {
    if (!window_) return stream_->Seek(offset);
    if (offset == window_->Handed()) return true;
    if (offset != 0) return false;
    window_->Rewind();
    return true;
}

std::ptrdiff_t CDiscReader::Read(unsigned char* buffer, std::size_t length) {
    return window_ ? window_->Read(buffer, length) : stream_->Read(buffer, length);
}

float CDiscReader::Fraction() const {
    if (!window_) return stream_->Fraction();
    const std::uint64_t size = stream_->Size();
    return size == 0 ? 0.0f : float(std::min(1.0, double(window_->Handed()) / double(size)));
}

std::optional<double> CDiscReader::StretchSeconds() const {
    if (!window_ || !window_->Start() || !window_->End()) return std::nullopt;
    const std::optional<double> start = stream_->ClockAt(*window_->Start());
    const std::optional<double> end = stream_->ClockAt(*window_->End());
    if (!start || !end) return std::nullopt;
    return *end - *start;
}

double CDiscReader::Seconds() const {
    if (!window_) return stream_->Seconds();
    const std::optional<std::uint64_t> start = window_->Start();
    if (!start) return 0;
    const std::optional<double> clock = stream_->ClockAt(*start);
    if (!clock) return 0;
    return std::max(0.0, stream_->Seconds() - stream_->ReachedAt(*clock).seconds);
}

CVobStream::Reached CDiscReader::ReachedAt(double seconds) const {
    if (!window_) return stream_->ReachedAt(seconds);
    const std::optional<std::uint64_t> start = window_->Start();
    const std::optional<double> clock = start ? stream_->ClockAt(*start) : std::nullopt;
    if (!clock) return {};
    const CVobStream::Reached first = stream_->ReachedAt(*clock);
    const CVobStream::Reached reached = stream_->ReachedAt(*clock + seconds);
    return {std::max(0.0f, reached.fraction - first.fraction),
            std::max(0.0, reached.seconds - first.seconds)};
}

}  // namespace zentavo
