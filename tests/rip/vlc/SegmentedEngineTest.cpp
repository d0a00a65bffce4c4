// The disc converted as several engine jobs at once and joined: the joined file against the one
// a single job writes of the same chain, and the whole job's one outcome.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "rip/ChainText.h"
#include "rip/vlc/SegmentedEngine.h"
#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/FakeBlockSource.h"
#include "tests/support/Process.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;
using test::Probed;

// Three video jobs whatever the machine's cores: the cuts, not the machine, are under test.
constexpr unsigned kSegments = 3;

std::string Chain(const std::string& vcodec, const std::string& acodec, const std::string& mux,
                  const std::string& path) {
    CEncodingProfile profile;
    profile.video.videoCodec = vcodec;
    profile.audio.audioCodec = acodec;
    profile.video.mux = mux;
    return ChainText(profile, path, ChainForm::Standard);
}

TEST(SplitChain, OnlyOneThreadEncodersInJoinableContainersAreSplit) {
    struct Row {
        const char* vcodec;
        const char* mux;
        bool split;
    };
    const Row rows[] = {
        {"mp4v", "mp4", true},  {"mp1v", "ts", true},  {"MP4V", "mov", true},
        {"h264", "mp4", false}, {"hevc", "ts", false}, {"mp4v", "avi", false},
    };
    for (const Row& row : rows) {
        const std::optional<SplitChain> chain =
            SplitOf(Chain(row.vcodec, "mpga", row.mux, "C:\\a.x"));
        EXPECT_EQ(chain.has_value(), row.split) << row.vcodec << " " << row.mux;
    }
    CEncodingProfile profile;
    EXPECT_FALSE(SplitOf(ChainText(profile, "C:\\a.ts", ChainForm::Duplicate)));
}

TEST(SplitChain, TheVideoAndTheSoundTakeTheirOwnParameters) {
    const std::optional<SplitChain> chain = SplitOf(
        ":sout=#transcode{vcodec=mp4v,vb=1024,scale=1,acodec=mp4a,ab=128,channels=2,"
        "samplerate=48000,deinterlace}:standard{access=file,mux=mp4,url=\"C:\\Out\\a,b.mp4\"}");
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->video, "vcodec=mp4v,vb=1024,scale=1,deinterlace");
    EXPECT_EQ(chain->sound, "acodec=mp4a,ab=128,channels=2,samplerate=48000");
    EXPECT_EQ(chain->output, "C:\\Out\\a,b.mp4");
    EXPECT_EQ(VideoPartChain(*chain, "Z:\\p\\v0.mp4"),
              ":sout=#transcode{vcodec=mp4v,vb=1024,scale=1,deinterlace}:standard{access=file,"
              "mux=mp4,url=\"Z:\\p\\v0.mp4\"}");
    EXPECT_EQ(SoundPartChain(*chain, "Z:\\p\\s.mkv"),
              ":sout=#transcode{acodec=mp4a,ab=128,channels=2,samplerate=48000}:standard{"
              "access=file,mux=mkv,url=\"Z:\\p\\s.mkv\"}");
}

TEST(SplitChain, AMachineOfFewCoresConvertsInOneJob) {
    const std::pair<unsigned, unsigned> rows[] = {{1, 0}, {3, 0}, {4, 1}, {8, 3}, {15, 7}, {64, 8}};
    for (const auto& [cores, jobs] : rows) EXPECT_EQ(SegmentJobsFor(cores), jobs) << cores;
}

struct Converted {
    JobOutcome outcome = JobOutcome::Running;
    bool sawProgress = false;
};

// Polls as the progress timer does until the engine says nothing converts.
Converted Convert(IMediaEngine& engine, const std::string& chain,
                  const std::function<void()>& onProgress = {}) {
    engine.addTarget(DiscMrl("D:\\VIDEO_TS"), {chain}, kAddTargetReplaceAndPlay, kPlaylistEnd);
    Converted converted;
    // Only a guard against an engine that never ends.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::int32_t time = engine.Time();
        const float position = engine.Position();
        if (position > 0 && time > 0 && !converted.sawProgress) {
            converted.sawProgress = true;
            if (onProgress) onProgress();
        }
        if (position < 0 && time < 0) break;
    }
    engine.stop();
    engine.playlistClear();
    converted.outcome = engine.Outcome();
    return converted;
}

