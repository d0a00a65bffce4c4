// Times whole rips of a disc and prints the figures side by side: through the rip planner
// (StartRip until FinishRip, progress timer and all) against the same chain and engine options
// handed straight to libvlc, both through the program's disc reader and through libvlc's own DVD
// access, against HandBrakeCLI and ffmpeg at the same bit rates, for every video codec the
// settings offer (one pair each: the first-run TS pair, MP4's H.264 and MPEG-4 Part 2 pairs and
// the rest); a rip with the preview on against the same rip with it off; and the window's
// start-up. Each pair's row ends with whether the program is at most as slow as its peer:
// HandBrakeCLI where HandBrake has the video codec, ffmpeg elsewhere. Every rip runs in a child
// process of its own, so that each starts cold and its times and peak memory are its own; every
// output is counted: its pictures (ffprobe -count_frames), the decoding errors ffmpeg finds in
// it, its bit rates.
//
// bench_rip <disc folder> [repetitions] [--handbrake PATH] [--ffmpeg PATH]
//           [--startup BENCH_STARTUP RIPPER BARE_WINDOW DISC] [--rows ts,h264,mp4v,preview|all]
//
// The rows: ts h264 mp4v mp2v mpeg1 hevc theo wmv2 wmv1 div2 div3 (one pair each) and preview;
// "all" runs every one.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/MemoryCatalogue.h"
#include "platform/linux/ErrnoLastError.h"
#include "platform/linux/NativeFileSystem.h"
#include "platform/linux/NativeOutputFiles.h"
#include "platform/linux/ThreadSleeper.h"
#include "platform/qt/QtTimers.h"
#include "rip/ChainText.h"
#include "rip/MovieRipView.h"
#include "rip/RipPlanner.h"
#include "rip/vlc/SegmentedEngine.h"
#include "rip/vlc/VLCControl.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

// Stand-ins for what a rip would show a person or do to the machine: a benchmark never
// answers a question, never locks, ejects or powers anything off.
class NoBoxes final : public IMessageBox {
  public:
    MessageAnswer Show(const std::string& text, const std::string&, MessageButtons,
                       MessageIcon) override {
        std::fprintf(stderr, "bench_rip: the rip asked: %s\n", text.c_str());
        asked = true;
        return MessageAnswer::No;
    }
    bool asked = false;
};
class NoSaveDialog final : public ISaveDialog {
  public:
    std::optional<std::string> GetSaveFileName(const SaveFileRequest&) override { return {}; }
};
class NoDriveControl final : public IDriveControl {
  public:
    bool LockMedia(char, bool) override { return true; }
    int MoveTray(char, bool) override { return 0; }
};
class NoShell final : public IShell {
  public:
    bool Execute(const std::string&, const std::string&) override { return true; }
};
class NoPower final : public IPower {
  public:
    bool OpenPowerService() override { return true; }
    bool EnablePowerOffPrivilege() override { return true; }
    PowerOffResult PowerOff() override { return PowerOffResult::Failed; }
};

// The preview as the main window has it, without a window: it takes the engine's pictures and
// notes when each came: the wait for the first from the job's start (the engine starting and
// the planner's half-second pause included), the longest wait between two, and the time from
// the last to the rip's end.
class CountingPreview final : public IPreviewWindow {
  public:
    explicit CountingPreview(CVLCControl& engine) : engine_(engine) {}
    bool Create() override { return exists_ = true; }
    bool Exists() const override { return exists_; }
    void Show() override {
        if (!exists_) return;
        last_ = std::chrono::steady_clock::now();
        engine_.SetPictureSink([this](const QImage&) {
            const double wait = Wait();
            if (pictures_++ == 0)
                first_ = wait;
            else
                longest_ = std::max(longest_, wait);
        });
    }
    void Hide() override {}
    void Destroy() override {
        if (!exists_) return;
        engine_.SetPictureSink({});
        exists_ = false;
    }
    void Ended() { afterLast_ = Wait(); }
    // For the parent: pictures, first wait, longest wait between two, wait after the last.
    std::string Figures() const {
        return std::to_string(pictures_) + ' ' + std::to_string(first_) + ' ' +
               std::to_string(longest_) + ' ' + std::to_string(afterLast_) + '\n';
    }
    int pictures() const { return pictures_; }

