// A whole rip with the real engine: the Start command on a sample disc in a virtual drive, the
// progress timer ticking through a Qt event loop, until the rip completes; the file is then
// read back with ffprobe.
#include <mutex>

#include "rip/vlc/SegmentedEngine.h"
#include "tests/rip/vlc/RipEndToEnd.h"
#include "tests/support/FakeBlockSource.h"

namespace zentavo::test {
namespace {

TEST_F(RipEndToEnd, MpegTransportStreamOfTheDisc) {
    Rip();
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    ExpectProgressRoseToCompletion();

    // The virtual drive's label is its folder's name, MOVIE.
    const Probed probed = ProbeOutput(home + "/Converted Videos/MOVIE.mpg");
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

    const Probed probed = ProbeOutput(home + "/Converted Videos/MOVIE.mp4");
    EXPECT_NE(probed.format.at("format_name").find("mp4"), std::string::npos);
    ExpectStreams(probed, "mpeg4", "aac");
}

// The same rips converted as several engine jobs at once, three whatever the machine's cores.
class SplitRip : public RipEndToEnd {
  public:
    static constexpr unsigned kSegments = 3;
    SplitRip() { counted.RouteTo(split); }

    CSegmentedEngine split{[this] { return std::make_unique<DriveNamespace>(drives); }, *engine,
                           kSegments};
};

TEST_F(SplitRip, IsOneRipWithOneFile) {
    Rip();
    EXPECT_TRUE(split.Split());
    EXPECT_EQ(counted.attempts, 1);
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    ExpectProgressRoseToCompletion();
    const Probed probed = ProbeOutput(home + "/Converted Videos/MOVIE.mpg");
    EXPECT_EQ(probed.format.at("format_name"), "mpegts");
    ExpectStreams(probed, "mpeg1video", "mp2");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(home + "/Converted Videos"), fs::directory_iterator()),
        1);
}

TEST_F(SplitRip, StoppedKeepsWhatItConvertedAsTheIncompleteFile) {
    // The last stretch's job waits in its stretch; the Stop command comes once the others have
    // converted theirs (the jobs are made in the stream's order, the sound's last).
    const auto blocks = std::uint32_t(
        fs::file_size(fs::path(RipDisc()) / "VIDEO_TS" / "VTS_01_1.VOB") / kBlockSize);
    std::mutex mutex;
    std::vector<std::shared_ptr<HeldBlockSource::Hold>> holds;
    split.SetBlockSourceDecorator([&](std::unique_ptr<IBlockSource> inner) {
        const std::lock_guard lock(mutex);
        holds.push_back(std::make_shared<HeldBlockSource::Hold>());
        if (holds.size() != kSegments) return inner;
        return std::unique_ptr<IBlockSource>(
            std::make_unique<HeldBlockSource>(std::move(inner), 1, blocks * 5 / 6, holds.back()));
    });
    const auto releaseAll = [&] {
        const std::lock_guard lock(mutex);
        for (const auto& hold : holds) hold->Release();
    };
    struct Releaser {
        std::function<void()> release;
        ~Releaser() { release(); }
    } releaser{releaseAll};
    duringRip = [&] {
        if (split.StretchesConverted() == kSegments - 1 && split.SoundConverted() &&
            planner->State().ripActive) {
            releaseAll();
            planner->StopRip();
        }
    };
    Rip();
    EXPECT_TRUE(split.Split());
    EXPECT_EQ(planner->LastOutcome(), RipOutcome::Stopped);
    EXPECT_FALSE(fs::exists(home + "/Converted Videos/MOVIE.mpg"));
    const Probed probed = ProbeOutput(home + "/Converted Videos/MOVIE (incomplete).mpg");
    ASSERT_TRUE(probed.Stream("video") && probed.Stream("audio"));
    EXPECT_EQ(probed.Stream("video")->at("codec_name"), "mpeg1video");
    EXPECT_EQ(probed.Stream("audio")->at("codec_name"), "mp2");
    ASSERT_TRUE(shown->catalogue.SelectedAngle());
    // Two of the three stretches at least.
    const double whole = shown->catalogue.SelectedAngle()->totalDuration;
    EXPECT_GE(Seconds(probed.format), whole * 0.62);
    EXPECT_LE(Seconds(probed.format), whole + 1);
}

TEST_F(RipEndToEnd, MissingOutputFolderEndsInTheRetryQuestion) {
    planner->State().outputFolder = "C:\\Nowhere";  // as the Browse command may leave it
    box.answers = {MessageAnswer::No};
    Rip();

    EXPECT_EQ(box.Texts(),
              std::vector<std::string>{"Error in Ripping. \n\tYes:Try Again No:Finish.?"});
    EXPECT_EQ(counted.attempts, 4);
    EXPECT_FALSE(fs::exists(home + "/Nowhere"));
}

}  // namespace
}  // namespace zentavo::test
