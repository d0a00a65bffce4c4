// Building a title set's model from its VOB files and its "vts_%02d_0.ifo".
#include "titles/TitleSet.h"

#include <cmath>

#include "disc/DiscPaths.h"

namespace zentavo {

namespace {

constexpr std::uint8_t kBlockModeMask = 0xC0;
constexpr std::uint8_t kNotInBlock = 0x00;
constexpr std::uint8_t kFirstInBlock = 0x40;
constexpr std::uint8_t kInBlock = 0x80;
constexpr std::uint8_t kNormalCellTag = 0x11;

}  // namespace

std::string CChapter::Label() const {
    return Format("Chapter %d", index + 1);
}

std::string CAngle::Label() const {
    return Format("Angle %d [%s]", index + 1,
                  DurationText(DurationMilliseconds(totalDuration)).c_str());
}

std::string CChainEntry::Label() const {
    return Format("Program Chain %d", number);
}

std::string CTitleSet::Label() const {
    const std::uint64_t megabytes = (totalVobBytes + 65536) / 1048576;
    return Format("Title %d [%u MB]", static_cast<int>(number),
                  static_cast<unsigned>(static_cast<std::uint32_t>(megabytes)));
}

std::string DurationText(std::uint32_t t) {
    return Format("%02u:%02u:%02u", t / 3600000u, (t % 3600000u) / 60000u, (t % 60000u) / 1000u);
}

std::uint32_t DurationMilliseconds(double seconds) {
    // Durations come from unchecked BCD digits and can sum beyond what 32 bits of
    // milliseconds hold; they wrap rather than overflow a conversion.
    const double ms = std::trunc(seconds * 1000.0);
    if (!(ms > 0.0)) return 0;  // also NaN
    if (ms >= 18446744073709551616.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void CTitleSet::Load(const std::string& discFolder, int n) {
    number = static_cast<std::int16_t>(n);
    totalVobBytes = 0;
    for (int i = 0; i < 99; ++i) {
        const std::uint64_t size =
            GetFileSize64(files_, JoinPath(discFolder, Format("vts_%02d_%d.vob", n, i)));
        if (size != ~std::uint64_t{0}) {
            totalVobBytes += size;
        } else if (i >= 1) {
            break;  // a title set need not have a menu VOB, so index 0 may be missing
        }
    }

    pgcList = std::make_unique<CPgcList>();
    {
        CIfoReader reader(files_, messages_);
        reader.Parse(JoinPath(discFolder, Format("vts_%02d_0.ifo", n)), *this,
                     VideoAttributeField::Titles);
    }
    for (auto& pgc : pgcList->chains) TagAngles(*pgc);
    BuildChains();
    pgcList.reset();
}

void TagAngles(CPgc& pgc) {
    std::uint8_t c = 0;
    // Cells of a block that is reported before any block started count from the chain's
    // first cell.
    std::size_t first = 0;
    for (std::size_t i = 0; i < pgc.cells.size(); ++i) {
        CCell& cell = *pgc.cells[i];
        switch (cell.category & kBlockModeMask) {
            case kNotInBlock:
                cell.angleTag = kNormalCellTag;
                first = i;
                break;
            case kFirstInBlock:
                cell.angleTag = 0xF1;
                first = i;
                c = 1;
                break;
            case kInBlock:
                ++c;
                cell.angleTag = static_cast<std::uint8_t>(0xF0 | c);
                break;
            default:  // last cell of a block
                ++c;
                cell.angleTag = static_cast<std::uint8_t>(0xF0 | c);
                c = static_cast<std::uint8_t>(c << 4);
                for (std::size_t j = first; j <= i; ++j) {
                    CCell& member = *pgc.cells[j];
                    if ((member.angleTag & 0xF0) == 0xF0)
                        member.angleTag = static_cast<std::uint8_t>((member.angleTag & 0x0F) | c);
                }
                break;
        }
    }
    pgc.angleCount = c >> 4;
    if (pgc.angleCount == 0) pgc.angleCount = 1;
}

void CTitleSet::BuildChains() {
    if (pgcList->chains.empty() || pgcList->cellAddresses.empty()) return;
    auto& entries = video.chainEntries;
    for (const auto& pgc : pgcList->chains) {
        entries.push_back(
            std::make_unique<CChainEntry>(static_cast<std::int32_t>(entries.size() + 1)));
        CChainEntry& entry = *entries.back();
        for (std::int32_t a = 0; a < pgc->angleCount; ++a) {
            entry.angles.push_back(std::make_unique<CAngle>(a));
            CAngle& angle = *entry.angles.back();
            std::uint32_t lastEnd = 0;
            for (std::int32_t p = 0; p < pgc->programCount; ++p) {
                angle.chapters.push_back(std::make_unique<CChapter>(p));
                BuildChapter(*pgc, *angle.chapters.back(), static_cast<std::uint8_t>(a), lastEnd);
            }
        }
    }
}

void CTitleSet::BuildChapter(const CPgc& pgc, CChapter& chapter, std::uint8_t angle,
                             std::uint32_t& lastEnd) {
    const auto p = static_cast<std::size_t>(chapter.index);
    const auto cellCount = static_cast<std::uint16_t>(pgc.cells.size());
    const auto first = static_cast<std::uint16_t>(pgc.programMap[p] - 1);
    std::uint16_t end = p + 1 < pgc.programMap.size()
                            ? static_cast<std::uint16_t>(pgc.programMap[p + 1] - 1)
                            : cellCount;
    if (end > cellCount) {
        messages_.push_front(
            Format("Cell index overflow (%d for %d max)", int{end}, int{cellCount}));
        end = cellCount;
    }
    for (std::uint32_t k = first; k < end; ++k) {
        const CCell& cell = *pgc.cells[k];
        const std::uint8_t low = cell.angleTag & 0x0F;
        if (cell.angleTag != kNormalCellTag && low != angle + 1 && low != 0) continue;
        bool found = false;
        for (const auto& address : pgcList->cellAddresses) {
            if (address->vobId != cell.vobId || address->cellId != cell.cellId) continue;
            if (!(address->firstSector > lastEnd || address->position == 0)) continue;
            auto piece = std::make_unique<CCell>(static_cast<std::int32_t>(chapter.pieces.size()));
            piece->selected = true;
            piece->vobId = address->vobId;
            piece->cellId = address->cellId;
            piece->SetExtent(address->firstSector, address->lastSector);
            piece->duration = found ? 0.0 : cell.duration;
            chapter.pieces.push_back(std::move(piece));
            lastEnd = address->lastSector;
            found = true;
        }
    }
}

void CTitleSet::ComputeTotals() {
    for (auto& entry : video.chainEntries) {
        for (auto& angle : entry->angles) {
            angle->totalDuration = 0.0;
            angle->totalSectors = 0;
            for (const auto& chapter : angle->chapters) {
                for (const auto& piece : chapter->pieces) {
                    if (!piece->selected) continue;
                    angle->totalDuration += piece->duration;
                    angle->totalSectors += piece->sectorCount;
                }
            }
        }
    }
}

}  // namespace zentavo
