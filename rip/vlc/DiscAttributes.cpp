// The disc's attributes read with libdvdread, beside the disc reader.
#include "rip/vlc/DiscAttributes.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include "rip/vlc/EngineLibraries.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace zentavo {

namespace {

// Enough blocks for every stream of a title to have shown itself: a VOBU of a pressed disc
// holds a few hundred blocks and interleaves all of its streams.
constexpr std::uint32_t kScanBlocks = 512;

bool IsLetter(int c) {
    return c >= 'a' && c <= 'z';
}

void ReadTables(ifo_handle_t* vts, DiscAttributes& out) {
    if (!vts || !vts->vtsi_mat) return;
    const vtsi_mat_t& mat = *vts->vtsi_mat;
    const video_attr_t& video = mat.vts_video_attr;
    const unsigned lines = video.video_format == 1 ? 576 : 480;
    static constexpr unsigned kWidths[] = {720, 704, 352, 352};
    out.picture =
        DiscPicture{kWidths[video.picture_size & 3], video.picture_size == 3 ? lines / 2 : lines,
                    video.display_aspect_ratio == 3};
    const unsigned count = std::min<unsigned>(mat.nr_of_vts_audio_streams, 8);
    for (unsigned i = 0; i < count; ++i) {
        const audio_attr_t& audio = mat.vts_audio_attr[i];
        const StreamKey key = DvdAudioStreamKey(audio.audio_format, i);
        // A hostile IFO may hold any bytes: only a code of two letters goes into the chain.
        const int first = std::tolower(audio.lang_code >> 8);
        const int second = std::tolower(audio.lang_code & 0xFF);
        if (key == 0 || audio.lang_type != 1 || !IsLetter(first) || !IsLetter(second)) continue;
        out.languages.push_back({key, {char(first), char(second)}});
    }
}

void ScanStart(dvd_reader_t* dvd, const VobTitle& title, DiscAttributes& out) {
    if (!title.Readable()) return;
    const VobCell& cell = title.cells[title.firstCell];
    if (cell.lastSector < cell.firstSector) return;
    dvd_file_t* vobs = Dvdread().DVDOpenFile(dvd, int(title.titleSet), DVD_READ_TITLE_VOBS);
    if (!vobs) return;
    const std::uint32_t blocks = std::min(cell.lastSector - cell.firstSector + 1, kScanBlocks);
    std::vector<std::uint8_t> bytes(std::size_t{blocks} * DVD_VIDEO_LB_LEN);
    const ssize_t read = Dvdread().DVDReadBlocks(vobs, int(cell.firstSector), blocks, bytes.data());
    Dvdread().DVDCloseFile(vobs);
    if (read <= 0) return;
    out.streams = StreamsInDemuxOrder(bytes.data(), std::size_t(read) * DVD_VIDEO_LB_LEN);
}

}  // namespace

DiscAttributes ReadDiscAttributes(dvd_reader_s* dvd, const std::vector<VobTitle>& titles) {
    DiscAttributes out;
    const auto first =
        std::find_if(titles.begin(), titles.end(), [](const VobTitle& t) { return t.Readable(); });
    if (!dvd || first == titles.end()) return out;
    ifo_handle_t* vts = Dvdread().ifoOpen(dvd, int(first->titleSet));
    ReadTables(vts, out);
    if (vts) Dvdread().ifoClose(vts);
    ScanStart(dvd, *first, out);
    return out;
}

}  // namespace zentavo