  private:
    double Wait() {
        const auto now = std::chrono::steady_clock::now();
        const double wait = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return wait;
    }
    CVLCControl& engine_;
    bool exists_ = false;
    int pictures_ = 0;
    double first_ = 0, longest_ = 0, afterLast_ = 0;
    std::chrono::steady_clock::time_point last_;
};

// The pairs measured, each video codec codecs.ini offers at least once, in a container that
// offers it and with that container's first audio codec; "ts" is the first-run pair, "h264"
// MP4's first pair. Every pair at the program's first-run bit rates.
struct Pair {
    const char* name;  // as --rows and the child name it
    std::int32_t videoMethod;
    const char* videoCodec;
    const char* audioCodec;
};
constexpr Pair kPairs[] = {
    {"ts", 0, "mp1v", "mpga"},   {"h264", 4, "h264", "mp4a"},  {"mp4v", 4, "mp4v", "mp4a"},
    {"mp2v", 1, "mp2v", "mpga"}, {"mpeg1", 2, "mp1v", "mpga"}, {"hevc", 4, "hevc", "mp4a"},
    {"theo", 7, "theo", "vorb"}, {"wmv2", 3, "wmv2", "wma2"},  {"wmv1", 3, "wmv1", "wma2"},
    {"div2", 3, "div2", "wma2"}, {"div3", 6, "div3", "mp3"},
};

const Pair* PairNamed(const std::string& name) {
    for (const Pair& pair : kPairs)
        if (name == pair.name) return &pair;
    return nullptr;
}

void SetPair(CEncodingProfile& profile, const Pair& pair) {
    profile.video.videoMethod = pair.videoMethod;
    profile.video.videoCodec = pair.videoCodec;
    profile.audio.audioCodec = pair.audioCodec;
    profile.video.videoBitrate = 1024;
    profile.audio.audioBitrate = 128;
}

// The extension the pair's file is written with, dot included.
std::string ExtensionOf(const Pair& pair) {
    CEncodingProfile profile;
    SetPair(profile, pair);
    return ContainerOutput(profile);
}

// Whether the programs convert the pair as several engine jobs on this machine.
bool Splits(const Pair& pair) {
    CEncodingProfile profile;
    SetPair(profile, pair);
    const std::optional<SplitChain> chain = SplitOf(
        ChainText(profile, std::string(kDefaultOutputFolder) + "\\MOVIE" + ContainerOutput(profile),
                  ChainForm::Standard));
    const std::vector<std::string> encoders = SplitEncoders();
    return SegmentJobs() >= 2 && chain &&
           std::find(encoders.begin(), encoders.end(), chain->videoCodec) != encoders.end();
}

// The main window's side of one rip, as the end-to-end tests wire it.
// split: through the engine the programs convert with, which splits the chains it splits;
// else through one libvlc job.
int RipThroughPlanner(const std::string& home, const std::string& disc, const Pair& pair,
                      bool preview, bool split) {
    int argc = 1;
    char name[] = "bench_rip";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    DriveNamespace drives(home, {}, {{'D', disc}});
    NativeFileSystem discFiles(drives);
    NoBoxes boxes;
    MemoryCatalogue shown(discFiles, drives, boxes, "Ripper");
    CEncodingProfile profile;
    SetPair(profile, pair);
    profile.options.lockDriveWhileRipping = 0;
    NoSaveDialog saveDialog;
    NativeOutputFiles files(drives);
    std::unique_ptr<CRipPlanner> planner;
    QtTimers timers([&planner](std::uint32_t id) { planner->OnTimer(id); });
    CVLCControl engine([&drives] { return std::make_unique<DriveNamespace>(drives); });
    CSegmentedEngine segmented([&drives] { return std::make_unique<DriveNamespace>(drives); },
                               engine, split ? SegmentJobs() : 0, SplitEncoders());
    NoPreviewWindow noPreview;
    CountingPreview counting(engine);
    IPreviewWindow& previewWindow = preview ? static_cast<IPreviewWindow&>(counting) : noPreview;
    NoDriveControl driveControl;
    NoShell shell;
    NoPower power;
    ThreadSleeper sleeper;
    ErrnoLastError lastError;
    SteadyClock clock;
    CMovieRipView ripView(shown.movie);
    MessageBoxQuestions questions(boxes);
    planner = std::make_unique<CRipPlanner>(
        shown.disc, [&shown](const std::string& folder) { shown.catalogue.LoadFolder(folder); },
        profile,
        RipServices{ripView, questions, boxes, saveDialog, files, drives, timers, previewWindow,
                    segmented, driveControl, shell, power, sleeper, lastError, clock},
        "Ripper");
    planner->State().outputFolder = kDefaultOutputFolder;
    files.CreateFolder(kDefaultOutputFolder);

    planner->StartRip(0, preview);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!planner->State().ripActive) loop.quit();
    });
    check.start(10);  // the bench's own wait must not hide the planner's
    if (planner->State().ripActive) loop.exec();
    if (preview) {
        counting.Ended();
        // For the parent: the child's standard output is not kept.
        std::ofstream(home + "/pictures.txt") << counting.Figures();
        if (counting.pictures() == 0) return 1;
    }
    return boxes.asked ? 1 : 0;
}

