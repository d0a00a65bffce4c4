// The engine's progress on a disc long enough to see it, the disc reader held at chosen blocks:
// at every reading, the share shown is no more than the share of the disc's time written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rip/ChainText.h"
#include "rip/vlc/VLCControl.h"
#include "settings/EncodingProfile.h"
#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/FakeBlockSource.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Hold = test::HeldBlockSource::Hold;

// The seconds of pictures and sound a file holds, as ffprobe reads them; 0 when it reads none.
double WrittenSeconds(const std::string& file) {
    const test::Probed probed = test::Probe(file, "format=duration");
    const auto duration = probed.format.find("duration");
    if (duration == probed.format.end()) return 0;
    try {
        return std::stod(duration->second);
    } catch (const std::exception&) {
        return 0;
    }
}

TEST(EngineProgress, ShowsWhatHasBeenWrittenNotWhatTheReaderHasReadAhead) {
    const std::string home = test::FreshFolder("progress-home");
    const fs::path vob = fs::path(ZENTAVO_RIP_DISC) / "VIDEO_TS" / "VTS_01_1.VOB";
    const std::uintmax_t blocks = fs::file_size(vob) / kBlockSize;
    ASSERT_GT(blocks, 100u);

    // The reader stops at a quarter, a half and three quarters of the disc: there it has read
    // far ahead of what the engine has converted.
    const double shares[] = {0.25, 0.5, 0.75};
    std::vector<std::shared_ptr<Hold>> holds;
    for (std::size_t i = 0; i < std::size(shares); ++i) holds.push_back(std::make_shared<Hold>());
    std::vector<test::EngineRun> runs;
    runs.push_back({test::EngineOver(home, ZENTAVO_RIP_DISC)});
    CVLCControl& engine = *runs.back().engine;
    engine.SetBlockSourceDecorator([&](std::unique_ptr<IBlockSource> disc) {
        for (std::size_t i = 0; i < holds.size(); ++i)
            disc = std::make_unique<test::HeldBlockSource>(
                std::move(disc), 1, std::uint32_t(double(blocks) * shares[i]), holds[i]);
        return disc;
    });
    CEncodingProfile profile;
    profile.video.videoCodec = "mp1v";
    profile.audio.audioCodec = "mpga";
    profile.video.mux = "ts";
    engine.addTarget(DiscMrl("D:\\VIDEO_TS"),
                     {ChainText(profile, "C:\\progress.mpg", ChainForm::Standard)},
                     kAddTargetReplaceAndPlay, kPlaylistEnd);

    struct Reading {
        float position;
        std::int32_t time;
        double written;  // seconds in the file just after the reading
    };
    std::vector<Reading> readings;
    for (const std::shared_ptr<Hold>& hold : holds) {
        // Only guards against a reader that never comes; nothing depends on when it does.
        ASSERT_TRUE(hold->AwaitReached(120s));
        const float position = engine.Position();
        const std::int32_t time = engine.Time();
        // The file only grows: what it holds now is at least what it held at the reading.
        readings.push_back({position, time, WrittenSeconds(home + "/progress.mpg")});
        hold->Release();
    }
    test::RunToEnd(runs);
    EXPECT_EQ(runs.back().outcome, JobOutcome::Ended);
    const double total = WrittenSeconds(home + "/progress.mpg");
    ASSERT_GT(total, 60.0);

    for (const Reading& r : readings) {
        SCOPED_TRACE("shown " + std::to_string(r.position) + " at " + std::to_string(r.time) +
                     " s, " + std::to_string(r.written) + " s of " + std::to_string(total) +
                     " s written");
        EXPECT_GE(r.position, 0.0f);
        EXPECT_LE(double(r.position) * 100, r.written / total * 100 + 5);
        EXPECT_LE(double(r.time), r.written + 0.05 * total);
    }
    // And it moves: by the last hold the engine has written pictures, and shows them.
    EXPECT_GT(readings.back().written, 0.0);
    if (readings.back().written > 2) {
        EXPECT_GT(readings.back().position, 0.0f);
    }
}

}  // namespace
}  // namespace zentavo