struct Case {
    const char* name;
    const char* disc;
    const char* vcodec;
    const char* acodec;
    const char* mux;
    // Each job's encoder starts its rate control afresh and writes some 1.4 Mbit less than the
    // long run's rate in its first seconds: on a disc of a few seconds a stretch that short
    // leaves the file's rate more than 5 % below a single pass's, so it is compared on long
    // discs only.
    bool compareRate;
};

class Segmented : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs the tests of one case side by side.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        home = test::FreshFolder("segmented-" + test);
        disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/" + GetParam().disc;
        single = test::EngineOver(home, disc);
        engine = std::make_unique<CSegmentedEngine>(Drives(), *single, kSegments);
    }
    DriveNamespaceSource Drives() const {
        return [home = home, disc = disc] {
            return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                    std::vector<VirtualDrive>{{'D', disc}});
        };
    }
    std::string ChainTo(const std::string& name) const {
        return Chain(GetParam().vcodec, GetParam().acodec, GetParam().mux, "C:\\" + name);
    }
    bool NoPartsLeft() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(home))
            if (entry.path().filename().string().rfind(".zentavo-parts-", 0) == 0) return false;
        return true;
    }

    std::string home;
    std::string disc;
    std::unique_ptr<CVLCControl> single;
    std::unique_ptr<CSegmentedEngine> engine;
};

double Number(const Probed::Entries* entries, const std::string& key) {
    if (!entries) return std::nan("");
    const auto it = entries->find(key);
    return it == entries->end() ? std::nan("") : std::atof(it->second.c_str());
}

Probed Described(const std::string& file) {
    return test::Probe(file,
                       "format=duration:stream=codec_type,codec_name,start_time,duration,bit_rate,"
                       "nb_read_frames",
                       true);
}

TEST_P(Segmented, TheJoinedFileIsTheSinglePassFile) {
    const std::string ext = std::string(".") + (GetParam().mux == std::string("ts") ? "ts" : "mp4");
    ASSERT_EQ(Convert(*single, ChainTo("single" + ext)).outcome, JobOutcome::Ended);
    const Converted split = Convert(*engine, ChainTo("split" + ext));
    ASSERT_TRUE(engine->Split());
    ASSERT_EQ(split.outcome, JobOutcome::Ended) << engine->Reason();
    EXPECT_TRUE(split.sawProgress);
    EXPECT_TRUE(NoPartsLeft());

    const std::string one = home + "/single" + ext;
    const std::string joined = home + "/split" + ext;
    // Every picture and sound frame decodes without an error.
    const test::ProcessResult decoded = test::RunProcess(
        {ZENTAVO_FFMPEG, "-v", "error", "-i", joined, "-f", "null", "-"}, test::ErrorOutput::Merge);
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.output, "");

    const Probed a = Described(one);
    const Probed b = Described(joined);
    ASSERT_TRUE(a.Stream("video") && b.Stream("video") && a.Stream("audio") && b.Stream("audio"));
    EXPECT_EQ(b.Stream("video")->at("codec_name"), a.Stream("video")->at("codec_name"));
    EXPECT_EQ(b.Stream("audio")->at("codec_name"), a.Stream("audio")->at("codec_name"));
    // The pictures of a single pass, in order. libvlc keeps back a few of a stream's last
    // pictures, a different few from run to run (3 to 6 of the 900 of a 30-second disc, in a
    // single pass as in the last stretch); every stretch before the last ends with all of its
    // own.
    const double frame = GetParam().disc == std::string("SHORTPAL") ? 0.04 : 1001.0 / 30000.0;
    const double onePass = Number(a.Stream("video"), "nb_read_frames");
    const double pictures = Number(b.Stream("video"), "nb_read_frames");
    EXPECT_NEAR(pictures, onePass, 6);
    // The video's length: the file's is the longer of the video's and the sound's.
    const auto length = [](const Probed& probed) {
        const double video = Number(probed.Stream("video"), "duration");
        return std::isnan(video) ? Number(&probed.format, "duration") : video;
    };
    EXPECT_NEAR(length(b), length(a) + (pictures - onePass) * frame, frame);
    // The sound starts where it starts against the pictures on the disc. (A single pass of
    // libvlc starts its pictures up to a picture later than the disc's, by a different amount
    // from run to run, so it is not the measure here.)
    const Probed source =
        test::Probe(disc + "/VIDEO_TS/VTS_01_1.VOB", "stream=codec_type,start_time");
    const auto offset = [](const Probed& probed) {
        return Number(probed.Stream("audio"), "start_time") -
               Number(probed.Stream("video"), "start_time");
    };
    // An AAC stream starts with the encoder's 1024 samples of priming, which come before the
    // disc's first sound: its first packet's time lies that much earlier.
    const double priming = GetParam().acodec == std::string("mp4a") ? 1024.0 / 48000.0 : 0.0;
    EXPECT_NEAR(offset(b), offset(source) - priming, frame / 2);
    if (GetParam().compareRate) {
        const double rate = Number(a.Stream("video"), "bit_rate");
        EXPECT_NEAR(Number(b.Stream("video"), "bit_rate"), rate, rate * 0.05);
    }
}

