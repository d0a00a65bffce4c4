// One conversion of a disc, by the single engine or split over several engine jobs, timed:
// wall seconds and the CPU seconds of the whole process.
//   bench_segments DISC_FOLDER OUT_FILE VCODEC ACODEC MUX SEGMENTS   (SEGMENTS 0: single job)
// Run A and B interleaved from a shell loop; the machine's load goes beside the figures.
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "rip/ChainText.h"
#include "rip/vlc/SegmentedEngine.h"
#include "rip/vlc/VLCControl.h"

namespace zentavo {
namespace {

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s DISC OUT VCODEC ACODEC MUX SEGMENTS\n", argv[0]);
        return 2;
    }
    const std::string disc = argv[1];
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    const unsigned segments = unsigned(std::atoi(argv[6]));
    const DriveNamespaceSource drives = [disc, home = out.parent_path().string()] {
        return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                std::vector<VirtualDrive>{{'D', disc}});
    };
    CVLCControl single(drives);
    CSegmentedEngine split(drives, single, segments);
    IMediaEngine& engine = segments >= 2 ? static_cast<IMediaEngine&>(split) : single;
    CEncodingProfile profile;
    profile.video.videoCodec = argv[3];
    profile.audio.audioCodec = argv[4];
    profile.video.mux = argv[5];
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    engine.addTarget(DiscMrl("D:\\VIDEO_TS"),
                     {ChainText(profile, "C:\\" + out.filename().string(), ChainForm::Standard)},
                     kAddTargetReplaceAndPlay, kPlaylistEnd);
    while (engine.Position() >= 0 || engine.Time() >= 0) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    engine.stop();
    const JobOutcome outcome = engine.Outcome();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("%s %s+%s %s segments=%u wall=%.2f s cpu=%.2f s cores=%.2f outcome=%d\n",
                out.filename().c_str(), argv[3], argv[4], argv[5], segments, wall, cpu, cpu / wall,
                int(outcome));
    return outcome == JobOutcome::Ended ? 0 : 1;
}

}  // namespace
}  // namespace zentavo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return zentavo::Main(argc, argv);
}