// The minimal program: the engine's instance options, MRL and chain, straight into libvlc,
// waiting for the end of the item.
// With ownAccess, libvlc reads the disc with its own DVD access instead of the program's reader;
// extra are further item options, to try the engine's input options one by one.
int RipThroughLibvlc(const std::string& home, const std::string& disc, const Pair& pair,
                     bool ownAccess, const std::vector<std::string>& extra) {
    DriveNamespace drives(home, {}, {{'D', disc}});
    NativeOutputFiles(drives).CreateFolder(kDefaultOutputFolder);
    CEncodingProfile profile;
    SetPair(profile, pair);
    const std::string extension = ContainerOutput(profile);
    const std::string target = std::string(kDefaultOutputFolder) + "\\MOVIE" + extension;
    const std::string mrl = DiscMrl("D:\\VIDEO_TS");
    const std::string chain =
        TranslateOption(drives, ChainText(profile, target, ChainForm::Standard));
    // The disc is read as the engine reads it, at the rate the engine gives the encoder.
    const std::unique_ptr<CDiscReader> reader = CDiscReader::Open(*DiscFolder(drives, mrl));
    if (!reader) return 1;

    const std::vector<std::string> arguments = EngineArguments(reader->Rate());
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    libvlc_instance_t* vlc = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (!vlc) return 1;
    libvlc_media_t* media = ownAccess
                                ? libvlc_media_new_location(vlc, TranslateMrl(drives, mrl).c_str())
                                : NewDiscMedia(vlc, *reader);
    libvlc_media_add_option(media, chain.c_str());
    for (const std::string& option : extra) libvlc_media_add_option(media, option.c_str());
    libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);

    struct Ended {
        std::mutex mutex;
        std::condition_variable signal;
        bool ended = false;
    } ended;
    auto onEnd = [](const libvlc_event_t*, void* data) {
        auto* e = static_cast<Ended*>(data);
        const std::lock_guard<std::mutex> lock(e->mutex);
        e->ended = true;
        e->signal.notify_all();
    };
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
    libvlc_event_attach(events, libvlc_MediaPlayerEndReached, onEnd, &ended);
    libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, onEnd, &ended);
    libvlc_media_player_play(player);
    {
        std::unique_lock<std::mutex> lock(ended.mutex);
        ended.signal.wait(lock, [&] { return ended.ended; });
    }
    libvlc_media_player_stop(player);  // writes the muxer's last bytes
    libvlc_media_player_release(player);
    libvlc_release(vlc);
    return 0;
}

struct Run {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
    double userSeconds = 0, systemSeconds = 0;  // CPU time of the child and its children
    double videoKbps = 0;                       // of the file written, as ffprobe reads it
    double audioKbps = 0;
    long frames = -1;        // the video pictures ffprobe decodes; -1: not counted
    long decodeErrors = -1;  // the error lines of ffmpeg decoding the whole file
    std::string firstError;  // the first of them
    double duration = 0;     // of the file, by ffprobe
    int pictures = 0;  // the preview's, with the preview on, and the waits for them in seconds
    double firstWait = 0, longestWait = 0, afterLast = 0;
};

// In a child between fork and exec: the descriptor writes to /dev/null from now on.
void Silence(int fd) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0) return;
    ::dup2(null, fd);
    ::close(null);
}

