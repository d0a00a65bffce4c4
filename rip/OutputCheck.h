// What a rip's output file holds once the engine let go of it: whether a player can open it.
// An MP4 or QuickTime file is only playable with its index (the moov box), which the muxer
// writes last; every other container the profiles offer plays as far as it was written.
#pragma once

#include <string>

#include "platform/OutputFiles.h"

namespace zentavo {

enum class OutputState {
    Missing,   // no file of that path
    Empty,     // a file without a byte
    NoIndex,   // an MP4/QuickTime file whose index is missing or cut off: unplayable
    NoVideo,   // an MP4/QuickTime file with an index that lists no video track
    Playable,  // anything else with bytes in it
};

OutputState InspectOutput(IOutputFiles& files, const std::string& path);

}  // namespace zentavo
