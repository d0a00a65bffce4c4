// Loading and decoding of "video_ts.ifo" and "vts_%02d_0.ifo".
//
// Offsets and counts inside the tables come from the disc and are followed as they are, but
// never beyond the bytes held (a table's buffer: at least 2048 bytes, zero past the end of
// the file). What reaches beyond them is dropped without a message of its own:
// - a "PGCI" search pointer beyond the held bytes ends the list of program chains;
// - a program chain whose header (up to its byte 0x0EB) lies beyond them is not delivered;
// - of a program map only the bytes held are taken, and the number of programs shrinks to
//   match, so chapters never index past the map;
// - the cell list of a chain ends at the first cell whose playback or position entry is not
//   wholly held.
#include "ifo/IfoReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Format.h"

namespace zentavo {

namespace {

constexpr std::uint32_t kSectorSize = 2048;
// A table larger than this cannot be had: real tables are far smaller, and a damaged end
// address must not make the reader claim gigabytes.
constexpr std::uint64_t kMaxTableLength = std::uint64_t{256} * 1024 * 1024;

// One past the last header field read, the two-byte offset at 0x0EA: 0x0EA + 2 = 0x0EC.
constexpr std::uint64_t kPgcHeaderEnd = 0x0EC;

std::string BaseName(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Refuses an oversized request before it reaches the heap and turns a failed allocation into
// false, so such a table costs a message in LoadTable and does not end the load.
bool AllocateZeroed(std::vector<std::uint8_t>& buffer, std::uint64_t size) {
    if (size > kMaxTableLength) return false;
    try {
        buffer.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

CIfoReader::~CIfoReader() {
    // Parse closes the file on its normal path; this covers a file still open because an exception
    // left Parse early.
    if (file_) file_->Close();
}

const char* CIfoReader::TableName(IfoTable table) {
    switch (table) {
        case IfoTable::Mat:
            return "MAT";
        case IfoTable::Pgci:
            return "PGCI";
        case IfoTable::Tmapti:
            return "TMAPTI";
        case IfoTable::TitleCellAddr:
            return "TITLE_CELL_ADDR";
        case IfoTable::TitleVobuAddrMap:
            return "TITLE_VOBU_ADDR_MAP";
        case IfoTable::Count:
            break;
    }
    return "";
}

// The view borrows the slot's buffer: loading the same table again replaces that buffer and leaves
// earlier views dangling.
ByteView CIfoReader::Table(IfoTable table) const {
    const TableSlot& slot = Slot(table);
    return ByteView(slot.buffer.data(), slot.buffer.size());
}

void CIfoReader::ReportError(const std::string& text) {
    messages_.push_back(fileName_ + " : " + text);
}

// Works in two stages. While the file is open, the MAT is loaded, its first twelve bytes tell the
// kind, and for a title set four more tables follow. After the close, everything is decoded from
// the held buffers alone. A failure in the first stage leaves a message, and decoding goes on with
// the tables that are held.
IfoContents CIfoReader::Parse(const std::string& path, VideoAttributeField field,
                              std::size_t cellAllowance) {
    kind_ = IfoKind::None;
    // Must be set before the first ReportError, which puts this name in front of its text.
    fileName_ = BaseName(path);

    file_ = files_.OpenRead(path);
    if (!file_) {
        ReportError("file open error");
    } else if (LoadTable(0, IfoTable::Mat) == kLoaded) {
        const ByteView mat = Table(IfoTable::Mat);
        if (std::memcmp(mat.data(), "DVDVIDEO-VTS", 12) == 0) {
            kind_ = IfoKind::Vts;
            const std::pair<IfoTable, std::uint32_t> pointers[] = {
                {IfoTable::Pgci, 0x0CC},
                {IfoTable::Tmapti, 0x0D4},
                {IfoTable::TitleCellAddr, 0x0E0},
                {IfoTable::TitleVobuAddrMap, 0x0E4},
            };
            // The MAT gives each table's start as a sector number. The result is not looked at: a
            // table that is absent or fails leaves its message, and the next one is still tried.
            for (const auto& [table, at] : pointers) LoadTable(ReadBE32(mat.data() + at), table);
        } else if (std::memcmp(mat.data(), "DVDVIDEO-VMG", 12) == 0) {
            kind_ = IfoKind::Vmg;
        } else {
            ReportError("IFO Hdr error");
        }
        file_->Close();
        file_.reset();
    }

    IfoContents contents;
    contents.kind = kind_;
    if (Holds(IfoTable::Mat)) contents.video = DecodeVideoAttributes(field);
    if (Holds(IfoTable::Mat) && kind_ == IfoKind::Vts) contents.audio = DecodeAudioStreams();
    if (Holds(IfoTable::Tmapti)) CheckTableEnd(IfoTable::Tmapti, 4);
    if (Holds(IfoTable::Pgci))
        contents.chains = DecodeProgramChains(cellAllowance, contents.chainsCut);
    if (Holds(IfoTable::TitleCellAddr)) contents.cellAddresses = DecodeCellAddresses();
    if (Holds(IfoTable::TitleVobuAddrMap)) CheckTableEnd(IfoTable::TitleVobuAddrMap, 0);
    if (auto vmg = MakeVmgInfo()) contents.vmg = *vmg;
    return contents;
}

// The table's length stands in its own opening bytes, so one sector is read first, and a longer
// table is then read again whole from its start. The slot is filled only once the allocations have
// succeeded; the earlier returns leave it as it was.
int CIfoReader::LoadTable(std::uint32_t sector, IfoTable table) {
    const std::uint32_t offset = sector * kSectorSize;  // 32-bit, as the MAT's pointers are
    const std::uint64_t fileLength = file_->GetLength();
    // Sector 0 is the MAT's own place, so a zero pointer means there is no such table. A start at
    // or past the file's end is treated alike, which also keeps the subtraction below from
    // wrapping.
    if (fileLength <= offset || (offset == 0 && table != IfoTable::Mat)) {
        ReportError(Format("null record entry in %s", TableName(table)));
        return kNoTable;
    }
    const std::uint64_t remaining = fileLength - offset;

    std::vector<std::uint8_t> buffer;
    if (!AllocateZeroed(buffer, kSectorSize)) {
        ReportError(Format("Memory error in %s", TableName(table)));
        return kNoMemory;
    }
    file_->Seek(offset);
    std::size_t bytesRead = file_->Read(buffer.data(), kSectorSize);

    std::uint64_t length = kSectorSize;
    // The stored end address is that of the last byte, so the length is one more: 4095 means 4096
    // bytes. The VOBU map keeps it in its first four bytes, the other tables in bytes 4 to 7, and
    // the MAT is taken as one sector.
    if (table == IfoTable::TitleVobuAddrMap)
        length = std::uint64_t{ReadBE32(buffer.data())} + 1;
    else if (table != IfoTable::Mat)
        length = std::uint64_t{ReadBE32(buffer.data() + 4)} + 1;
    // A damaged end address is cut to what the file still has: with 3000 bytes left, an end of
    // 9999 gives a length of 3000, not 10000.
    length = std::min(length, remaining);

    // A shorter table keeps the full sector buffer with its zero tail, which is why the MAT's
    // fixed offsets can be read even from a very short file.
    if (length > kSectorSize) {
        buffer.clear();
        buffer.shrink_to_fit();
        if (!AllocateZeroed(buffer, length)) {
            ReportError(Format("Memory error in %s", TableName(table)));
            return kNoMemoryWhole;
        }
        file_->Seek(offset);
        bytesRead = file_->Read(buffer.data(), static_cast<std::size_t>(length));
    }

    TableSlot& slot = Slot(table);
    slot.buffer = std::move(buffer);
    slot.length = static_cast<std::uint32_t>(length);

    // The slot already has the buffer at this point, so a short read is reported without
    // discarding what arrived.
    if (bytesRead < length) {
        ReportError(Format("Eof error record %s (%d/%d)", TableName(table),
                           static_cast<int>(slot.length), static_cast<int>(bytesRead)));
        return kShortRead;
    }
    return kLoaded;
}

// Returns an address that lies inside the held bytes. With 2048 held, 2047 passes unchanged, while
// 2048 is reported and becomes 2047.
std::uint32_t CIfoReader::CheckEndAddress(IfoTable table, std::uint32_t endAddress) {
    const std::uint32_t held = HeldLength(table);
    if (endAddress >= held) {
        ReportError(Format("Length error in %s", TableName(table)));
        return held - 1;
    }
    return endAddress;
}

// Serves only to report a wrong end address; the corrected value is dropped.
void CIfoReader::CheckTableEnd(IfoTable table, std::uint64_t endAddressOffset) {
    std::uint32_t end = 0;
    Table(table).BE32(endAddressOffset, end);
    CheckEndAddress(table, end);
}

std::unique_ptr<VmgInfo> CIfoReader::MakeVmgInfo() const {
    if (kind_ != IfoKind::Vmg || !Holds(IfoTable::Mat)) return nullptr;
    const ByteView mat = Table(IfoTable::Mat);
    auto info = std::make_unique<VmgInfo>();
    mat.U8(0x023, info->regionMask);
    mat.BE16(0x026, info->volumeCount);
    mat.BE16(0x028, info->volumeNumber);
    return info;
}

// Splits two packed bytes into texts. For example, 0x5D and 0x01 give compression 1 "MPEG 2",
// system 1 "PAL", aspect 3 "16:9", resolution 0 of the PAL row "720x576", and source "film".
VideoAttributes CIfoReader::DecodeVideoAttributes(VideoAttributeField field) const {
    const ByteView mat = Table(IfoTable::Mat);
    std::uint8_t a = 0, b = 0;
    mat.U8(static_cast<std::uint16_t>(field), a);
    mat.U8(static_cast<std::uint16_t>(field) + 1u, b);

    // Codes the standard reserves get the empty text.
    static const char* const kCompression[] = {"MPEG 1", "MPEG 2", "", ""};
    static const char* const kTvSystem[] = {"NTSC", "PAL", "", ""};
    static const char* const kAspect[] = {"4:3", "reserved1", "reserved2", "16:9"};
    static const char* const kResolution[2][8] = {
        {"720x480", "704x480", "352x480", "352x240", "", "", "", ""},
        {"720x576", "704x576", "352x576", "352x288", "", "", "", ""},
    };

    const unsigned t = (a >> 4) & 3u;
    const unsigned r = (b >> 3) & 7u;
    VideoAttributes video;
    video.compression = kCompression[(a >> 6) & 3u];
    video.tvSystem = kTvSystem[t];
    video.aspectRatio = kAspect[(a >> 2) & 3u];
    video.panScan = (a & 0x02) ? "no" : "yes";
    // The table has rows for NTSC and PAL only; the reserved systems 2 and 3 would index past it.
    video.resolution = t < 2 ? kResolution[t][r] : "";
    video.letterbox = (b & 0x04) == 0 ? "no" : ((a & 0x01) ? "not auto" : "auto");
    video.source = t == 1 ? ((b & 0x01) ? "film" : "camera") : "";
    return video;
}

std::vector<AudioStream> CIfoReader::DecodeAudioStreams() {
    const ByteView mat = Table(IfoTable::Mat);
    constexpr std::uint16_t kCountAt = 0x202, kFirstAt = 0x204, kEntrySize = 8;
    constexpr std::uint16_t kMostStreams = 8;
    std::uint16_t count = 0;
    if (!mat.BE16(kCountAt, count)) return {};
    // The count comes from the disc, so a larger one is reported and the first eight entries are
    // still decoded.
    if (count > kMostStreams) {
        ReportError(
            Format("audio stream count %u past %u", unsigned{count}, unsigned{kMostStreams}));
        count = kMostStreams;
    }
    static const char* const kCoding[] = {"AC-3", "", "MPEG-1", "MPEG-2", "LPCM", "", "DTS", ""};
    std::vector<AudioStream> streams;
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::uint16_t>(kFirstAt + i * kEntrySize);
        std::uint8_t mode = 0, format = 0, first = 0, second = 0;
        if (!mat.U8(at, mode) || !mat.U8(at + 1u, format) || !mat.U8(at + 2u, first) ||
            !mat.U8(at + 3u, second))
            break;
        AudioStream stream;
        stream.number = i + 1;
        stream.coding = kCoding[(mode >> 5) & 7u];
        // The low three bits hold one less than the number of channels: 5 means 6.
        stream.channels = (format & 7) + 1;
        // The language code counts only where the language type says one is given, and only
        // as two letters: a disc author's spaces or zeros name no language.
        const auto letter = [](std::uint8_t c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        };
        if (((mode >> 2) & 3u) == 1 && letter(first) && letter(second)) {
            // Setting bit 0x20 lowers an ASCII letter ('E' 0x45 becomes 'e' 0x65), which holds
            // only because both bytes were tested as letters.
            stream.language = {static_cast<char>(first | 0x20), static_cast<char>(second | 0x20)};
        }
        streams.push_back(std::move(stream));
    }
    return streams;
}

namespace {

// The program chain at offset in "PGCI"; nothing when its header does not lie in the held bytes.
std::optional<ProgramChain> DecodeProgramChain(const ByteView& pgci, std::uint32_t offset) {
    // The view runs from the chain's start to the table's end. For an offset past the end, min
    // makes the length 0 instead of letting the subtraction wrap, Sub yields an empty view, and
    // the header test refuses it.
    const ByteView pgc =
        pgci.Sub(offset, pgci.size() - std::min<std::uint64_t>(offset, pgci.size()));
    if (!pgc.Has(0, kPgcHeaderEnd)) return std::nullopt;

    ProgramChain chain;
    std::uint8_t programs = 0, cellCount = 0;
    pgc.U8(0x002, programs);
    pgc.U8(0x003, cellCount);
    std::uint16_t mapAt = 0, playbackAt = 0, positionAt = 0;
    // These three offsets count from the chain's start, not the table's, so they are followed
    // within pgc.
    pgc.BE16(0x0E6, mapAt);
    pgc.BE16(0x0E8, playbackAt);
    pgc.BE16(0x0EA, positionAt);

    for (std::uint32_t p = 0; p < programs; ++p) {
        std::uint8_t entry = 0;
        if (!pgc.U8(std::uint64_t{mapAt} + p, entry)) break;
        chain.programMap.push_back(entry);
    }

    std::uint16_t previousVob = 0, previousCell = 0;
    for (std::uint32_t k = 0; k < cellCount; ++k) {
        // Sub gives a whole entry or an empty view, so a size of 0 below means the entry is not
        // fully held.
        const ByteView playback = pgc.Sub(std::uint64_t{playbackAt} + 24 * std::uint64_t{k}, 24);
        const ByteView position = pgc.Sub(std::uint64_t{positionAt} + 4 * std::uint64_t{k}, 4);
        if (!playback.size() || !position.size()) break;

        std::uint16_t vob = ReadBE16(position.data());
        // A zero id is filled in as one more than the previous cell's, counting from 1 at the
        // chain's start: stored ids 3, 0, 0 become 3, 4, 5. The cell id below follows the same
        // rule.
        if (vob == 0) vob = static_cast<std::uint16_t>(previousVob + 1);
        std::uint16_t cellId = position.data()[3];
        if (cellId == 0) cellId = static_cast<std::uint16_t>(previousCell + 1);
        previousVob = vob;
        previousCell = cellId;

        CellPlayback cell;
        cell.position = static_cast<std::int32_t>(k);
        cell.category = playback.data()[0];
        cell.vobId = vob;
        cell.cellId = cellId;
        cell.firstSector = ReadBE32(playback.data() + 8);
        cell.lastSector = ReadBE32(playback.data() + 20);
        cell.duration = BcdTimeToSeconds(playback.data() + 4);
        chain.cells.push_back(cell);
    }
    return chain;
}

}  // namespace

// Chains are delivered whole or not at all. With an allowance of 500 and chains of 200, 250 and
// 100 cells, the running sum reaches 200, 450 and 550: the first two are kept, the third and all
// after it are left out, and cut is set. It is not cleared here, so the caller supplies its
// starting value.
std::vector<ProgramChain> CIfoReader::DecodeProgramChains(std::size_t cellAllowance, bool& cut) {
    const ByteView pgci = Table(IfoTable::Pgci);
    std::vector<ProgramChain> chains;
    std::size_t cells = 0;
    std::uint16_t count = 0;
    pgci.BE16(0, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t offset = 0;
        // Search pointers are 8 bytes each after an 8-byte header, with the chain's offset in
        // their second half: at byte 12 for the first, 20 for the second.
        if (!pgci.BE32(8 + 8 * std::uint64_t{i} + 4, offset)) break;
        auto chain = DecodeProgramChain(pgci, offset);
        // An undecodable chain is passed over and counts toward neither limit.
        if (!chain) continue;
        // Tested after decoding, so the message appears only when one more readable chain exists
        // than the limit allows.
        if (chains.size() == kMaxProgramChains) {
            ReportError(
                Format("Too many program chains in PGCI, the first %u read", kMaxProgramChains));
            break;
        }
        cells += chain->cells.size();
        if (cells > cellAllowance) {
            cut = true;
            break;
        }
        chains.push_back(std::move(*chain));
    }
    return chains;
}

std::vector<CellAddress> CIfoReader::DecodeCellAddresses() {
    const ByteView table = Table(IfoTable::TitleCellAddr);
    std::vector<CellAddress> entries;
    std::uint32_t end = 0;
    table.BE32(4, end);
    end = CheckEndAddress(IfoTable::TitleCellAddr, end);
    // Without this return the unsigned subtraction below would wrap to a huge count.
    if (end < 7) return entries;  // too short for a single entry
    // Entries of 12 bytes follow an 8-byte header, and end is the last byte's address: 31 gives 24
    // / 12 = 2 entries, 30 gives only 1, as a partial entry is dropped.
    const std::uint32_t count = (end - 7) / 12;
    for (std::uint32_t k = 0; k < count; ++k) {
        const ByteView entry = table.Sub(8 + 12 * std::uint64_t{k}, 12);
        if (!entry.size()) break;
        CellAddress address;
        address.position = static_cast<std::int32_t>(k);
        address.vobId = ReadBE16(entry.data());
        address.cellId = entry.data()[2];
        address.firstSector = ReadBE32(entry.data() + 4);
        address.lastSector = ReadBE32(entry.data() + 8);
        entries.push_back(address);
    }
    return entries;
}

}  // namespace zentavo
