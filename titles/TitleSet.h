// The title model of one title set: program chains, their angles, the angles' chapters and
// the chapters' cell pieces, each with the label the catalogue shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "ifo/IfoRecords.h"
#include "platform/FileSystem.h"

namespace zentavo {

// A piece of a chapter: one extent of one of its cells, as the cell address table gives it.
class CCell {
  public:
    explicit CCell(std::int32_t at) : position(at) {}

    // Sets the extent and recomputes the sector count from it.
    void SetExtent(std::uint32_t first, std::uint32_t last) {
        firstSector = first;
        lastSector = last;
        sectorCount = SectorCount(first, last);
    }

    bool selected = true;   // the chapter list's box; totals count selected pieces only
    std::int32_t position;  // 0-based, in its chapter
    std::uint16_t vobId = 0;
    std::uint16_t cellId = 0;
    std::uint32_t firstSector = 0xFFFFFFFFu;
    std::uint32_t lastSector = 0;
    double duration = 0.0;  // the cell's playback time on its first piece, 0 on the others
    std::uint32_t sectorCount = 0;
};

class CChapter {
  public:
    explicit CChapter(std::int32_t at) : index(at) {}
    std::string Label() const;

    std::int32_t index;
    std::vector<std::unique_ptr<CCell>> pieces;
};

class CAngle {
  public:
    explicit CAngle(std::int32_t at) : index(at) {}
    std::string Label() const;

    std::int32_t index;
    std::vector<std::unique_ptr<CChapter>> chapters;
    double totalDuration = 0.0;
    std::uint32_t totalSectors = 0;
};

class CChainEntry {
  public:
    explicit CChainEntry(std::int32_t chainNumber) : number(chainNumber) {}
    std::string Label() const;

    std::int32_t number;
    std::vector<std::unique_ptr<CAngle>> angles;
};

// A title set's video: the seven attribute texts of its titles and its program chains.
class CVideoStream : public VideoAttributes {
  public:
    std::vector<std::unique_ptr<CChainEntry>> chainEntries;
};

// What the title model of one load may grow to. A sound disc stays far below; a damaged one
// can claim chains, angles and chapters whose product no machine holds, so reading and building
// stop at these ceilings and the message list says so once.
class LoadBudget {
  public:
    // Cells read from the program chains of all title sets.
    static constexpr std::size_t kMaxCells = 1'000'000;
    // Chains, angles and chapters made, cells visited and address entries met.
    static constexpr std::size_t kMaxSteps = 1'000'000;
    static constexpr std::size_t kMaxPieces = 250'000;
    static constexpr const char* kSpentText =
        "Too many chains, chapters or cells: the rest are left out";

    // False once the ceiling is reached; building stops there.
    bool Step(MessageList& messages) { return Spend(steps_, kMaxSteps, messages); }
    bool Piece(MessageList& messages) { return Spend(pieces_, kMaxPieces, messages); }

    // The reader's share: how many cells it may still read, and what it read. What it read is
    // built all the same; a title set read short notes the ceiling.
    std::size_t CellsLeft() const { return kMaxCells - cells_; }
    void CellsRead(std::size_t cells, bool cut, MessageList& messages) {
        cells_ += std::min(cells, CellsLeft());
        if (cut) Note(messages);
    }

  private:
    bool Spend(std::size_t& used, std::size_t ceiling, MessageList& messages) {
        if (used < ceiling) {
            ++used;
            return true;
        }
        Note(messages);
        return false;
    }
    void Note(MessageList& messages) {
        if (!noted_) messages.push_front(kSpentText);
        noted_ = true;
    }

    std::size_t cells_ = 0;
    std::size_t steps_ = 0;
    std::size_t pieces_ = 0;
    bool noted_ = false;
};

class CTitleSet {
  public:
    CTitleSet(IFileSystem& files, MessageList& messages) : files_(files), messages_(messages) {}

    // VOB scan, IFO read, angle tagging and chain building, within the load's budget.
    void Load(const std::string& discFolder, int number, LoadBudget& budget);
    // The same with a budget of its own: a title set loaded alone.
    void Load(const std::string& discFolder, int number);
    // Angle totals over the selected pieces; run once after Load.
    void ComputeTotals();
    std::string Label() const;

    std::int16_t number = 0;
    std::uint64_t totalVobBytes = 0;
    CVideoStream video;
    std::vector<AudioStream> audioStreams;

  private:
    void BuildChains(const IfoContents& contents, LoadBudget& budget);

    IFileSystem& files_;
    MessageList& messages_;
};

// The angle tag of each cell of a program chain, from the cells' block bits, and the chain's
// number of angles. A tag is 0x11 for a cell outside every block; inside a block its low
// nibble is the cell's angle and its high nibble the block's angle count (F while the block
// has not ended).
struct AngleTags {
    std::vector<std::uint8_t> tags;
    std::int32_t angleCount = 1;
};
AngleTags TagAngles(const ProgramChain& chain);

// "%02d:%02d:%02d" of a millisecond count; hours are not limited to two digits.
std::string DurationText(std::uint32_t milliseconds);

// Milliseconds of a duration in seconds, truncated and taken modulo 2^32.
std::uint32_t DurationMilliseconds(double seconds);

}  // namespace zentavo
