// Engine runs, the clip and ffprobe for the engine tests.
#include "tests/rip/vlc/EngineHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/Process.h"

namespace zentavo::test {

namespace fs = std::filesystem;

// The engine is handed a factory, not a finished namespace. Both strings are captured by value, so
// the factory can still run after this function has returned. An empty discFolder gives a
// namespace without drive D, and the list of mounted volumes is passed empty in either case.
std::unique_ptr<CVLCControl> EngineOver(const std::string& home, const std::string& discFolder) {
    EnsureApplication();
    return std::make_unique<CVLCControl>([home, discFolder] {
        std::vector<VirtualDrive> virtualDrives;
        if (!discFolder.empty()) virtualDrives.push_back({'D', discFolder});
        return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{}, virtualDrives);
    });
}

namespace {

// Only a guard against an engine that never ends; how long a run takes is not tested.
constexpr auto kGiveUp = std::chrono::minutes(5);

// One poll as the progress timer makes it; true when the engine reports that it has ended,
// after which it is stopped and cleared.
bool PollEnded(EngineRun& run) {
    CVLCControl& engine = *run.engine;
    const std::int32_t time = engine.Time();
    const float position = engine.Position();
    // Both must be positive in the same poll, and once set the flag stays set.
    if (position > 0.0f && time > 0) run.sawProgress = true;
    // Only a negative position together with a negative time counts as the end: 0.0 and 0 is still
    // running, and so is 0.4 with -1.
    if (position >= 0.0f || time >= 0) return false;
    engine.stop();
    engine.playlistClear();
    // Read only after the stop and the clear, so it is the outcome as it stands once the engine
    // has been shut down.
    run.outcome = engine.Outcome();
    return true;
}

// Runs on the polling thread, so Qt events queued for it are delivered between polls. The short
// sleep keeps the loops from spinning.
void Pause() {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

// Starts nothing itself: the caller has set every engine going, and finds each outcome in its own
// element of runs. The ended flags keep a finished engine from being polled, and so stopped, a
// second time. With no runs it returns at once.
void RunToEnd(std::vector<EngineRun>& runs) {
    std::vector<bool> ended(runs.size(), false);
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    std::size_t running = runs.size();
    while (running > 0 && std::chrono::steady_clock::now() < giveUp) {
        Pause();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (!ended[i] && PollEnded(runs[i])) {
                ended[i] = true;
                --running;
            }
        }
    }
    if (running > 0) ADD_FAILURE() << running << " engine(s) never ended";
}

// Works through items 0 to count - 1 on at most parallel engines, using each again once it is
// idle. With 5 items and 2 engines, items 0 and 1 start in slots 0 and 1; if slot 1 ends first,
// item 2 goes to that same engine. The callback ended therefore comes in order of finishing, not
// of items, and may be left empty.
void RunAll(std::size_t count, std::size_t parallel,
            const std::function<std::unique_ptr<CVLCControl>()>& makeEngine,
            const std::function<void(std::size_t, CVLCControl&)>& start,
            const std::function<void(std::size_t, JobOutcome)>& ended) {
    std::vector<EngineRun> runs;
    std::vector<bool> busy;
    std::vector<std::size_t> item;  // the item each engine converts
    std::size_t next = 0;
    std::size_t running = 0;
    // One deadline for all the items together, not one for each.
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while ((next < count || running > 0) && std::chrono::steady_clock::now() < giveUp) {
        while (next < count && running < parallel) {
            std::size_t slot = 0;
            while (slot < busy.size() && busy[slot]) ++slot;
            // Every engine made so far is busy, and running is below parallel, so one more stays
            // within the limit. The three vectors grow together, as a slot indexes them all.
            if (slot == busy.size()) {
                runs.push_back({makeEngine()});
                busy.push_back(false);
                item.push_back(0);
            }
            item[slot] = next;
            // start has to leave the engine reporting a time or position that is not negative by
            // the next poll, or the item is taken as ended.
            start(next++, *runs[slot].engine);
            busy[slot] = true;
            ++running;
        }
        Pause();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (busy[i] && PollEnded(runs[i])) {
                busy[i] = false;
                --running;
                if (ended) ended(item[i], runs[i].outcome);
            }
        }
    }
    if (running > 0 || next < count) ADD_FAILURE() << "the engines never ended";
}

