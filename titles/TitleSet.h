// The title model of one title set: program chains, their angles, the angles' chapters and
// the chapters' cell pieces, each with the label the catalogue shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disc/DiscPaths.h"
#include "ifo/Cell.h"
#include "ifo/IfoReader.h"
#include "platform/FileSystem.h"

namespace zentavo {

class CChapter {
  public:
    explicit CChapter(std::int32_t index) : index(index) {}
    std::string Label() const;

    std::int32_t index;
    std::vector<std::unique_ptr<CCell>> pieces;
};

class CAngle {
  public:
    explicit CAngle(std::int32_t index) : index(index) {}
    std::string Label() const;

    std::int32_t index;
    std::vector<std::unique_ptr<CChapter>> chapters;
    double totalDuration = 0.0;
    std::uint32_t totalSectors = 0;
};

class CChainEntry {
  public:
    explicit CChainEntry(std::int32_t number) : number(number) {}
    std::string Label() const;

    std::int32_t number;
    std::vector<std::unique_ptr<CAngle>> angles;
};

class CVideoStream {
  public:
    CVideoStream() = default;
    CVideoStream(CVideoStream&&) = default;
    CVideoStream& operator=(CVideoStream&&) = default;
    virtual ~CVideoStream() = default;
    std::string compression;
    std::string tvSystem;
    std::string aspectRatio;
    std::string panScan;
    std::string resolution;
    std::string letterbox;
    std::string source;
    std::vector<std::unique_ptr<CChainEntry>> chainEntries;
};

class CTitleSet {
  public:
    CTitleSet(IFileSystem& files, MessageList& messages) : files_(files), messages_(messages) {}

    // VOB scan, IFO read, angle tagging and chain building.
    void Load(const std::string& discFolder, int number);
    // Angle totals over the selected pieces; run once after Load.
    void ComputeTotals();
    std::string Label() const;

    std::int16_t number = 0;
    std::uint64_t totalVobBytes = 0;
    CVideoStream video;
    // Present only while the title set loads: what the reader delivers to build from.
    std::unique_ptr<CPgcList> pgcList;

  private:
    void BuildChains();
    void BuildChapter(const CPgc& pgc, CChapter& chapter, std::uint8_t angle,
                      std::uint32_t& lastEnd);

    IFileSystem& files_;
    MessageList& messages_;
};

// Angle tags of one program chain's cells from their cell block bits; sets the angle count.
void TagAngles(CPgc& pgc);

// "%02d:%02d:%02d" of a millisecond count; hours are not limited to two digits.
std::string DurationText(std::uint32_t milliseconds);

// Milliseconds of a duration in seconds, truncated and taken modulo 2^32.
std::uint32_t DurationMilliseconds(double seconds);

}  // namespace zentavo
