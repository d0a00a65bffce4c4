// What Start converts when it converts less than the whole disc (a DiscPart): how the user
// reads it, and how it is found in the title model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ifo/DiscPart.h"
#include "titles/TitleSet.h"

namespace zentavo {

// Chapter numbers as the user reads them: runs joined by an en dash, "1\u20134, 6".
std::string ChapterRanges(const std::vector<std::int32_t>& chapters);
// "H:MM:SS" of a duration in seconds.
std::string ClockText(double seconds);

// The part of one angle of a chain: the chapters whose boxes are ticked (a chapter counts as
// soon as one of its pieces is chosen). Numbers come from the model: chainIndex and angleIndex
// count from 0.
DiscPart PartOfAngle(const CTitleSet& titleSet, std::size_t chainIndex, std::size_t angleIndex);
// The seconds of a part's chapters: their pieces' playback time.
double PartSeconds(const CTitleSet& titleSet, const DiscPart& part);
// The part's angle in the model, or null when the model has none such.
const CAngle* AngleOfPart(const std::vector<std::unique_ptr<CTitleSet>>& titleSets,
                          const DiscPart& part);

// The title model's titles in the order lsdvd lists a disc authored one chain per title: every
// title set's chains in turn. Title n (from 1) is the n-th of them.
struct TitlePlace {
    const CTitleSet* titleSet = nullptr;
    std::size_t chainIndex = 0;
};
std::vector<TitlePlace> TitlesInOrder(const std::vector<std::unique_ptr<CTitleSet>>& titleSets);

// The angle the tree selects at load: the one with the most sectors, the first of equals.
// None when no angle holds a sector.
struct AnglePlace {
    const CTitleSet* titleSet = nullptr;
    std::size_t chainIndex = 0;
    std::size_t angleIndex = 0;
};
std::optional<AnglePlace> MainFeature(const std::vector<std::unique_ptr<CTitleSet>>& titleSets);

// What the command line asks to convert. Every field is optional; an empty request is the
// stored choice's.
struct PartRequest {
    std::optional<std::int32_t> title;  // in TitlesInOrder's numbering
    std::optional<std::int32_t> firstChapter;
    std::optional<std::int32_t> lastChapter;
    std::optional<std::int32_t> angle;
    bool mainFeature = false;
    bool Empty() const { return !title && !firstChapter && !angle && !mainFeature; }
};
struct PartFound {
    std::optional<DiscPart> part;
    std::string error;  // why the disc has no such part
};
// The part a request names on the loaded disc: a title (else the main feature), its angle
// (else the first, or the main feature's own), its chapters from A to B (else all of them).
PartFound FindPart(const std::vector<std::unique_ptr<CTitleSet>>& titleSets,
                   const PartRequest& request);

}  // namespace zentavo