// What a single pass stopped or failed part way leaves: the pictures from the disc's start with
// none missing, decodable to the end, the sound beside them as on the disc and ending with them;
// between least and most of the disc's pictures.
void ExpectTheDiscsStart(const std::string& file, const std::string& disc, const Case& row,
                         double least, double most) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(file));
    const test::ProcessResult decoded = test::RunProcess(
        {ZENTAVO_FFMPEG, "-v", "error", "-i", file, "-f", "null", "-"}, test::ErrorOutput::Merge);
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.output, "");
    const Probed kept = Described(file);
    const Probed source = Described(disc + "/VIDEO_TS/VTS_01_1.VOB");
    ASSERT_TRUE(kept.Stream("video") && kept.Stream("audio") && source.Stream("video"));
    const double frame = row.disc == std::string("SHORTPAL") ? 0.04 : 1001.0 / 30000.0;
    const double all = Number(source.Stream("video"), "duration") / frame;
    const double pictures = Number(kept.Stream("video"), "nb_read_frames");
    EXPECT_GE(pictures, least * all);
    EXPECT_LE(pictures, most * all + 6);
    // None missing: the pictures fill the video's length.
    const double videoStart = Number(kept.Stream("video"), "start_time");
    const double videoLength = Number(kept.Stream("video"), "duration");
    EXPECT_NEAR(videoLength, pictures * frame, 1.5 * frame);
    // The sound ends with the pictures, to within one of its frames (1152 samples of MPEG
    // audio, 1536 of AC-3, 1024 of AAC).
    const double soundEnd =
        Number(kept.Stream("audio"), "start_time") + Number(kept.Stream("audio"), "duration");
    EXPECT_NEAR(soundEnd, videoStart + videoLength, frame + 1536.0 / 48000.0);
    const double priming = row.acodec == std::string("mp4a") ? 1024.0 / 48000.0 : 0.0;
    const Probed sourceStarts =
        test::Probe(disc + "/VIDEO_TS/VTS_01_1.VOB", "stream=codec_type,start_time");
    const auto offset = [](const Probed& probed) {
        return Number(probed.Stream("audio"), "start_time") -
               Number(probed.Stream("video"), "start_time");
    };
    EXPECT_NEAR(offset(kept), offset(sourceStarts) - priming, frame / 2);
}

std::uintmax_t DiscBlocks(const std::string& disc) {
    return fs::file_size(fs::path(disc) / "VIDEO_TS" / "VTS_01_1.VOB") / kBlockSize;
}

