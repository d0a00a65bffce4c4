// The reader of a disc's navigation files: one object reads one IFO file, loads its tables as
// whole blocks and decodes them into plain records; every problem becomes a message line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "ifo/Bytes.h"
#include "ifo/IfoRecords.h"
#include "platform/FileSystem.h"

namespace zentavo {

enum class IfoTable : std::size_t { Mat, Pgci, Tmapti, TitleCellAddr, TitleVobuAddrMap, Count };

// Program chains read from one title set's "PGCI": real title sets hold a few hundred at most,
// while a damaged table can point at the same bytes tens of thousands of times.
inline constexpr std::uint32_t kMaxProgramChains = 4096;

// Which of the MAT's two video attribute fields gives the seven video texts.
enum class VideoAttributeField : std::uint16_t {
    Menus = 0x100,   // the only field of "video_ts.ifo"
    Titles = 0x200,  // a title set's own titles
};

// Results of LoadTable.
enum LoadResult : int {
    kLoaded = 0,
    kNoTable = 1,
    kNoMemory = 2,
    kNoMemoryWhole = 3,
    kShortRead = 4
};

class CIfoReader {
  public:
    CIfoReader(IFileSystem& files, MessageList& messages) : files_(files), messages_(messages) {}
    virtual ~CIfoReader();
    CIfoReader(const CIfoReader&) = delete;
    CIfoReader& operator=(const CIfoReader&) = delete;

    // Reads the file completely and returns what it holds. Program chains are decoded while
    // their cells stay within cellAllowance; the rest are left out and chainsCut says so.
    IfoContents Parse(const std::string& path,
                      VideoAttributeField field = VideoAttributeField::Titles,
                      std::size_t cellAllowance = SIZE_MAX);
    // The disc facts, when the file was a video manager file.
    std::unique_ptr<VmgInfo> MakeVmgInfo() const;

    IfoKind Kind() const { return kind_; }
    // The table's held bytes (its buffer; at least 2048 bytes once held) and held length.
    ByteView Table(IfoTable table) const;
    std::uint32_t HeldLength(IfoTable table) const { return Slot(table).length; }
    bool Holds(IfoTable table) const { return !Slot(table).buffer.empty(); }

    int LoadTable(std::uint32_t sector, IfoTable table);
    void ReportError(const std::string& text);
    // End-address check: an end address at or beyond the held length was cut short by the end
    // of the file; it is reported and the last held byte is used instead.
    std::uint32_t CheckEndAddress(IfoTable table, std::uint32_t endAddress);

    static const char* TableName(IfoTable table);

  private:
    struct TableSlot {
        std::vector<std::uint8_t> buffer;
        std::uint32_t length = 0;
    };
    const TableSlot& Slot(IfoTable t) const { return tables_[static_cast<std::size_t>(t)]; }
    TableSlot& Slot(IfoTable t) { return tables_[static_cast<std::size_t>(t)]; }

    VideoAttributes DecodeVideoAttributes(VideoAttributeField field) const;
    std::vector<AudioStream> DecodeAudioStreams();
    std::vector<ProgramChain> DecodeProgramChains(std::size_t cellAllowance, bool& cut);
    std::vector<CellAddress> DecodeCellAddresses();
    void CheckTableEnd(IfoTable table, std::uint64_t endAddressOffset);

    IFileSystem& files_;
    MessageList& messages_;
    std::unique_ptr<IFile> file_;
    std::string fileName_;
    std::array<TableSlot, static_cast<std::size_t>(IfoTable::Count)> tables_;
    IfoKind kind_ = IfoKind::None;
};

}  // namespace zentavo
