// The catalogue of one disc folder as the ripping program would show it, as JSON.
#pragma once

#include <string>

namespace zentavo {

class CCatalogue;
class MemoryListView;
class MemoryMovieVariables;

struct DiscInfoOutcome {
    bool treeFilled = false;
    bool invalidDirectory = false;
};

std::string DiscInfoJson(const CCatalogue& catalogue, const MemoryListView& list,
                         const MemoryMovieVariables& movie, const DiscInfoOutcome& outcome);

}  // namespace zentavo
