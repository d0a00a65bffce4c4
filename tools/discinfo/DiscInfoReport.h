// The catalogue of one disc folder as the ripping program would show it, as JSON.
#pragma once

#include <string>

namespace zentavo {

class CDvdDisc;
class MemoryListView;
class MemoryMovieVariables;

struct DiscInfoOutcome {
    bool treeFilled = false;
    bool invalidDirectory = false;
};

std::string DiscInfoJson(const CDvdDisc& disc, const MemoryListView& list,
                         const MemoryMovieVariables& movie, const DiscInfoOutcome& outcome);

}  // namespace zentavo
