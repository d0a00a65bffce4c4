// Building a title set's model from its VOB files and its "vts_%02d_0.ifo".
#include "titles/TitleSet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Format.h"
#include "ifo/IfoReader.h"
#include "platform/FilePaths.h"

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
    LoadBudget budget;
    Load(discFolder, n, budget);
}

void CTitleSet::Load(const std::string& discFolder, int n, LoadBudget& budget) {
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

    IfoContents contents;
    {
        // The reader's table buffers go before the chains are built.
        CIfoReader reader(files_, messages_);
        contents = reader.Parse(JoinPath(discFolder, Format("vts_%02d_0.ifo", n)),
                                VideoAttributeField::Titles, budget.CellsLeft());
    }
    static_cast<VideoAttributes&>(video) = contents.video;
    audioStreams = contents.audio;
    // Reading the cells is work of the load too: a damaged disc's chains of empty programs
    // would otherwise cost nothing to build and everything to read.
    std::size_t cells = 0;
    for (const ProgramChain& chain : contents.chains) cells += chain.cells.size();
    budget.CellsRead(cells, contents.chainsCut, messages_);
    BuildChains(contents, budget);
}

AngleTags TagAngles(const ProgramChain& chain) {
    AngleTags result;
    std::vector<std::uint8_t>& tags = result.tags;
    tags.assign(chain.cells.size(), 0);
    std::uint8_t c = 0;
    // Cells of a block that is reported before any block started count from the chain's
    // first cell.
    std::size_t first = 0;
    for (std::size_t i = 0; i < chain.cells.size(); ++i) {
        switch (chain.cells[i].category & kBlockModeMask) {
            case kNotInBlock:
                tags[i] = kNormalCellTag;
                first = i;
                break;
            case kFirstInBlock:
                tags[i] = 0xF1;
                first = i;
                c = 1;
                break;
            case kInBlock:
                ++c;
                tags[i] = static_cast<std::uint8_t>(0xF0 | c);
                break;
            default:  // last cell of a block
                ++c;
                tags[i] = static_cast<std::uint8_t>(0xF0 | c);
                c = static_cast<std::uint8_t>(c << 4);
                for (std::size_t j = first; j <= i; ++j) {
                    if ((tags[j] & 0xF0) == 0xF0)
                        tags[j] = static_cast<std::uint8_t>((tags[j] & 0x0F) | c);
                }
                break;
        }
    }
    result.angleCount = c >> 4;
    if (result.angleCount == 0) result.angleCount = 1;
    return result;
}

namespace {

// The cell address entries of each (VOB id, cell id), in table order, so that a cell meets
// only its own extents: a walk of the whole table for every cell visited multiplies the
// table's length by the chains' cells.
class AddressIndex {
  public:
    explicit AddressIndex(const std::vector<CellAddress>& addresses) : addresses_(addresses) {
        order_.resize(addresses.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return KeyOf(addresses_[a]) < KeyOf(addresses_[b]);
        });
        keys_.reserve(order_.size());
        for (std::uint32_t i : order_) keys_.push_back(KeyOf(addresses_[i]));
    }

    // Positions in the table of one cell's entries, in table order.
    std::pair<const std::uint32_t*, const std::uint32_t*> Of(std::uint16_t vobId,
                                                             std::uint16_t cellId) const {
        const auto [first, last] = std::equal_range(keys_.begin(), keys_.end(), Key(vobId, cellId));
        const std::uint32_t* at = order_.data();
        return {at + (first - keys_.begin()), at + (last - keys_.begin())};
    }
    const CellAddress& operator[](std::uint32_t i) const { return addresses_[i]; }

  private:
    static std::uint32_t Key(std::uint16_t vobId, std::uint16_t cellId) {
        return (std::uint32_t{vobId} << 16) | cellId;
    }
    static std::uint32_t KeyOf(const CellAddress& a) { return Key(a.vobId, a.cellId); }

    const std::vector<CellAddress>& addresses_;
    std::vector<std::uint32_t> order_;  // table positions, by key and then table order
    std::vector<std::uint32_t> keys_;   // the key of each position in order_
};

struct ChainMaterial {
    const ProgramChain& chain;
    const AngleTags& angles;
    const AddressIndex& addresses;
};

// The pieces of one chapter of one angle: the program's cells that belong to the angle, each
// with every extent the address table gives for it that starts after the last extent taken
// (the table's first entry always matches).
void BuildChapter(const ChainMaterial& from, CChapter& chapter, std::uint8_t angle,
                  std::uint32_t& lastEnd, LoadBudget& budget, MessageList& messages) {
    const ProgramChain& chain = from.chain;
    const auto p = static_cast<std::size_t>(chapter.index);
    const auto cellCount = static_cast<std::uint16_t>(chain.cells.size());
    const auto first = static_cast<std::uint16_t>(chain.programMap[p] - 1);
    std::uint16_t end = p + 1 < chain.programMap.size()
                            ? static_cast<std::uint16_t>(chain.programMap[p + 1] - 1)
                            : cellCount;
    if (end > cellCount) {
        messages.push_front(
            Format("Cell index overflow (%d for %d max)", int{end}, int{cellCount}));
        end = cellCount;
    }
    for (std::uint32_t k = first; k < end; ++k) {
        if (!budget.Step(messages)) return;
        const CellPlayback& cell = chain.cells[k];
        const std::uint8_t tag = from.angles.tags[k];
        const std::uint8_t low = tag & 0x0F;
        if (tag != kNormalCellTag && low != angle + 1 && low != 0) continue;
        bool found = false;
        const auto [begin, stop] = from.addresses.Of(cell.vobId, cell.cellId);
        for (auto it = begin; it != stop; ++it) {
            if (!budget.Step(messages)) return;
            const CellAddress& address = from.addresses[*it];
            if (!(address.firstSector > lastEnd || address.position == 0)) continue;
            if (!budget.Piece(messages)) return;
            auto piece = std::make_unique<CCell>(static_cast<std::int32_t>(chapter.pieces.size()));
            piece->selected = true;
            piece->vobId = address.vobId;
            piece->cellId = address.cellId;
            piece->SetExtent(address.firstSector, address.lastSector);
            piece->duration = found ? 0.0 : cell.duration;
            chapter.pieces.push_back(std::move(piece));
            lastEnd = address.lastSector;
            found = true;
        }
    }
}

}  // namespace

void CTitleSet::BuildChains(const IfoContents& contents, LoadBudget& budget) {
    if (contents.chains.empty() || contents.cellAddresses.empty()) return;
    const AddressIndex addresses(contents.cellAddresses);
    auto& entries = video.chainEntries;
    for (const ProgramChain& chain : contents.chains) {
        if (!budget.Step(messages_)) return;
        const AngleTags angles = TagAngles(chain);
        const ChainMaterial material{chain, angles, addresses};
        entries.push_back(
            std::make_unique<CChainEntry>(static_cast<std::int32_t>(entries.size() + 1)));
        CChainEntry& entry = *entries.back();
        for (std::int32_t a = 0; a < angles.angleCount; ++a) {
            if (!budget.Step(messages_)) return;
            entry.angles.push_back(std::make_unique<CAngle>(a));
            CAngle& angle = *entry.angles.back();
            std::uint32_t lastEnd = 0;
            for (std::size_t p = 0; p < chain.programMap.size(); ++p) {
                if (!budget.Step(messages_)) return;
                angle.chapters.push_back(std::make_unique<CChapter>(static_cast<std::int32_t>(p)));
                BuildChapter(material, *angle.chapters.back(), static_cast<std::uint8_t>(a),
                             lastEnd, budget, messages_);
            }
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
