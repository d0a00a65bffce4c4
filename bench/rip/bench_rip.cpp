// Times whole rips of a disc and prints the figures: through the rip planner (StartRip until
// FinishRip, progress timer and all) against the same MRL and chain handed straight to libvlc,
// a rip with the preview on against the same rip with it off (with how often the picture
// changed), and an MP4 rip through the planner against HandBrakeCLI. Every rip runs in a child
// process of its own, so that each starts cold and its peak memory is its own.
//
// bench_rip <disc folder> [repetitions] [HandBrakeCLI]
#include <fcntl.h>
#include <sys/resource.h>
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
#include <string>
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

enum class Container { Ts, Mp4 };

void SetContainer(CEncodingProfile& profile, Container container) {
    profile.video.videoMethod = container == Container::Ts ? 0 : 4;
    profile.video.videoCodec = container == Container::Ts ? "mp1v" : "mp4v";
    profile.audio.audioCodec = container == Container::Ts ? "mpga" : "mp4a";
    profile.video.videoBitrate = 1024;
    profile.audio.audioBitrate = 128;
}

// The main window's side of one rip, as the end-to-end tests wire it.
int RipThroughPlanner(const std::string& home, const std::string& disc, Container container,
                      bool preview = false) {
    int argc = 1;
    char name[] = "bench_rip";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    DriveNamespace drives(home, {}, {{'D', disc}});
    NativeFileSystem discFiles(drives);
    NoBoxes boxes;
    MemoryCatalogue shown(discFiles, drives, boxes, "Ripper");
    CEncodingProfile profile;
    SetContainer(profile, container);
    profile.options.lockDriveWhileRipping = 0;
    NoSaveDialog saveDialog;
    NativeOutputFiles files(drives);
    std::unique_ptr<CRipPlanner> planner;
    QtTimers timers([&planner](std::uint32_t id) { planner->OnTimer(id); });
    CVLCControl engine([&drives] { return std::make_unique<DriveNamespace>(drives); });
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
                    engine, driveControl, shell, power, sleeper, lastError, clock},
        "Ripper");
    planner->State().outputFolder = kDefaultOutputFolder;
    files.CreateFolder(kDefaultOutputFolder);

    planner->StartRip(0, preview);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!planner->State().ripActive) loop.quit();
    });
    check.start(100);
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
int RipThroughLibvlc(const std::string& home, const std::string& disc, Container container) {
    DriveNamespace drives(home, {}, {{'D', disc}});
    NativeOutputFiles(drives).CreateFolder(kDefaultOutputFolder);
    CEncodingProfile profile;
    SetContainer(profile, container);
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
    libvlc_media_t* media = NewDiscMedia(vlc, *reader);
    libvlc_media_add_option(media, chain.c_str());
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
    double seconds;
    long peakKb;
    bool ok;
    double videoKbps = 0;  // of the file written, as ffprobe reads it
    double audioKbps = 0;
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

// The bit rates of a file's first video and audio streams in kbit/s, by ffprobe; 0 where a rate
// cannot be read. An MP4 stream states its own bit rate: its bytes over its duration.
void ProbeBitRates(const std::string& file, Run& run) {
    std::fflush(stdout);
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe[1], 1);
        ::close(pipe[0]);
        Silence(2);
        ::execlp("ffprobe", "ffprobe", "-v", "error", "-show_entries", "stream=codec_type,bit_rate",
                 "-of", "csv=p=0", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    ::waitpid(pid, nullptr, 0);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        const double kbps = std::atof(line.c_str() + comma + 1) / 1000;
        double& rate = line.starts_with("video") ? run.videoKbps : run.audioKbps;
        if (rate == 0) rate = kbps;
    }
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
    return {took.count(), usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

struct Series {
    std::string name;
    std::vector<Run> runs;

    double Median() const {
        std::vector<double> s;
        for (const Run& r : runs) s.push_back(r.seconds);
        std::sort(s.begin(), s.end());
        if (s.empty()) return 0;
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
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
        std::printf("  %-36s median %7.2f s   peak memory %6.1f MB%s\n", name.c_str(), Median(),
                    static_cast<double>(PeakKb()) / 1024.0, AllOk() ? "" : "   (a run FAILED)");
        std::printf("  %-36s runs", "");
        for (const Run& r : runs) std::printf(" %.2f", r.seconds);
        std::printf(" s");
        if (!runs.empty() && runs.front().videoKbps > 0)
            std::printf("   video %.0f kbit/s, audio %.0f kbit/s", runs.front().videoKbps,
                        runs.front().audioKbps);
        std::printf("\n");
        if (!runs.empty() && runs.front().pictures > 0) {
            std::printf("  %-36s pictures", "");
            for (const Run& r : runs) std::printf(" %d", r.pictures);
            std::printf("; first after");
            for (const Run& r : runs) std::printf(" %.2f", r.firstWait);
            std::printf(" s\n  %-36s longest between two", "");
            for (const Run& r : runs) std::printf(" %.2f", r.longestWait);
            std::printf(" s; rip over after the last");
            for (const Run& r : runs) std::printf(" %.2f", r.afterLast);
            std::printf(" s\n");
        }
    }
};

std::string FreshHome(const std::string& name) {
    const fs::path home = fs::temp_directory_path() / ("zentavo-bench-rip-" + name);
    fs::remove_all(home);
    fs::create_directories(home);
    return home.string();
}

// One run: the command and the home folder it writes into, removed afterwards.
struct Job {
    std::vector<std::string> command;
    std::string home;
    std::string output;  // the file written, probed for its bit rates
};
using Command = std::function<Job(int)>;

// Runs the series side by side, one run of each in turn, and prints them with the ratio of the
// first to the second.
void Compare(const std::string& title, std::vector<Series>& series,
             const std::vector<Command>& commands, int repetitions, double goal) {
    for (int i = 0; i < repetitions; ++i)
        for (std::size_t s = 0; s < series.size(); ++s) {
            const Job job = commands[s](i);
            series[s].runs.push_back(Child(job.command));
            if (!job.output.empty()) ProbeBitRates(job.output, series[s].runs.back());
            Run& run = series[s].runs.back();
            std::ifstream(job.home + "/pictures.txt") >> run.pictures >> run.firstWait >>
                run.longestWait >> run.afterLast;
            fs::remove_all(job.home);
        }
    std::printf("%s\n", title.c_str());
    for (const Series& s : series) s.Print();
    std::printf("  ratio of the first to the second: %.3f (goal <= %.2f)\n\n",
                series[0].Median() / series[1].Median(), goal);
}

int Main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--child") {
        // --child planner|preview|libvlc ts|mp4 <home> <disc>
        if (argc != 6) return 2;
        const Container container = std::string(argv[3]) == "mp4" ? Container::Mp4 : Container::Ts;
        const std::string how = argv[2];
        if (how == "libvlc") return RipThroughLibvlc(argv[4], argv[5], container);
        return RipThroughPlanner(argv[4], argv[5], container, how == "preview");
    }
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr,
                     "usage: %s <disc folder> [repetitions] [HandBrakeCLI]\n"
                     "  times rips of the disc: through the planner against libvlc alone, with\n"
                     "  the preview on against off (TS and MP4), and an MP4 rip against\n"
                     "  HandBrakeCLI when it is given\n",
                     argv[0]);
        return argc < 2 ? 2 : 0;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string disc = fs::absolute(argv[1]).string();
    const int repetitions = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string handbrake = argc >= 4 ? argv[3] : "";
    std::printf("Whole rips of %s, %d runs each, alternating\n\n", disc.c_str(), repetitions);

    auto child = [&](const char* how, const char* container) {
        return [=](int i) {
            const std::string home = FreshHome(std::string(how) + container + std::to_string(i));
            // The planner names the file after the volume label, the disc folder's name.
            const std::string name = std::string(how) != "libvlc"
                                         ? fs::path(disc).filename().string()
                                         : std::string("MOVIE");
            const std::string output = home + "/Converted Videos/" + name +
                                       (std::string(container) == "mp4" ? ".mp4" : ".mpg");
            return Job{{self, "--child", how, container, home, disc}, home, output};
        };
    };
    std::vector<Series> ts = {{"StartRip ... FinishRip", {}},
                              {"libvlc directly, same MRL and chain", {}}};
    Compare("MPEG TS, mp1v 1024 kbit/s + mpga 128 kbit/s", ts,
            {child("planner", "ts"), child("libvlc", "ts")}, repetitions, 1.05);
    for (const char* container : {"ts", "mp4"}) {
        std::vector<Series> preview = {{"StartRip, preview on", {}}, {"StartRip, preview off", {}}};
        Compare(std::string("The preview, ") + (std::string(container) == "ts" ? "MPEG TS" : "MP4"),
                preview, {child("preview", container), child("planner", container)}, repetitions,
                1.1);
    }

    if (handbrake.empty() || !fs::exists(handbrake)) {
        std::printf("MP4: HandBrakeCLI not found (scripts/setup --bench installs it)\n");
        return 0;
    }
    // At the program's own video bit rate: "-b" alone is only an average that the encoder
    // undershoots on a simple picture (about a third of it on the test picture), so the rate is
    // held between a minimum and a maximum as libvlc's encoder holds it.
    const Command handbrakeRun = [&](int i) {
        const std::string home = FreshHome("handbrake" + std::to_string(i));
        return Job{{handbrake, "-i", disc, "-o", home + "/MOVIE.mp4", "-e", "mpeg4", "-b", "1024",
                    "-x", "minrate=1024000:maxrate=1024000:bufsize=4096000", "-E", "av_aac", "-B",
                    "128", "-f", "av_mp4"},
                   home,
                   home + "/MOVIE.mp4"};
    };
    // libvlc on its own as well, to tell the engine's speed from the planner's waits.
    std::vector<Series> mp4 = {{"StartRip ... FinishRip", {}},
                               {"HandBrakeCLI", {}},
                               {"libvlc directly, same MRL and chain", {}}};
    Compare(
        "MP4, mp4v 1024 kbit/s + mp4a 128 kbit/s, against HandBrakeCLI (mpeg4 + av_aac) at "
        "the same bit rates",
        mp4, {child("planner", "mp4"), handbrakeRun, child("libvlc", "mp4")}, repetitions, 1.00);
    return 0;
}

}  // namespace
}  // namespace zentavo

int main(int argc, char** argv) {
    return zentavo::Main(argc, argv);
}