// What a command prints on its standard output (or its standard error), the other stream
// thrown away.
std::string Output(const std::vector<std::string>& command, bool fromErrors = false) {
    // Made before the fork, as the child may only make async-signal-safe calls until exec.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe[1], fromErrors ? 2 : 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
        Silence(fromErrors ? 1 : 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    ::waitpid(pid, nullptr, 0);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The bit rates of a file's first video and audio streams in kbit/s, from the sizes of their
// packets over the file's duration: what the streams hold, where a container states a rate of
// its own or none (a TS), and an MPEG-1 header a rate that only marks variable bit rate.
void ProbeBitRates(const std::string& file, Run& run) {
    const std::vector<std::string> format = Lines(Output(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file}));
    run.duration = format.empty() ? 0 : std::atof(format.front().c_str());
    if (run.duration <= 0) return;
    for (const char* stream : {"v:0", "a:0"}) {
        double bytes = 0;
        for (const std::string& line :
             Lines(Output({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                           "packet=size", "-of", "csv=p=0", file})))
            bytes += std::atof(line.c_str());
        (stream[0] == 'v' ? run.videoKbps : run.audioKbps) = bytes * 8 / run.duration / 1000;
    }
}

// The pictures of a file that decode, and the errors met decoding all of it.
void CountPictures(const std::string& file, Run& run) {
    const std::vector<std::string> frames =
        Lines(Output({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                      "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file}));
    run.frames = frames.empty() ? 0 : std::atol(frames.front().c_str());
    const std::vector<std::string> errors =
        Lines(Output({"ffmpeg", "-nostdin", "-v", "error", "-i", file, "-f", "null", "-"}, true));
    run.decodeErrors = static_cast<long>(errors.size());
    if (!errors.empty()) run.firstError = errors.front().substr(0, 90);
}

// Runs a child process and measures it from fork to exit.
Run Child(const std::vector<std::string>& command) {
    std::fflush(stdout);  // or the child would write out what is buffered here a second time
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The engine's and HandBrake's chatter is not part of the figures.
        Silence(1);
        Silence(2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    Run run;
    run.seconds = took.count();
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.userSeconds = seconds(usage.ru_utime);
    run.systemSeconds = seconds(usage.ru_stime);
    return run;
}

double MedianOf(std::vector<double> s) {
    std::sort(s.begin(), s.end());
    if (s.empty()) return 0;
    return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
}

struct Series {
    std::string name;
    std::vector<Run> runs;

    double Median() const {
        std::vector<double> s;
        for (const Run& r : runs) s.push_back(r.seconds);
        return MedianOf(s);
    }
    // CPU time over wall time: how many cores the rip kept busy.
    double Cores() const {
        std::vector<double> s;
        for (const Run& r : runs) s.push_back((r.userSeconds + r.systemSeconds) / r.seconds);
        return MedianOf(s);
    }
    double SystemSeconds() const {
        std::vector<double> s;
        for (const Run& r : runs) s.push_back(r.systemSeconds);
        return MedianOf(s);
    }
    long PeakKb() const {
        long peak = 0;
        for (const Run& r : runs) peak = std::max(peak, r.peakKb);
        return peak;
    }
    bool AllOk() const {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.ok; });
    }
    void Print() const {
        std::printf("  %-38s median %7.2f s  %4.1f cores  sys %5.2f s  peak %6.1f MB%s\n",
                    name.c_str(), Median(), Cores(), SystemSeconds(),
                    static_cast<double>(PeakKb()) / 1024.0, AllOk() ? "" : "  (a run FAILED)");
        std::printf("  %-38s runs", "");
        for (const Run& r : runs) std::printf(" %.2f", r.seconds);
        std::printf(" s; sys");
        for (const Run& r : runs) std::printf(" %.2f", r.systemSeconds);
        std::printf(" s\n");
        if (!runs.empty() && (runs.front().frames >= 0 || runs.front().videoKbps != 0)) {
            const Run& r = runs.front();
            // A negative video rate is the file's less the audio's (the container tells none).
            std::printf(
                "  %-38s output: %ld pictures, %ld decoding errors, %.2f s, video %s%.0f "
                "kbit/s, audio %.0f kbit/s\n",
                "", r.frames, r.decodeErrors, r.duration, r.videoKbps < 0 ? "~" : "",
                r.videoKbps < 0 ? -r.videoKbps : r.videoKbps, r.audioKbps);
        }
        if (!runs.empty() && runs.front().pictures > 0) {
            std::printf("  %-38s preview pictures", "");
            for (const Run& r : runs) std::printf(" %d", r.pictures);
            std::printf("; first after");
            for (const Run& r : runs) std::printf(" %.2f", r.firstWait);
            std::printf(" s\n  %-38s longest between two", "");
            for (const Run& r : runs) std::printf(" %.2f", r.longestWait);
            std::printf(" s; rip over after the last");
            for (const Run& r : runs) std::printf(" %.2f", r.afterLast);
            std::printf(" s\n");
        }
    }
};

// Named after this bench's process too: two benches at once on one machine must not clear
// each other's folders.
std::string FreshHome(const std::string& name) {
    const fs::path home = fs::temp_directory_path() /
                          ("zentavo-bench-rip-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(home);
    fs::create_directories(home);
    return home.string();
}

// One run: the command and the home folder it writes into, removed afterwards.
struct Job {
    std::vector<std::string> command;
    std::string home;
    std::string output;  // the file written, counted and probed
};
using Command = std::function<Job(int)>;

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Runs the series side by side, one run of each in turn, and prints them with the ratio of the
// first to each of the others. The first run of each series has its output counted. With a
// peer (an index past the first), a last line says whether the first's median wall time is at
// most the peer's.
void Compare(const std::string& title, std::vector<Series>& series,
             const std::vector<Command>& commands, int repetitions, double goal,
             std::size_t peer = 0) {
    const std::string loadBefore = LoadAverage();
    for (int i = 0; i < repetitions; ++i)
        for (std::size_t s = 0; s < series.size(); ++s) {
            const Job job = commands[s](i);
            series[s].runs.push_back(Child(job.command));
            Run& run = series[s].runs.back();
            if (!job.output.empty()) {
                ProbeBitRates(job.output, run);
                if (i == 0) CountPictures(job.output, run);
            }
            std::ifstream(job.home + "/pictures.txt") >> run.pictures >> run.firstWait >>
                run.longestWait >> run.afterLast;
            fs::remove_all(job.home);
        }
    std::printf("%s\n  (load average before %s, after %s)\n", title.c_str(), loadBefore.c_str(),
                LoadAverage().c_str());
    for (const Series& s : series) s.Print();
    for (std::size_t s = 1; s < series.size(); ++s)
        std::printf("  ratio of the first to \"%s\": %.3f%s\n", series[s].name.c_str(),
                    series[0].Median() / series[s].Median(),
                    s == 1 ? (" (goal <= " + std::to_string(goal).substr(0, 4) + ")").c_str() : "");
    // The reader's cost: the program in one engine job against libvlc reading the disc itself,
    // with the same chain and options.
    const auto named = [&series](const std::string& name) {
        return std::find_if(series.begin(), series.end(),
                            [&name](const Series& one) { return one.name == name; });
    };
    const auto bare = named("libvlc's own DVD access, same chain");
    auto oneJob = named("Zentavo in one engine job");
    if (oneJob == series.end()) oneJob = series.begin();
    if (bare != series.end())
        std::printf(
            "  the reader's cost: %s against libvlc's own DVD access: %.3f of its time "
            "(goal <= 1.02), %+.1f MB of peak memory (goal <= 10)\n",
            oneJob == series.begin() ? "Zentavo" : "Zentavo in one engine job",
            oneJob->Median() / bare->Median(), double(oneJob->PeakKb() - bare->PeakKb()) / 1024.0);
    if (peer > 0 && peer < series.size()) {
        const Series& ours = series[0];
        const Series& theirs = series[peer];
        // A failed run's time says nothing: the goal is judged on finished rips only.
        const bool judged = ours.AllOk() && theirs.AllOk();
        const bool holds = judged && ours.Median() <= theirs.Median();
        std::printf("  goal %s: %s, median %.2f s against %.2f s, ratio %.3f\n",
                    ("Zentavo <= " + theirs.name.substr(0, theirs.name.find(','))).c_str(),
                    !judged ? "NOT JUDGED (a run failed)"
                    : holds ? "holds"
                            : "MISSED",
                    ours.Median(), theirs.Median(), ours.Median() / theirs.Median());
    }
    std::printf("\n");
}

bool Has(const std::string& list, const std::string& row) {
    return ("," + list + ",").find("," + row + ",") != std::string::npos;
}

int Main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--child") {
        // --child planner|planner-one|preview|libvlc|libvlc-dvd <pair> <home> <disc>
        //         [item option]...
        if (argc < 6) return 2;
        const Pair* pair = PairNamed(argv[3]);
        if (!pair) return 2;
        const std::string how = argv[2];
        if (how == "libvlc" || how == "libvlc-dvd")
            return RipThroughLibvlc(argv[4], argv[5], *pair, how == "libvlc-dvd",
                                    std::vector<std::string>(argv + 6, argv + argc));
        return RipThroughPlanner(argv[4], argv[5], *pair, how == "preview", how != "planner-one");
    }
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(
            stderr,
            "usage: %s <disc folder> [repetitions] [--handbrake PATH] [--ffmpeg PATH]\n"
            "          [--startup BENCH_STARTUP RIPPER BARE_WINDOW DISC]\n"
            "          [--rows ts,h264,mp4v,preview|all]\n"
            "  rows: ts h264 mp4v mp2v mpeg1 hevc theo wmv2 wmv1 div2 div3 preview\n"
            "  times rips of the disc through the planner against libvlc alone (the\n"
            "  program's reader and libvlc's own DVD access), HandBrakeCLI and ffmpeg at\n"
            "  the same bit rates, the preview on against off, and the window's start-up\n",
            argv[0]);
        return argc < 2 ? 2 : 0;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string disc = fs::absolute(argv[1]).string();
    int repetitions = 3;
    std::string handbrake, ffmpeg = "/usr/bin/ffmpeg", rows = "ts,h264,mp4v,preview";
    std::vector<std::string> startup;
    for (int a = 2; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--handbrake" && a + 1 < argc) {
            handbrake = argv[++a];
        } else if (arg == "--ffmpeg" && a + 1 < argc) {
            ffmpeg = argv[++a];
        } else if (arg == "--rows" && a + 1 < argc) {
            rows = argv[++a];
        } else if (arg == "--startup" && a + 4 < argc) {
            startup.assign(argv + a + 1, argv + a + 5);
            a += 4;
        } else if (a == 2 && std::atoi(argv[a]) > 0) {
            repetitions = std::atoi(argv[a]);
        } else {
            std::fprintf(stderr, "bench_rip: what is %s?\n", arg.c_str());
            return 2;
        }
    }
    const bool withHandbrake = !handbrake.empty() && fs::exists(handbrake);
    const bool withFfmpeg = fs::exists(ffmpeg);
    std::printf("Whole rips of %s, %d runs each, alternating; %u cores\n\n", disc.c_str(),
                repetitions, std::thread::hardware_concurrency());

    if (!startup.empty()) {
        // The window's start-up, as bench_startup measures it.
        std::printf("The window's start-up (bench_startup)\n");
        std::printf("%s\n", Output({startup[0], startup[1], startup[2], startup[3]}).c_str());
    }

    auto child = [&](const char* how, const char* pairName) {
        return [=](int i) {
            const std::string home = FreshHome(std::string(how) + pairName + std::to_string(i));
            // The planner names the file after the volume label, the disc folder's name.
            const std::string name = std::string(how).starts_with("libvlc")
                                         ? std::string("MOVIE")
                                         : fs::path(disc).filename().string();
            const std::string output =
                home + "/Converted Videos/" + name + ExtensionOf(*PairNamed(pairName));
            return Job{{self, "--child", how, pairName, home, disc}, home, output};
        };
    };
    // The title's VOBs as one input for ffmpeg, which reads no disc's navigation.
    std::string vobs = "concat:";
    for (int n = 1; n <= 9; ++n) {
        const fs::path vob = fs::path(disc) / "VIDEO_TS" / ("VTS_01_" + std::to_string(n) + ".VOB");
        if (!fs::exists(vob)) break;
        vobs += (n > 1 ? "|" : "") + vob.string();
    }
    // At the chain's own bit rates, deinterlaced as the chain deinterlaces.
    const auto ffmpegRun = [&](const std::vector<std::string>& codecs, const std::string& out) {
        return [=](int i) {
            const std::string home = FreshHome("ffmpeg" + out + std::to_string(i));
            std::vector<std::string> command = {ffmpeg,  "-nostdin", "-y",   "-v",    "error",
                                                "-i",    vobs,       "-map", "0:v:0", "-map",
                                                "0:a:0", "-vf",      "yadif"};
            command.insert(command.end(), codecs.begin(), codecs.end());
            command.push_back(home + "/" + out);
            return Job{command, home, home + "/" + out};
        };
    };
    // HandBrake's side of a row: its video encoder and options, and the audio encoder and
    // container nearest the pair's. HandBrake writes MP4, MKV and WebM only, and encodes no
    // MPEG audio layer II: an MPEG-2 row takes MP3, MPEG audio's nearest encoder it has.
    struct HandbrakePeer {
        std::vector<std::string> video;  // empty: HandBrake has no encoder of the codec
        const char* audioEncoder = "av_aac";
        const char* format = "av_mp4";
        const char* output = "MOVIE.mp4";
    };
    // At the program's own video bit rate: "-b" alone is only an average that the encoder
    // undershoots on a simple picture (about a third of it on the test picture), so the rate is
    // held between a minimum and a maximum as libvlc's encoder holds it. No cropping, as the
    // chain crops nothing; deinterlaced as the chain is.
    const auto handbrakeRun = [&](const HandbrakePeer& peer) {
        return [=](int i) {
            const std::string home = FreshHome("handbrake" + peer.video[1] + std::to_string(i));
            const std::string output = home + "/" + peer.output;
            std::vector<std::string> command = {handbrake, "-i",     disc,      "-o",
                                                output,    "--crop", "0:0:0:0", "--deinterlace"};
            command.insert(command.end(), peer.video.begin(), peer.video.end());
            for (const char* a : {"-E", peer.audioEncoder, "-B", "128", "-f", peer.format})
                command.push_back(a);
            return Job{command, home, output};
        };
    };
    // The rate options that hold HandBrake's libavcodec encoders at the program's bit rate.
    const std::string heldRate = "minrate=1024000:maxrate=1024000:bufsize=4096000";

    // A row's goal is judged against HandBrake where HandBrake has the video codec, against
    // ffmpeg where it has not (or is not installed).
    const auto row = [&](const std::string& title, const char* pairName,
                         const std::vector<std::string>& ffmpegCodecs, const char* ffmpegOut,
                         const HandbrakePeer& handbrakePeer) {
        std::vector<Series> series = {{"Zentavo: StartRip ... FinishRip", {}},
                                      {"libvlc, same reader, chain, options", {}},
                                      {"libvlc's own DVD access, same chain", {}}};
        std::vector<Command> commands = {child("planner", pairName), child("libvlc", pairName),
                                         child("libvlc-dvd", pairName)};
        // The programs convert this pair as several engine jobs: the one-job figure beside it
        // is what the reader's cost is judged on, against libvlc alone.
        if (Splits(*PairNamed(pairName))) {
            series.push_back({"Zentavo in one engine job", {}});
            commands.push_back(child("planner-one", pairName));
        }
        std::size_t peer = 0;
        if (withHandbrake && !handbrakePeer.video.empty()) {
            series.push_back({"HandBrakeCLI, same bit rates", {}});
            commands.push_back(handbrakeRun(handbrakePeer));
            peer = series.size() - 1;
        }
        if (withFfmpeg) {
            series.push_back({"ffmpeg, same bit rates", {}});
            commands.push_back(ffmpegRun(ffmpegCodecs, ffmpegOut));
            if (peer == 0) peer = series.size() - 1;
        }
        Compare(title, series, commands, repetitions, 1.02, peer);
    };
    const auto wanted = [&](const char* name) { return rows == "all" || Has(rows, name); };
    // ffmpeg's audio encoders for the pairs' audio codecs, at the chain's rate and channels.
    const auto audio = [](const char* encoder) {
        return std::vector<std::string>{"-c:a", encoder, "-b:a", "128k", "-ac", "2"};
    };
    const auto with = [](std::vector<std::string> video, const std::vector<std::string>& rest) {
        video.insert(video.end(), rest.begin(), rest.end());
        return video;
    };
    if (wanted("ts"))
        row("MPEG TS, mp1v 1024 kbit/s + mpga 128 kbit/s (the first run)", "ts",
            {"-c:v", "mpeg1video", "-b:v", "1024k", "-c:a", "mp2", "-b:a", "128k", "-ac", "2", "-f",
             "mpegts"},
            "MOVIE.mpg", {});
    if (wanted("h264"))
        row("MP4, h264 1024 kbit/s + mp4a 128 kbit/s (MP4's first pair)", "h264",
            {"-c:v", "libx264", "-b:v", "1024k", "-c:a", "aac", "-b:a", "128k", "-ac", "2"},
            "MOVIE.mp4", {{"-e", "x264", "-b", "1024"}});
    if (wanted("mp4v"))
        row("MP4, mp4v 1024 kbit/s + mp4a 128 kbit/s (MPEG-4 Part 2)", "mp4v",
            {"-c:v", "mpeg4", "-b:v", "1024k", "-c:a", "aac", "-b:a", "128k", "-ac", "2"},
            "MOVIE.mp4", {{"-e", "mpeg4", "-b", "1024", "-x", heldRate}});
    if (wanted("mp2v"))
        row("MPEG PS, mp2v 1024 kbit/s + mpga 128 kbit/s (MPEG-2)", "mp2v",
            with({"-c:v", "mpeg2video", "-b:v", "1024k"}, with(audio("mp2"), {"-f", "vob"})),
            "MOVIE.mpg",
            {{"-e", "mpeg2", "-b", "1024", "-x", heldRate}, "mp3", "av_mkv", "MOVIE.mkv"});
    if (wanted("mpeg1"))
        row("MPEG1, mp1v 1024 kbit/s + mpga 128 kbit/s (MPEG-1 system stream)", "mpeg1",
            with({"-c:v", "mpeg1video", "-b:v", "1024k"}, with(audio("mp2"), {"-f", "mpeg"})),
            "MOVIE.mpg", {});
    if (wanted("hevc"))
        row("MP4, hevc 1024 kbit/s + mp4a 128 kbit/s (H.265)", "hevc",
            with({"-c:v", "libx265", "-b:v", "1024k"}, audio("aac")), "MOVIE.mp4",
            {{"-e", "x265", "-b", "1024"}});
    if (wanted("theo"))
        row("OGG, theo 1024 kbit/s + vorb 128 kbit/s (Theora)", "theo",
            with({"-c:v", "libtheora", "-b:v", "1024k"}, audio("libvorbis")), "MOVIE.ogg",
            {{"-e", "theora", "-b", "1024"}, "vorbis", "av_mkv", "MOVIE.mkv"});
    if (wanted("wmv2"))
        row("ASF, wmv2 1024 kbit/s + wma2 128 kbit/s (ASF's first pair)", "wmv2",
            with({"-c:v", "wmv2", "-b:v", "1024k"}, audio("wmav2")), "MOVIE.asf", {});
    if (wanted("wmv1"))
        row("ASF, wmv1 1024 kbit/s + wma2 128 kbit/s (Windows Media Video 7)", "wmv1",
            with({"-c:v", "wmv1", "-b:v", "1024k"}, audio("wmav2")), "MOVIE.asf", {});
    if (wanted("div2"))
        row("ASF, div2 1024 kbit/s + wma2 128 kbit/s (MS MPEG-4 v2)", "div2",
            with({"-c:v", "msmpeg4v2", "-b:v", "1024k"}, audio("wmav2")), "MOVIE.asf", {});
    if (wanted("div3"))
        row("AVI, div3 1024 kbit/s + mp3 128 kbit/s (MS MPEG-4 v3)", "div3",
            with({"-c:v", "msmpeg4", "-b:v", "1024k"}, audio("libmp3lame")), "MOVIE.avi", {});
    if (wanted("preview"))
        for (const char* pairName : {"ts", "mp4v"}) {
            std::vector<Series> preview = {{"StartRip, preview on", {}},
                                           {"StartRip, preview off", {}}};
            Compare(std::string("The preview, ") +
                        (std::string(pairName) == "ts" ? "MPEG TS" : "MP4 (mp4v)"),
                    preview, {child("preview", pairName), child("planner", pairName)}, repetitions,
                    1.1);
        }
    if (!withHandbrake)
        std::printf(
            "HandBrakeCLI not given or not found (--handbrake PATH): its rows are left "
            "out\n");
    return 0;
}

}  // namespace
}  // namespace zentavo

int main(int argc, char** argv) {
    return zentavo::Main(argc, argv);
}