// The first stream of that type, or null. The pointer reaches into this object's streams, so the
// Probed must outlive it.
const Probed::Entries* Probed::Stream(const std::string& type) const {
    for (const Entries& s : streams) {
        const auto it = s.find("codec_type");
        if (it != s.end() && it->second == type) return &s;
    }
    return nullptr;
}

namespace {

// ffprobe's default output: [FORMAT] and [STREAM] sections of key=value lines.
Probed ParseProbed(const std::string& text) {
    Probed probed;
    Probed::Entries* section = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("[")) {
            // Any other bracketed line, such as [/STREAM], clears the section, so what follows is
            // ignored until the next opening. Adding a stream may move the earlier ones, but
            // section is replaced in the same step and never points at the old place.
            section = line == "[FORMAT]"   ? &probed.format
                      : line == "[STREAM]" ? &probed.streams.emplace_back()
                                           : nullptr;
            continue;
        }
        // Split at the first equals sign, so a=b=c gives key a and value b=c.
        const std::size_t equals = line.find('=');
        if (section && equals != std::string::npos)
            (*section)[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return probed;
}

}  // namespace

Probed Probe(const std::string& file, const std::string& entries, bool countFrames) {
    std::vector<std::string> args = {ZENTAVO_FFPROBE, "-v", "error"};
    // nb_read_frames is only counted with this option, which makes ffprobe decode the streams.
    if (countFrames) args.push_back("-count_frames");
    args.insert(args.end(), {"-show_entries", entries, file});
    const ProcessResult run = RunProcess(args);
    // A failed run gives an empty result, which callers see as a file without streams.
    return run.exitCode == 0 ? ParseProbed(run.output) : Probed{};
}

Probed ProbeFrames(const std::string& file) {
    return Probe(file, "stream=codec_type,codec_name,nb_read_frames", true);
}

// A count that is not a number, such as N/A, becomes 0 in atoi and so does not pass.
bool HasFrames(const Probed& probed, const std::string& codec) {
    for (const Probed::Entries& s : probed.streams) {
        const auto name = s.find("codec_name");
        const auto frames = s.find("nb_read_frames");
        if (name != s.end() && name->second == codec && frames != s.end() &&
            std::atoi(frames->second.c_str()) > 0)
            return true;
    }
    return false;
}

std::string Clip() {
    const fs::path clip = fs::path(ZENTAVO_BINARY_DIR) / "engine-test" / "clip-mpeg2-mp2.mpg";
    // A clip from an earlier run is used as it is, so changed ffmpeg arguments take effect only
    // once the old file is deleted.
    if (fs::exists(clip)) return clip.string();
    fs::create_directories(clip.parent_path());
    // Made under a name of its own and renamed, so that tests running side by side never read
    // a half-written clip.
    const fs::path part = clip.string() + "." + std::to_string(::getpid()) + ".part";
    const ProcessResult made = RunProcess({ZENTAVO_FFMPEG,
                                           "-hide_banner",
                                           "-loglevel",
                                           "error",
                                           "-y",
                                           "-f",
                                           "lavfi",
                                           "-i",
                                           "testsrc2=size=720x480:rate=30000/1001:duration=2",
                                           "-f",
                                           "lavfi",
                                           "-i",
                                           "sine=frequency=440:sample_rate=48000:duration=2",
                                           "-ac",
                                           "2",
                                           "-c:v",
                                           "mpeg2video",
                                           "-b:v",
                                           "4M",
                                           "-c:a",
                                           "mp2",
                                           "-b:a",
                                           "192k",
                                           "-f",
                                           "vob",
                                           part.string()});
    if (made.exitCode != 0) ADD_FAILURE() << "ffmpeg could not make " << part;
    std::error_code error;
    // Another test may have put its clip there meanwhile; on POSIX the rename replaces it in one
    // step.
    fs::rename(part, clip, error);
    return clip.string();
}

// Whatever an earlier call left under this name is deleted, so tests running side by side need
// different names.
std::string FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(ZENTAVO_BINARY_DIR) / "engine-test" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

}  // namespace zentavo::test
