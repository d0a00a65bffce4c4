// The main window's side of a whole rip with the real engine, for the end-to-end rips and the
// faults injected into them: the real disc reader, files, timers and engine, fakes where a rip
// would touch the machine or a person.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "catalogue/MemoryCatalogue.h"
#include "platform/DriveNamespace.h"
#include "platform/linux/ErrnoLastError.h"
#include "platform/linux/NativeFileSystem.h"
#include "platform/linux/NativeOutputFiles.h"
#include "platform/linux/ThreadSleeper.h"
#include "platform/qt/QtTimers.h"
#include "rip/MovieRipView.h"
#include "rip/RipPlanner.h"
#include "rip/vlc/VLCControl.h"
#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/FakeDriveControl.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/FakePower.h"
#include "tests/support/FakeRipServices.h"

namespace zentavo::test {

namespace fs = std::filesystem;

// The container's entries and the streams' that the checks below look at.
inline Probed ProbeOutput(const std::string& file) {
    return test::Probe(
        file, "format=format_name,duration:stream=codec_type,codec_name,channels,sample_rate");
}

inline double Seconds(const Probed::Entries& section) {
    return section.count("duration") ? std::atof(section.at("duration").c_str()) : -1;
}

// The engine as the planner sees it, counting the attempts it is handed: the real engine, or
// another that a test routes the attempts to.
class CountedEngine final : public IMediaEngine {
  public:
    // The engine is made after this wrapper, in the fixture's constructor.
    explicit CountedEngine(const std::unique_ptr<CVLCControl>& inner) : inner_(inner) {}
    void addTarget(const std::string& mrl, const std::vector<std::string>& options, int mode,
                   int position) override {
        ++attempts;
        Inner().addTarget(mrl, options, mode, position);
    }
    void stop() override { Inner().stop(); }
    void playlistClear() override { Inner().playlistClear(); }
    float Position() override { return Inner().Position(); }
    std::int32_t Time() override { return Inner().Time(); }
    JobOutcome Outcome() override { return Inner().Outcome(); }
    std::string Reason() override { return Inner().Reason(); }
    void SetEndListener(const std::function<void()>& ended) override {
        ended_ = ended;
        if (route_)
            route_->SetEndListener(ended);
        else if (inner_)
            inner_->SetEndListener(ended);
    }
    // From now on the attempts go to engine, which hears the planner's end listener.
    void RouteTo(IMediaEngine& engine) {
        route_ = &engine;
        engine.SetEndListener(ended_);
    }

    int attempts = 0;

  private:
    IMediaEngine& Inner() { return route_ ? *route_ : *inner_; }

    const std::unique_ptr<CVLCControl>& inner_;
    IMediaEngine* route_ = nullptr;
    std::function<void()> ended_;
};

// The home of a test run in a child process, set by the test that started it.
inline constexpr const char* kChildHomeVariable = "ZENTAVO_TEST_CHILD_HOME";

// The disc a test run in a child process reads, when the test that started it gave it a copy.
inline constexpr const char* kChildDiscVariable = "ZENTAVO_TEST_CHILD_DISC";

inline std::string RipDisc() {
    if (const char* child = std::getenv(kChildDiscVariable)) return child;
    return ZENTAVO_RIP_DISC;
}

inline std::string TestHome() {
    if (const char* child = std::getenv(kChildHomeVariable)) return child;
    return test::FreshFolder(std::string("rip-home-") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The main window's side of a rip, with the real disc reader, files, timers and engine, and
// fakes where a rip would touch the machine (tray, lock, power) or a person (boxes, dialogs).
class RipEndToEnd : public ::testing::Test {
  public:
    RipEndToEnd() : home(TestHome()), drives(home, {}, {{'D', RipDisc()}}) {
        test::EnsureApplication();
        discFiles = std::make_unique<NativeFileSystem>(drives);
        shown = std::make_unique<MemoryCatalogue>(*discFiles, drives, box, "Ripper");
        engine = std::make_unique<CVLCControl>(
            [this] { return std::make_unique<DriveNamespace>(drives); });
        ripView = std::make_unique<CMovieRipView>(shown->movie);
        planner = std::make_unique<CRipPlanner>(
            shown->disc, [this](const std::string& folder) { shown->catalogue.LoadFolder(folder); },
            profile,
            RipServices{*ripView, questions, box, saveDialog, files, drives, timers, preview,
                        counted, driveControl, shell, power, sleeper, lastError, clock},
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
            if (duringRip) duringRip();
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
    CountedEngine counted{engine};
    test::FakeDriveControl driveControl;
    test::FakeShell shell;
    test::FakePower power;
    ThreadSleeper sleeper;
    ErrnoLastError lastError;
    SteadyClock clock;
    MessageBoxQuestions questions{box};
    std::unique_ptr<CMovieRipView> ripView;
    std::unique_ptr<CRipPlanner> planner;
    // Runs every 100 ms while a rip runs, for the faults a test injects on the way.
    std::function<void()> duringRip;
};

}  // namespace zentavo::test
