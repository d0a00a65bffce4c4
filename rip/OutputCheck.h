// What a rip's output file holds once the engine let go of it: whether a player can open it, and
// whether it holds the video the profile asked for. An MP4 or QuickTime file is only playable
// with its index (the moov box), which the muxer writes last, and the index lists its tracks;
// every other container the profiles offer plays as far as it was written, and its streams are
// asked of the files' reader.
#pragma once

#include <string>

#include "platform/OutputFiles.h"

namespace zentavo {

enum class OutputState {
    Missing,   // no file of that path
    Empty,     // a file without a byte
    NoIndex,   // an MP4/QuickTime file whose index is missing or cut off: unplayable
    NoVideo,   // a file whose container holds no video stream: sound alone
    Playable,  // anything else with bytes in it
};

OutputState InspectOutput(IOutputFiles& files, const std::string& path);

}  // namespace zentavo
