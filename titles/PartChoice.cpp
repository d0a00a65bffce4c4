// The part of a disc a rip converts: its chapters' words, and where the title model holds it.
#include "titles/PartChoice.h"

#include "base/Format.h"

namespace zentavo {

namespace {

// One selected piece is enough, so a grey-ticked chapter counts, while one without pieces never
// does.
bool ChapterChosen(const CChapter& chapter) {
    for (const auto& piece : chapter.pieces)
        if (piece->selected) return true;
    return false;
}

}  // namespace

// Each pass takes one run from i to last. For 1, 2, 3, 4, 6 the first run ends at index 3 and
// gives "1–4", then i = 4 adds ", 6". The numbers should be ascending: nothing is sorted, and a
// repeated number starts a new run.
std::string ChapterRanges(const std::vector<std::int32_t>& chapters) {
    std::string text;
    for (std::size_t i = 0; i < chapters.size();) {
        std::size_t last = i;
        while (last + 1 < chapters.size() && chapters[last + 1] == chapters[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(chapters[i]);
        if (last > i) text += "\u2013" + std::to_string(chapters[last]);
        i = last + 1;
    }
    return text;
}

std::string ClockText(double seconds) {
    // Half a millisecond turns the callee's truncation into rounding: 59.9996 s becomes 60000 ms
    // and reads 0:01:00 instead of 0:00:59.
    const std::uint32_t ms = DurationMilliseconds(seconds + 0.0005);
    const std::uint32_t s = ms / 1000u;
    return Format("%u:%02u:%02u", s / 3600u, (s % 3600u) / 60u, s % 60u);
}

DiscPart PartOfAngle(const CTitleSet& titleSet, std::size_t chainIndex, std::size_t angleIndex) {
    DiscPart part{titleSet.number,
                  static_cast<std::int32_t>(chainIndex + 1),
                  static_cast<std::int32_t>(angleIndex + 1),
                  {}};
    const auto& entries = titleSet.video.chainEntries;
    // An index outside the model still returns the numbers asked for, with no chapters, just as an
    // angle with nothing ticked does.
    if (chainIndex >= entries.size() || angleIndex >= entries[chainIndex]->angles.size())
        return part;
    for (const auto& chapter : entries[chainIndex]->angles[angleIndex]->chapters)
        if (ChapterChosen(*chapter)) part.chapters.push_back(chapter->index + 1);
    return part;
}

const CAngle* AngleOfPart(const std::vector<std::unique_ptr<CTitleSet>>& titleSets,
                          const DiscPart& part) {
    for (const auto& titleSet : titleSets) {
        if (titleSet->number != part.titleSet) continue;
        const auto& entries = titleSet->video.chainEntries;
        // Part numbers count from 1. A 0 becomes -1 and then a huge unsigned value, so the single
        // upper-bound test below rejects it too.
        const auto chain = static_cast<std::size_t>(part.chain - 1);
        const auto angle = static_cast<std::size_t>(part.angle - 1);
        // The first title set with the number decides; a later one with the same number is not
        // tried.
        if (chain >= entries.size() || angle >= entries[chain]->angles.size()) return nullptr;
        return entries[chain]->angles[angle].get();
    }
    return nullptr;
}

// The caller must pass the title set the part names, as its number is not compared here.
double PartSeconds(const CTitleSet& titleSet, const DiscPart& part) {
    const auto& entries = titleSet.video.chainEntries;
    const auto chain = static_cast<std::size_t>(part.chain - 1);
    const auto angle = static_cast<std::size_t>(part.angle - 1);
    if (chain >= entries.size() || angle >= entries[chain]->angles.size()) return 0.0;
    const auto& chapters = entries[chain]->angles[angle]->chapters;
    double seconds = 0.0;
    for (const std::int32_t number : part.chapters) {
        const auto at = static_cast<std::size_t>(number - 1);
        if (at >= chapters.size()) continue;
        // Every piece counts, selected or not, so a grey-ticked chapter adds its full time, unlike
        // the angle totals of CTitleSet::ComputeTotals.
        for (const auto& piece : chapters[at]->pieces) seconds += piece->duration;
    }
    return seconds;
}

// Chains without angles are listed too, so they take up a title number. The places point into
// titleSets and must not outlive its objects.
std::vector<TitlePlace> TitlesInOrder(const std::vector<std::unique_ptr<CTitleSet>>& titleSets) {
    std::vector<TitlePlace> titles;
    for (const auto& titleSet : titleSets)
        for (std::size_t i = 0; i < titleSet->video.chainEntries.size(); ++i)
            titles.push_back({titleSet.get(), i});
    return titles;
}

// Compares the stored totalSectors, so ComputeTotals must have run before. Starting from 0 with a
// strict comparison, sizes 500, 800, 800 pick the second, and all zeros pick none.
std::optional<AnglePlace> MainFeature(const std::vector<std::unique_ptr<CTitleSet>>& titleSets) {
    std::optional<AnglePlace> best;
    std::uint32_t most = 0;
    for (const auto& titleSet : titleSets) {
        const auto& entries = titleSet->video.chainEntries;
        for (std::size_t c = 0; c < entries.size(); ++c) {
            for (std::size_t a = 0; a < entries[c]->angles.size(); ++a) {
                // Only a strictly larger angle wins, as in the tree.
                if (entries[c]->angles[a]->totalSectors > most) {
                    most = entries[c]->angles[a]->totalSectors;
                    best = AnglePlace{titleSet.get(), c, a};
                }
            }
        }
    }
    return best;
}

// Settles title, then angle, then chapters, since each bound depends on the choice before it.
// Ticked boxes are not consulted for the chapters, unlike in PartOfAngle. On failure part is empty
// and error holds the reason; on success error is empty.
PartFound FindPart(const std::vector<std::unique_ptr<CTitleSet>>& titleSets,
                   const PartRequest& request) {
    const CTitleSet* titleSet = nullptr;
    std::size_t chain = 0, angle = 0;
    if (request.title) {
        const std::vector<TitlePlace> titles = TitlesInOrder(titleSets);
        const auto at = static_cast<std::size_t>(*request.title);
        // The test against 1 is needed beside the upper bound: title 0 would pass at > size and
        // then index titles[-1].
        if (*request.title < 1 || at > titles.size())
            return {std::nullopt,
                    Format("the disc has no title %d: it has %d", static_cast<int>(*request.title),
                           static_cast<int>(titles.size()))};
        titleSet = titles[at - 1].titleSet;
        chain = titles[at - 1].chainIndex;
    } else {
        const std::optional<AnglePlace> main = MainFeature(titleSets);
        if (!main) return {std::nullopt, "the disc has no title that holds a picture"};
        titleSet = main->titleSet;
        chain = main->chainIndex;
        angle = main->angleIndex;
    }
    const CChainEntry& entry = *titleSet->video.chainEntries[chain];
    // Without a requested angle, the main feature keeps its own and a numbered title keeps index
    // 0.
    if (request.angle) {
        if (static_cast<std::size_t>(*request.angle) > entry.angles.size() || *request.angle < 1)
            return {std::nullopt,
                    Format("the title has no angle %d: it has %d", static_cast<int>(*request.angle),
                           static_cast<int>(entry.angles.size()))};
        angle = static_cast<std::size_t>(*request.angle - 1);
    }
    // Reached with no angles only when none was requested; it keeps the indexing below in range.
    if (entry.angles.empty()) return {std::nullopt, "the title has no angle that can be read"};
    const auto count = static_cast<std::int32_t>(entry.angles[angle]->chapters.size());
    const std::int32_t first = request.firstChapter.value_or(1);
    // A first chapter alone means just that one: 3 gives 3 to 3. A last chapter alone runs from 1,
    // and neither means all.
    const std::int32_t last = request.lastChapter.value_or(request.firstChapter ? first : count);
    // An angle without chapters fails here too, when nothing was requested, because 1 to 0 is no
    // range.
    if (first < 1 || last > count || first > last)
        return {std::nullopt,
                Format("the title has chapters 1 to %d, not %d to %d", static_cast<int>(count),
                       static_cast<int>(first), static_cast<int>(last))};
    DiscPart part{titleSet->number,
                  static_cast<std::int32_t>(chain + 1),
                  static_cast<std::int32_t>(angle + 1),
                  {}};
    for (std::int32_t c = first; c <= last; ++c) part.chapters.push_back(c);
    return {part, ""};
}

}  // namespace zentavo
