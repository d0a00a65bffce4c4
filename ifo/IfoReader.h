// The reader of a disc's navigation files: one object reads one IFO file, loads its tables as
// whole blocks and decodes them into a title set; every problem becomes a message line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ifo/Bytes.h"
#include "ifo/Cell.h"
#include "platform/FileSystem.h"

namespace zentavo {

class CTitleSet;

enum class IfoKind : std::uint8_t { None = 0, Vmg = 1, Vts = 2 };

enum class IfoTable : std::size_t { Mat, Pgci, Tmapti, TitleCellAddr, TitleVobuAddrMap, Count };

// Which of the MAT's two video attribute fields gives the seven video texts.
enum class VideoAttributeField : std::uint16_t {
    Menus = 0x100,   // the only field of "video_ts.ifo"
    Titles = 0x200,  // a title set's own titles
};

struct VmgInfo {
    std::uint8_t regionMask = 0;
    std::uint16_t volumeCount = 0;
    std::uint16_t volumeNumber = 0;
};

class CPgc {
  public:
    CPgc() = default;
    CPgc(CPgc&&) = default;
    CPgc& operator=(CPgc&&) = default;
    virtual ~CPgc() = default;
    std::uint8_t programCount = 0;
    std::vector<std::uint8_t> programMap;  // 1-based entry cell of each program
    std::vector<std::unique_ptr<CCell>> cells;
    std::int32_t angleCount = 0;
};

// Building material of one title set's load: its program chains and cell address entries.
class CPgcList {
  public:
    virtual ~CPgcList() = default;
    std::vector<std::unique_ptr<CPgc>> chains;
    std::vector<std::unique_ptr<CCell>> cellAddresses;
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

    // Reads the file completely and decodes what it holds into target.
    void Parse(const std::string& path, CTitleSet& target,
               VideoAttributeField field = VideoAttributeField::Titles);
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

    void DecodeVideoAttributes(VideoAttributeField field);
    void DecodeProgramChains();
    void DecodeProgramChain(const ByteView& pgci, std::uint32_t offset);
    void DecodeCellAddresses();
    void CheckTableEnd(IfoTable table, std::uint64_t endAddressOffset);

    IFileSystem& files_;
    MessageList& messages_;
    std::unique_ptr<IFile> file_;
    std::string fileName_;
    std::array<TableSlot, static_cast<std::size_t>(IfoTable::Count)> tables_;
    IfoKind kind_ = IfoKind::None;
    CTitleSet* target_ = nullptr;
};

}  // namespace zentavo