TEST_P(Segmented, AFailedStretchFailsTheWholeJobAndKeepsWhatCameBefore) {
    // Cut in the last stretch, which every video job but none other reads or skips through:
    // the first two jobs end well, the last and the sound job fail there.
    engine->SetBlockSourceDecorator(
        test::CutBlockSource::At(1, std::uint32_t(DiscBlocks(disc) * 5 / 6)));
    const Converted split = Convert(*engine, ChainTo("cut.mp4"));
    ASSERT_TRUE(engine->Split());
    EXPECT_EQ(split.outcome, JobOutcome::ReadError);
    EXPECT_EQ(engine->StretchesConverted(), 2u);
    EXPECT_TRUE(NoPartsLeft());
    // As a single pass that failed at the cut: the disc up to it.
    ExpectTheDiscsStart(home + "/cut.mp4", disc, GetParam(), 0.62, 0.87);
}

TEST_P(Segmented, AStopKeepsTheStretchesConvertedFromTheStart) {
    // The last stretch's job is held in its stretch until the first two have converted theirs
    // and the sound job the whole disc's sound; the stop comes then. (The jobs are made in
    // the stream's order, the sound's last.)
    std::mutex mutex;
    std::vector<std::shared_ptr<test::HeldBlockSource::Hold>> holds;
    const auto at = std::uint32_t(DiscBlocks(disc) * 5 / 6);
    engine->SetBlockSourceDecorator([&](std::unique_ptr<IBlockSource> inner) {
        const std::lock_guard lock(mutex);
        holds.push_back(std::make_shared<test::HeldBlockSource::Hold>());
        if (holds.size() != kSegments) return inner;
        return std::unique_ptr<IBlockSource>(
            std::make_unique<test::HeldBlockSource>(std::move(inner), 1, at, holds.back()));
    });
    const auto releaseAll = [&] {
        const std::lock_guard lock(mutex);
        for (const auto& hold : holds) hold->Release();
    };
    // Whatever fails on the way, no reader is left waiting when the engine goes.
    struct Releaser {
        std::function<void()> release;
        ~Releaser() { release(); }
    } releaser{releaseAll};
    engine->addTarget(DiscMrl("D:\\VIDEO_TS"), {ChainTo("stopped.mp4")}, kAddTargetReplaceAndPlay,
                      kPlaylistEnd);
    ASSERT_TRUE(engine->Split());
    // Only a guard against an engine that never gets there.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    const auto converted = [&] {
        return engine->StretchesConverted() == kSegments - 1 && engine->SoundConverted();
    };
    while (!converted() && std::chrono::steady_clock::now() < giveUp) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(engine->Outcome(), JobOutcome::Running);
    }
    ASSERT_TRUE(converted());
    releaseAll();
    engine->stop();
    EXPECT_EQ(engine->Outcome(), JobOutcome::Ended);
    EXPECT_LT(engine->Position(), 0);
    EXPECT_LT(engine->Time(), 0);
    EXPECT_TRUE(NoPartsLeft());
    ExpectTheDiscsStart(home + "/stopped.mp4", disc, GetParam(), 0.62, 1.0);
}

// The end event alone, without a poll, tells the whole job's end: by then the parts are joined.
class SegmentedEnd : public Segmented {};

