// Joins the parts of a disc converted as several engine jobs at once into the one file a single
// job would have written: the video of every stretch in order, and the sound of the whole disc.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vob/FrameRate.h"

namespace zentavo {

// The container libavformat writes for an engine mux name ("ts", "mp4", "mov"); none for a mux
// the join does not write.
std::optional<std::string> JoinedFormat(const std::string& mux);

struct JoinParts {
    // Each stretch's encoded video, in the stream's order, each in the output's container.
    std::vector<std::string> videoParts;
    // For each, the seconds of its own pictures from its first: the pictures after them belong
    // to the next part. None keeps every picture (the last part).
    std::vector<std::optional<double>> videoSeconds;
    // The whole disc's encoded sound beside its video as on disc, in a container that keeps
    // both on one clock (Matroska): the video tells where the pictures start against the sound.
    std::string soundPart;
    // Whether the disc's tables name a sound stream: the sound part must then hold both its
    // sound and its video, or the output would lose its sound or its place against the video.
    bool discHasSound = false;
    std::string output;
    std::string mux;  // the engine's mux name
    FrameRate rate;   // the pictures' rate the parts were encoded at
    // The parts of a job that was stopped or failed: the last video part may be cut short, or
    // hold nothing a reader opens, and the sound may end before or after the video. The file
    // then holds what a single pass stopped there would: the pictures from the start, and the
    // sound and the video both up to where the shorter of them ends.
    bool unfinished = false;
};

// Writes parts.output; empty when it was written, else why not (the output may then be left
// half written).
std::string JoinSegments(const JoinParts& parts);

}  // namespace zentavo
