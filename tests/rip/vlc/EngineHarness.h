// Real-engine runs for the engine tests: a Qt event loop for the engine's events, polls made
// the way the progress timer makes them, a short clip made by ffmpeg, and ffprobe's reading of
// an output file.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rip/vlc/VLCControl.h"
#include "tests/support/QtTestApp.h"

namespace zentavo::test {

struct EngineRun {
    std::unique_ptr<CVLCControl> engine;
    bool sawProgress = false;                  // Position and Time both above 0 at one poll
    JobOutcome outcome = JobOutcome::Running;  // the engine's word once the item has ended
};

// Polls every engine, Time then Position, until each reports that nothing is converting, and
// then stops and clears it as the progress timer does.
void RunToEnd(std::vector<EngineRun>& runs);

// Converts count items on parallel engines made by makeEngine: start(index, engine) submits
// item index, and each engine takes the next item once its last one has ended and it has
// been stopped and cleared; ended(index, outcome) hears how each item ended.
void RunAll(std::size_t count, std::size_t parallel,
            const std::function<std::unique_ptr<CVLCControl>()>& makeEngine,
            const std::function<void(std::size_t, CVLCControl&)>& start,
            const std::function<void(std::size_t, JobOutcome)>& ended = {});

// What ffprobe says of a file: the container's entries and each stream's, as ffprobe names them
// (codec_type, codec_name, nb_read_frames, duration, ...).
struct Probed {
    using Entries = std::map<std::string, std::string>;
    Entries format;
    std::vector<Entries> streams;

    // The first stream of a type ("video", "audio"); null when there is none.
    const Entries* Stream(const std::string& type) const;
};
// ffprobe's -show_entries of a file (entries in its syntax, as
// "format=duration:stream=codec_name"); countFrames decodes the streams for nb_read_frames.
// Empty when ffprobe cannot read the file.
Probed Probe(const std::string& file, const std::string& entries, bool countFrames = false);
// The streams' types and codecs with their frames counted by decoding.
Probed ProbeFrames(const std::string& file);
// True when a stream of codec (ffprobe's name) holds at least one frame.
bool HasFrames(const Probed& probed, const std::string& codec);

// An engine over a namespace whose home (C:) is home and whose D: is discFolder, if any.
std::unique_ptr<CVLCControl> EngineOver(const std::string& home,
                                        const std::string& discFolder = "");

// A two-second MPEG-2 program stream with MPEG audio, made once and kept in the build folder.
std::string Clip();

// A fresh empty folder under the build folder's test area.
std::string FreshFolder(const std::string& name);

}  // namespace zentavo::test
