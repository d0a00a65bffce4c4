// Real-engine runs for the engine tests: a Qt event loop for the engine's events, polls made
// the way the progress timer makes them, a short clip made by ffmpeg, and ffprobe's reading of
// an output file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rip/vlc/VLCControl.h"

namespace zentavo::test {

// The application object whose event loop the engines' events are handed to.
void EnsureApplication();

struct EngineRun {
    std::unique_ptr<CVLCControl> engine;
    bool sawProgress = false;  // Position and Time both above 0 at one poll
};

// Polls every engine, Time then Position, until each reports that nothing is converting, and
// then stops and clears it as the progress timer does.
void RunToEnd(std::vector<EngineRun>& runs);

// Converts count items on parallel engines made by makeEngine: start(index, engine) submits
// item index, and each engine takes the next item once its last one has ended and it has
// been stopped and cleared.
void RunAll(std::size_t count, std::size_t parallel,
            const std::function<std::unique_ptr<CVLCControl>()>& makeEngine,
            const std::function<void(std::size_t, CVLCControl&)>& start);

struct ProbedStream {
    std::string type;  // "video", "audio"
    std::string codec;
    int frames = 0;
};
// ffprobe's streams of a file, frames counted by decoding; empty when it cannot read the file.
std::vector<ProbedStream> Probe(const std::string& file);
// True when file holds a stream of codec (ffprobe's name) with at least one frame.
bool HasFrames(const std::vector<ProbedStream>& streams, const std::string& codec);

// A two-second MPEG-2 program stream with MPEG audio, made once and kept in the build folder.
std::string Clip();

// A fresh empty folder under the build folder's test area.
std::string FreshFolder(const std::string& name);

}  // namespace zentavo::test
