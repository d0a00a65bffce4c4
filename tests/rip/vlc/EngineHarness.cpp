// Engine runs, the clip and ffprobe for the engine tests.
#include "tests/rip/vlc/EngineHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zentavo::test {

namespace fs = std::filesystem;

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "engine_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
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
    if (position > 0.0f && time > 0) run.sawProgress = true;
    if (position >= 0.0f || time >= 0) return false;
    engine.stop();
    engine.playlistClear();
    return true;
}

void Pause() {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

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

void RunAll(std::size_t count, std::size_t parallel,
            const std::function<std::unique_ptr<CVLCControl>()>& makeEngine,
            const std::function<void(std::size_t, CVLCControl&)>& start) {
    std::vector<EngineRun> runs;
    std::vector<bool> busy;
    std::size_t next = 0;
    std::size_t running = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while ((next < count || running > 0) && std::chrono::steady_clock::now() < giveUp) {
        while (next < count && running < parallel) {
            std::size_t slot = 0;
            while (slot < busy.size() && busy[slot]) ++slot;
            if (slot == busy.size()) {
                runs.push_back({makeEngine()});
                busy.push_back(false);
            }
            start(next++, *runs[slot].engine);
            busy[slot] = true;
            ++running;
        }
        Pause();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (busy[i] && PollEnded(runs[i])) {
                busy[i] = false;
                --running;
            }
        }
    }
    if (running > 0 || next < count) ADD_FAILURE() << "the engines never ended";
}

namespace {

// Runs a program and returns its standard output; empty when it fails.
std::string Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

std::vector<ProbedStream> Probe(const std::string& file) {
    const std::string text =
        Output(ZENTAVO_FFPROBE,
               {"-v", "error", "-count_frames", "-show_entries",
                "stream=codec_type,codec_name,nb_read_frames", QString::fromStdString(file)});
    std::vector<ProbedStream> streams;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "[STREAM]") streams.emplace_back();
        if (streams.empty()) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "codec_name") streams.back().codec = value;
        if (key == "codec_type") streams.back().type = value;
        if (key == "nb_read_frames") streams.back().frames = std::atoi(value.c_str());
    }
    return streams;
}

bool HasFrames(const std::vector<ProbedStream>& streams, const std::string& codec) {
    for (const ProbedStream& s : streams)
        if (s.codec == codec && s.frames > 0) return true;
    return false;
}

std::string Clip() {
    const fs::path clip = fs::path(ZENTAVO_BINARY_DIR) / "engine-test" / "clip-mpeg2-mp2.mpg";
    if (fs::exists(clip)) return clip.string();
    fs::create_directories(clip.parent_path());
    // Made under a name of its own and renamed, so that tests running side by side never read
    // a half-written clip.
    const fs::path part = clip.string() + "." + std::to_string(::getpid()) + ".part";
    Output(ZENTAVO_FFMPEG, {"-hide_banner",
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
                            QString::fromStdString(part.string())});
    std::error_code error;
    fs::rename(part, clip, error);
    return clip.string();
}

std::string FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(ZENTAVO_BINARY_DIR) / "engine-test" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

}  // namespace zentavo::test
