// Every picture of a disc reaches the file: an NTSC and a PAL disc, converted by the real engine
// into each container with its first codec pair from codecs.ini, come out with the disc's
// picture count and rate, counted by decoding (ffprobe -count_frames); and so does a disc of
// three titles, each with a clock of its own, in every container. A disc's images give the
// pictures of its folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "base/Text.h"
#include "rip/ChainText.h"
#include "rip/vlc/DiscReader.h"
#include "settings/ChoiceTables.h"
#include "settings/CodecDefinitions.h"
#include "settings/EncodingProfile.h"
#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/Process.h"

namespace zentavo {
namespace {

struct Disc {
    const char* label;  // the folder's name under the sample discs
    const char* rate;   // as ffprobe spells it
    char drive;
    std::vector<const char*> vobs;  // the title VOBs, which hold the titles' pictures
};
const Disc kDiscs[] = {
    {"SHORTNTSC", "30000/1001", 'D', {"VTS_01_1.VOB"}},
    {"SHORTPAL", "25/1", 'E', {"VTS_01_1.VOB"}},
    // Titles 1 and 2 in title set 1, title 3 in title set 2: 360 pictures. Title 2 is a still
    // picture (colour bars).
    {"ntsc", "30000/1001", 'F', {"VTS_01_1.VOB", "VTS_02_1.VOB"}},
};

double Number(const test::Probed::Entries* entries, const std::string& key) {
    if (!entries || !entries->count(key)) return -1;
    return std::atof(entries->at(key).c_str());
}

// "30000/1001" as a number; -1 for "0/0" or nothing.
double Rate(const test::Probed::Entries* entries, const std::string& key) {
    if (!entries || !entries->count(key)) return -1;
    const std::string& text = entries->at(key);
    const std::size_t slash = text.find('/');
    const double numerator = std::atof(text.substr(0, slash).c_str());
    const double denominator =
        slash == std::string::npos ? 1 : std::atof(text.substr(slash + 1).c_str());
    return denominator > 0 && numerator > 0 ? numerator / denominator : -1;
}

// The pictures a player shows from an Ogg file's video: libtheora codes a picture that repeats
// the one before it as a packet of no bytes, which libvlc's Ogg muxer does not write, and a
// player shows the picture before for the time of each one left out. Counted from the packets'
// times: each gap of n picture times holds n - 1 repeats.
double ShownOggPictures(const std::string& file, double rate) {
    const test::ProcessResult times =
        test::RunProcess({ZENTAVO_FFPROBE, "-v", "error", "-select_streams", "v", "-show_entries",
                          "packet=pts_time", "-of", "csv=p=0", file});
    std::vector<double> pts;
    std::istringstream lines(times.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) pts.push_back(std::atof(line.c_str()));
    std::sort(pts.begin(), pts.end());
    double shown = double(pts.size());
    for (std::size_t i = 1; i < pts.size(); ++i)
        shown += std::max(0.0, std::round((pts[i] - pts[i - 1]) * rate) - 1);
    return shown;
}

test::Probed ProbeVideo(const std::string& file) {
    return test::Probe(file, "stream=codec_type,nb_read_frames,r_frame_rate,avg_frame_rate", true);
}

struct Case {
    std::int32_t container;
    std::string videoCodec;
    std::string audioCodec;
    const Disc* disc;
    std::string extension;