TEST_P(SegmentedEnd, TheEndIsHeardOnceWhenTheJoinedFileIsWritten) {
    int heard = 0;
    JobOutcome outcomeHeard = JobOutcome::Running;
    engine->SetEndListener([&] {
        ++heard;
        outcomeHeard = engine->Outcome();
    });
    engine->addTarget(DiscMrl("D:\\VIDEO_TS"), {ChainTo("heard.ts")}, kAddTargetReplaceAndPlay,
                      kPlaylistEnd);
    ASSERT_TRUE(engine->Split());
    // Only a guard against an engine that never ends.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (heard == 0 && std::chrono::steady_clock::now() < giveUp)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_EQ(heard, 1);
    EXPECT_EQ(outcomeHeard, JobOutcome::Ended) << engine->Reason();
    EXPECT_TRUE(fs::exists(home + "/heard.ts"));
    EXPECT_TRUE(NoPartsLeft());
    // The other jobs' ends, handled after, are not heard again.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Disc, SegmentedEnd,
    ::testing::Values(Case{"EndMp1vTs", "SHORTNTSC", "mp1v", "mpga", "ts", false}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(SegmentJoin, ASoundPartThatLostTheDiscsSoundIsAnError) {
    const std::string home = test::FreshFolder("segmented-soundless");
    const std::string vob =
        std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/SHORTNTSC/VIDEO_TS/VTS_01_1.VOB";
    // What the engine's muxer leaves when it refused the sound: the disc's video alone.
    const std::string sound = home + "/sound.mkv";
    ASSERT_EQ(test::RunProcess({ZENTAVO_FFMPEG, "-v", "error", "-i", vob, "-an", "-c:v", "copy",
                                "-t", "1", sound},
                               test::ErrorOutput::Merge)
                  .exitCode,
              0);
    JoinParts parts;
    parts.videoParts = {home + "/video0.ts"};
    parts.soundPart = sound;
    parts.output = home + "/joined.ts";
    parts.mux = "ts";
    parts.rate = FrameRate{30000, 1001};
    parts.discHasSound = true;
    EXPECT_NE(JoinSegments(parts).find("lost the disc's sound"), std::string::npos);
    EXPECT_FALSE(fs::exists(parts.output));
}

TEST(SegmentedEngine, AnEncoderNotNamedIsConvertedInOneJob) {
    const std::string home = test::FreshFolder("segmented-unnamed");
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/SHORTNTSC";
    const std::unique_ptr<CVLCControl> single = test::EngineOver(home, disc);
    CSegmentedEngine engine(
        [home, disc] {
            return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                    std::vector<VirtualDrive>{{'D', disc}});
        },
        *single, kSegments, {"mp2v"});
    EXPECT_EQ(Convert(engine, Chain("mp4v", "mp4a", "mp4", "C:\\one.mp4")).outcome,
              JobOutcome::Ended);
    EXPECT_FALSE(engine.Split());
    EXPECT_TRUE(fs::exists(home + "/one.mp4"));
}

TEST(SegmentedEngine, PartsThatWouldNotFitBesideTheOutputAreNotMade) {
    const std::string home = test::FreshFolder("segmented-space");
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/SHORTNTSC";
    const std::uint64_t needed =
        SplitSpaceFor(fs::file_size(fs::path(disc) / "VIDEO_TS" / "VTS_01_1.VOB"));
    const std::unique_ptr<CVLCControl> single = test::EngineOver(home, disc);
    struct Row {
        std::optional<std::uint64_t> free;
        bool split;
    };
    const Row rows[] = {{std::nullopt, false}, {needed - 1, false}, {needed + kBlockSize, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.free ? std::to_string(*row.free) : "unknown");
        std::vector<std::string> asked;
        CSegmentedEngine engine(
            [home, disc] {
                return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                        std::vector<VirtualDrive>{{'D', disc}});
            },
            *single, kSegments, {},
            [&](const std::string& folder) {
                asked.push_back(folder);
                return row.free;
            });
        fs::remove(home + "/space.ts");
        EXPECT_EQ(Convert(engine, Chain("mp1v", "mpga", "ts", "C:\\space.ts")).outcome,
                  JobOutcome::Ended);
        EXPECT_EQ(engine.Split(), row.split);
        EXPECT_EQ(asked, std::vector<std::string>{home});
        EXPECT_TRUE(fs::exists(home + "/space.ts"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Discs, Segmented,
    ::testing::Values(Case{"Mp4vMp4Ntsc", "MOVIE", "mp4v", "mp4a", "mp4", true},
                      Case{"Mp1vTsNtsc", "MOVIE", "mp1v", "mpga", "ts", true},
                      Case{"Mp4vMp4Pal", "SHORTPAL", "mp4v", "mp4a", "mp4", false},
                      Case{"Mp2vTsNtsc", "SHORTNTSC", "mp2v", "a52", "ts", false},
                      Case{"Mp1vMovNtsc", "SHORTNTSC", "mp1v", "mpga", "mov", false}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zentavo
