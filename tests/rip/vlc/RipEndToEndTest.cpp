// A whole rip with the real engine: the Start command on a sample disc in a virtual drive, the
// progress timer ticking through a Qt event loop, until the rip completes; the file is then
// read back with ffprobe.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "catalogue/MemoryCatalogue.h"
#include "platform/DriveNamespace.h"
#include "platform/NativeFileSystem.h"
#include "platform/linux/ErrnoLastError.h"
#include "platform/linux/NativeOutputFiles.h"
#include "platform/linux/ThreadSleeper.h"
#include "platform/qt/QtTimers.h"
#include "rip/RipPlanner.h"
#include "rip/vlc/VLCControl.h"
#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/FakeDriveControl.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/FakePower.h"
#include "tests/support/FakeRipServices.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

using test::Probed;

// The container's entries and the streams' that the checks below look at.
Probed Probe(const std::string& file) {
    return test::Probe(
        file, "format=format_name,duration:stream=codec_type,codec_name,channels,sample_rate");
}

double Seconds(const Probed::Entries& section) {
    return section.count("duration") ? std::atof(section.at("duration").c_str()) : -1;
}

// The main window's side of a rip, with the real disc reader, files, timers and engine, and
// fakes where a rip would touch the machine (tray, lock, power) or a person (boxes, dialogs).
class RipEndToEnd : public ::testing::Test {
  public:
    RipEndToEnd()
        : home(test::FreshFolder(std::string("rip-home-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          drives(home, {}, {{'D', ZENTAVO_RIP_DISC}}) {
        test::EnsureApplication();
        discFiles = std::make_unique<NativeFileSystem>(drives);
        shown = std::make_unique<MemoryCatalogue>(*discFiles, drives, box, "Ripper");
        engine = std::make_unique<CVLCControl>(
            [this] { return std::make_unique<DriveNamespace>(drives); });
        planner = std::make_unique<CRipPlanner>(
            shown->catalogue, profile,
            RipServices{shown->movie, box, saveDialog, files, drives, timers, preview, *engine,
                        driveControl, shell, power, sleeper, lastError},
            "Ripper");
        // What the main window does at start-up.
        planner->State().outputFolder = kDefaultOutputFolder;
        files.CreateFolder(kDefaultOutputFolder);
        profile.video.videoCodec = "mp1v";
        profile.audio.audioCodec = "mpga";
        profile.options.lockDriveWhileRipping = 0;
    }

    // Starts the rip and runs the event loop until the rip is over.
    void Rip() {
        planner->StartRip(0);
        // A guard against a rip that never ends, not a measure of speed.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (!planner->State().ripActive || std::chrono::steady_clock::now() > giveUp)
                loop.quit();
        });
        check.start(100);
        if (planner->State().ripActive) loop.exec();
        ASSERT_FALSE(planner->State().ripActive) << "the rip never ended";
    }

    std::vector<std::string> History(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [variable, value] : shown->movie.History())
            if (variable == name) out.push_back(value);
        return out;
    }

    // Every value the progress line took: at least one reading, never going back, and then the
    // completion. How many readings a rip gets depends on the machine's speed, so one is enough.
    void ExpectProgressRoseToCompletion() {
        const std::vector<std::string> texts = History("_root.progresstxt");
        const std::vector<std::string> bars = History("_root.Progress_mc._xscale");
        int last = -1;
        for (const std::string& bar : bars) {
            const int percent = std::atoi(bar.c_str());
            if (bar == "100") break;  // the completion
            if (percent == 0) continue;
            EXPECT_GE(percent, last) << "progress went back";
            last = percent;
        }
        std::ostringstream seen;
        for (const std::string& t : texts) seen << '"' << t << "\" ";
        const auto readings = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.starts_with("Ripping...");
        });
        EXPECT_GE(readings, 1) << seen.str();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Ripping Completed"), texts.end())
            << seen.str();
        RecordProperty("progress", seen.str());
    }

    void ExpectStreams(const Probed& probed, const std::string& video, const std::string& audio) {
        ASSERT_TRUE(probed.Stream("video") && probed.Stream("audio"));
        EXPECT_EQ(probed.Stream("video")->at("codec_name"), video);
        EXPECT_EQ(probed.Stream("audio")->at("codec_name"), audio);
        EXPECT_EQ(probed.Stream("audio")->at("channels"), "2");
        EXPECT_EQ(probed.Stream("audio")->at("sample_rate"), "48000");
        ASSERT_TRUE(shown->catalogue.SelectedAngle());
        EXPECT_NEAR(Seconds(probed.format), shown->catalogue.SelectedAngle()->totalDuration, 2.0);
    }

    std::string home;
    DriveNamespace drives;
    std::unique_ptr<NativeFileSystem> discFiles;
    test::FakeMessageBox box;
    std::unique_ptr<MemoryCatalogue> shown;
    CEncodingProfile profile;
    test::FakeSaveDialog saveDialog;
    NativeOutputFiles files{drives};
    QtTimers timers{[this](std::uint32_t id) { planner->OnTimer(id); }};
    test::FakePreviewWindow preview;
    std::unique_ptr<CVLCControl> engine;
    test::FakeDriveControl driveControl;
    test::FakeShell shell;
    test::FakePower power;
    ThreadSleeper sleeper;
    ErrnoLastError lastError;
    std::unique_ptr<CRipPlanner> planner;
};

TEST_F(RipEndToEnd, MpegTransportStreamOfTheDisc) {
    Rip();
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    ExpectProgressRoseToCompletion();

    // The virtual drive's label is its folder's name, MOVIE.
    const Probed probed = Probe(home + "/Converted Videos/MOVIE.mpg");
    EXPECT_EQ(probed.format.at("format_name"), "mpegts");
    ExpectStreams(probed, "mpeg1video", "mp2");
}

TEST_F(RipEndToEnd, Mp4WithMpeg4VideoAndAac) {
    profile.video.videoMethod = 4;  // MP4
    profile.video.videoCodec = "mp4v";
    profile.audio.audioCodec = "mp4a";
    Rip();
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    ExpectProgressRoseToCompletion();

    const Probed probed = Probe(home + "/Converted Videos/MOVIE.mp4");
    EXPECT_NE(probed.format.at("format_name").find("mp4"), std::string::npos);
    ExpectStreams(probed, "mpeg4", "aac");
}

TEST_F(RipEndToEnd, MissingOutputFolderEndsInTheRetryQuestion) {
    planner->State().outputFolder = "C:\\Nowhere";  // as the Browse command may leave it
    box.answers = {MessageAnswer::No};
    Rip();

    EXPECT_EQ(box.Texts(),
              std::vector<std::string>{"Error in Ripping. \n\tYes:Try Again No:Finish.?"});
    EXPECT_FALSE(fs::exists(home + "/Nowhere"));
}

}  // namespace
}  // namespace zentavo