    std::string Output() const {
        return std::string(FindContainer(container)->muxName) + "-" + disc->label + extension;
    }
};

TEST(FrameRate, EachContainerKeepsEveryPictureOfAnNtscAndAPalDisc) {
    std::ifstream file(std::string(ZENTAVO_BIN_DIR) + "/codecs.ini");
    ASSERT_TRUE(file) << "codecs.ini is not beside the executables";
    std::stringstream text;
    text << file.rdbuf();
    const CCodecDefinitions definitions = CCodecDefinitions::Parse(text.str());

    std::vector<Case> cases;
    for (std::int32_t container = 0; container < std::int32_t(ContainerTable.size()); ++container) {
        const ContainerCodecs codecs = definitions.ReadContainer(container);
        ASSERT_FALSE(codecs.videoCodecs.empty() || codecs.audioCodecs.empty());
        for (const Disc& disc : kDiscs)
            cases.push_back({container, AsciiLower(codecs.videoCodecs[0]),
                             AsciiLower(codecs.audioCodecs[0]), &disc, ""});
    }

    const std::string home = test::FreshFolder("frame-rate");
    const std::size_t parallel = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    test::RunAll(
        cases.size(), parallel,
        [&] {
            // Each engine reads every disc, each as a drive of its own.
            test::EnsureApplication();
            return std::make_unique<CVLCControl>([home] {
                std::vector<VirtualDrive> drives;
                for (const Disc& disc : kDiscs)
                    drives.push_back(
                        {disc.drive, std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/" + disc.label});
                return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                        std::move(drives));
            });
        },
        [&](std::size_t index, CVLCControl& engine) {
            Case& c = cases[index];
            CEncodingProfile profile;
            profile.video.videoMethod = c.container;
            c.extension = ContainerOutput(profile);
            profile.video.videoCodec = c.videoCodec;
            profile.audio.audioCodec = c.audioCodec;
            // A smaller picture keeps the encoders quick; it changes nothing of the timing.
            profile.video.scale = 0.5;
            const std::string drive = std::string(1, c.disc->drive) + ":";
            const RipJob job = ComposeJob(profile, drive + "\\VIDEO_TS",
                                          {"C:\\" + c.Output(), false, {}}, ChainForm::Standard);
            engine.addTarget(job.mrl, {job.chainText}, kAddTargetReplaceAndPlay, kPlaylistEnd);
        });

    // The pictures the short NTSC disc lost by container: the same few at the ends of any
    // stream. What titles' boundaries would lose comes on top of those.
    std::map<std::int32_t, double> shortLoss;
    for (const Disc& disc : kDiscs) {
        double pictures = 0;
        double rate = -1;
        for (const char* vob : disc.vobs) {
            const test::Probed source = ProbeVideo(std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/" +
                                                   disc.label + "/VIDEO_TS/" + vob);
            ASSERT_TRUE(source.Stream("video")) << disc.label << " " << vob;
            ASSERT_GT(Number(source.Stream("video"), "nb_read_frames"), 0) << disc.label;
            pictures += Number(source.Stream("video"), "nb_read_frames");
            ASSERT_EQ(source.Stream("video")->at("r_frame_rate"), disc.rate) << disc.label;
            rate = Rate(source.Stream("video"), "r_frame_rate");
        }

        for (const Case& c : cases) {
            if (c.disc != &disc) continue;
            const test::Probed output = ProbeVideo(home + "/" + c.Output());
            const test::Probed::Entries* video = output.Stream("video");
            const std::string what = std::string(FindContainer(c.container)->displayName) + " " +
                                     c.videoCodec + "/" + c.audioCodec + " from " + disc.label;
            ASSERT_TRUE(video) << what << ": no video stream";
            double kept = Number(video, "nb_read_frames");
            if (c.container == 7) kept = ShownOggPictures(home + "/" + c.Output(), rate);
            if (disc.vobs.size() == 1) {
                if (disc.drive == 'D') shortLoss[c.container] = pictures - kept;
                EXPECT_NEAR(kept, pictures, pictures * 0.01) << what;
            } else {
                ASSERT_TRUE(shortLoss.count(c.container)) << what;
                EXPECT_NEAR(kept, pictures, pictures * 0.01 + shortLoss[c.container]) << what;
            }
            // ASF carries no picture rate, only each picture's time: its average says it.
            EXPECT_NEAR(Rate(video, "avg_frame_rate"), rate, rate * 0.01) << what;
            RecordProperty(c.Output(), video->at("nb_read_frames") + " pictures, " +
                                           video->at("r_frame_rate") + " / " +
                                           video->at("avg_frame_rate"));
        }
    }
}

// A disc image is the disc: its rip holds the pictures of its folder's rip, whether the image is
// a drive of its own (as ZENTAVO_DRIVES gives one) or a file picked on another drive.
TEST(FrameRate, ADiscImageRipsToThePicturesOfItsFolder) {
    const std::string discs = ZENTAVO_SAMPLE_DISC_DIR;
    std::string imageOnZ = "Z:" + discs + "/SHORTNTSC.iso/VIDEO_TS";
    std::replace(imageOnZ.begin(), imageOnZ.end(), '/', '\\');
    struct Rip {
        const char* output;
        std::string discFolder;
    };
    const std::vector<Rip> rips = {
        {"folder.mpg", "D:\\VIDEO_TS"}, {"image.mpg", "E:\\VIDEO_TS"}, {"picked.mpg", imageOnZ}};

    std::ifstream file(std::string(ZENTAVO_BIN_DIR) + "/codecs.ini");
    ASSERT_TRUE(file) << "codecs.ini is not beside the executables";
    std::stringstream text;
    text << file.rdbuf();
    const ContainerCodecs codecs = CCodecDefinitions::Parse(text.str()).ReadContainer(0);
    ASSERT_FALSE(codecs.videoCodecs.empty() || codecs.audioCodecs.empty());

    const std::string home = test::FreshFolder("image-frames");
    test::RunAll(
        rips.size(), rips.size(),
        [&] {
            test::EnsureApplication();
            return std::make_unique<CVLCControl>([home, discs] {
                return std::make_unique<DriveNamespace>(
                    home, std::vector<MountedVolume>{},
                    std::vector<VirtualDrive>{{'D', discs + "/SHORTNTSC"},
                                              {'E', discs + "/SHORTNTSC.iso"}});
            });
        },
        [&](std::size_t index, CVLCControl& engine) {
            CEncodingProfile profile;
            profile.video.videoMethod = 0;
            profile.video.videoCodec = AsciiLower(codecs.videoCodecs[0]);
            profile.audio.audioCodec = AsciiLower(codecs.audioCodecs[0]);
            profile.video.scale = 0.5;
            const RipJob job = ComposeJob(profile, rips[index].discFolder,
                                          {std::string("C:\\") + rips[index].output, false, {}},
                                          ChainForm::Standard);
            engine.addTarget(job.mrl, {job.chainText}, kAddTargetReplaceAndPlay, kPlaylistEnd);
        });

    const test::Probed folder = ProbeVideo(home + "/folder.mpg");
    ASSERT_TRUE(folder.Stream("video"));
    const double pictures = Number(folder.Stream("video"), "nb_read_frames");
    ASSERT_GT(pictures, 0);
    for (const Rip& rip : rips) {
        SCOPED_TRACE(rip.discFolder);
        const test::Probed image = ProbeVideo(home + "/" + rip.output);
        ASSERT_TRUE(image.Stream("video"));
        EXPECT_EQ(Number(image.Stream("video"), "nb_read_frames"), pictures);
        EXPECT_EQ(image.Stream("video")->at("r_frame_rate"), "30000/1001");
    }
}

}  // namespace
}  // namespace zentavo
