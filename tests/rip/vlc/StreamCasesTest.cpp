// Discs whose streams are out of the ordinary, converted by the real engine and read back with
// ffprobe and ffmpeg: a picture full of noise comes out with every picture decodable in MPEG-4
// video (mp4v), an ASF file lasts as long as the disc, each audio stream carries its IFO
// language, and the picture keeps the disc's shape in every container, in both TV systems and
// both shapes, at every scale the settings offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rip/ChainText.h"
#include "settings/ChoiceTables.h"
#include "settings/EncodingProfile.h"
#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/Process.h"

namespace zentavo {
namespace {

struct Disc {
    const char* label;  // the folder's name under the sample discs, and its drive's letter
    char drive;
    double aspect;  // the shape the disc's picture is shown at
};
const Disc kNtscWide{"ntsc", 'D', 16.0 / 9};
const Disc kPalStandard{"pal", 'E', 4.0 / 3};
const Disc kNtscStandard{"LANGS", 'F', 4.0 / 3};
const Disc kPalWide{"WIDEPAL", 'G', 16.0 / 9};
const Disc kNoisy{"NOISY", 'H', 4.0 / 3};
const Disc* const kDiscs[] = {&kNtscWide, &kPalStandard, &kNtscStandard, &kPalWide, &kNoisy};

struct Conversion {
    Conversion(const Disc* d, std::int32_t c, std::string v, std::string a, double s = 1,
               std::int32_t b = 1024)
        : disc(d),
          container(c),
          videoCodec(std::move(v)),
          audioCodec(std::move(a)),
          scale(s),
          bitrate(b) {}

    const Disc* disc;
    std::int32_t container;
    std::string videoCodec;
    std::string audioCodec;
    double scale;
    std::int32_t bitrate;  // kbit/s
    std::string file;      // the output's name, made when it is started

    std::string What() const {
        return std::string(disc->label) + " in " +
               std::string(FindContainer(container)->displayName) + " " + videoCodec + "/" +
               audioCodec + " at scale " + std::to_string(scale);
    }
};

// Converts every conversion with parallel engines, each reading every disc as a drive of its own;
// returns the output folder.
std::string ConvertAll(const std::string& name, std::vector<Conversion>& conversions) {
    const std::string home = test::FreshFolder(name);
    const std::size_t parallel = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    test::RunAll(
        conversions.size(), parallel,
        [&] {
            test::EnsureApplication();
            return std::make_unique<CVLCControl>([home] {
                std::vector<VirtualDrive> drives;
                for (const Disc* disc : kDiscs)
                    drives.push_back(
                        {disc->drive, std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/" + disc->label});
                return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                        std::move(drives));
            });
        },
        [&](std::size_t index, CVLCControl& engine) {
            Conversion& c = conversions[index];
            CEncodingProfile profile;
            profile.video.videoMethod = c.container;
            profile.video.videoCodec = c.videoCodec;
            profile.audio.audioCodec = c.audioCodec;
            profile.video.scale = c.scale;
            profile.video.videoBitrate = c.bitrate;
            c.file = std::to_string(index) + "-" + c.disc->label + ContainerOutput(profile);
            const std::string drive = std::string(1, c.disc->drive) + ":";
            const RipJob job = ComposeJob(profile, drive + "\\VIDEO_TS",
                                          {"C:\\" + c.file, false, {}}, ChainForm::Standard);
            engine.addTarget(job.mrl, {job.chainText}, kAddTargetReplaceAndPlay, kPlaylistEnd);
        });
    return home;
}

// "32:27" as a number; 0 for none.
double Ratio(const test::Probed::Entries* entries, const std::string& key) {
    if (!entries || !entries->count(key)) return 0;
    const std::string& text = entries->at(key);
    const std::size_t colon = text.find_first_of(":/");
    if (colon == std::string::npos) return 0;
    const double denominator = std::atof(text.substr(colon + 1).c_str());
    return denominator > 0 ? std::atof(text.substr(0, colon).c_str()) / denominator : 0;
}

TEST(StreamCases, EveryPictureOfANoisyDiscDecodesInMpeg4Video) {
    // A busy picture at a low bit rate drives the encoder to its largest quantiser; with none
    // set, some pictures' headers carried a quantiser of 0, which no decoder accepts (at 256
    // kbit/s five pictures of these 360 in AVI, one now and then at 1024).
    std::vector<Conversion> conversions = {{&kNoisy, 6, "mp4v", "mp3", 1, 256},
                                           {&kNoisy, 4, "mp4v", "mp4a", 1, 256},
                                           {&kNoisy, 6, "mp4v", "mp3", 1, 1024}};
    const std::string home = ConvertAll("stream-noisy", conversions);
    for (const Conversion& c : conversions) {
        const std::string file = home + "/" + c.file;
        const test::Probed probed =
            test::Probe(file, "stream=codec_type,codec_name,nb_read_frames", true);
        ASSERT_TRUE(probed.Stream("video")) << c.What();
        EXPECT_EQ(probed.Stream("video")->at("codec_name"), "mpeg4") << c.What();
        // 12 s of NTSC: 360 pictures.
        EXPECT_NEAR(std::atof(probed.Stream("video")->at("nb_read_frames").c_str()), 360, 4)
            << c.What();
        const test::ProcessResult decoded = test::RunProcess(
            {ZENTAVO_FFMPEG, "-v", "error", "-i", file, "-map", "0:v", "-f", "null", "-"},
            test::ErrorOutput::Merge);
        EXPECT_EQ(decoded.exitCode, 0) << c.What();
        EXPECT_EQ(decoded.output, "") << c.What() << ": pictures that do not decode";
    }
}

TEST(StreamCases, AnAsfFileLastsAsLongAsTheDisc) {
    // libvlc's muxer left the two seconds of preroll out of the play duration: 10.01 s of 12.
    std::vector<Conversion> conversions = {{&kNtscWide, 3, "wmv2", "wma2", 0.5},
                                           {&kPalStandard, 3, "mp4v", "mp3", 0.5}};
    const std::string home = ConvertAll("stream-asf", conversions);
    const double seconds[] = {360 * 1001 / 30000.0, 4.8};
    for (std::size_t i = 0; i < conversions.size(); ++i) {
        const test::Probed probed =
            test::Probe(home + "/" + conversions[i].file, "format=duration");
        ASSERT_TRUE(probed.format.count("duration")) << conversions[i].What();
        EXPECT_NEAR(std::atof(probed.format.at("duration").c_str()), seconds[i], seconds[i] * 0.01)
            << conversions[i].What();
    }
}

// The tone of an output's audio stream, in hertz: half its zero crossings in a second of it.
int Tone(const std::string& file, int stream) {
    const test::ProcessResult samples = test::RunProcess(
        {ZENTAVO_FFMPEG, "-v", "error", "-i", file, "-map", "0:a:" + std::to_string(stream), "-ss",
         "0.5", "-t", "1", "-ac", "1", "-f", "s16le", "-"},
        test::ErrorOutput::Discard);
    const std::string& bytes = samples.output;
    int crossings = 0;
    bool negative = false;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto value = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                     static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        if (i > 0 && (value < 0) != negative) ++crossings;
        negative = value < 0;
    }
    return crossings / 2;
}

TEST(StreamCases, EachAudioStreamCarriesTheLanguageItsTitleSetNames) {
    // The disc's English AC-3 plays 440 Hz, its French MPEG audio 660 Hz: the tone tells which
    // disc stream an output stream came from, whatever order the muxer wrote them in.
    std::vector<Conversion> conversions = {{&kNtscStandard, 4, "h264", "mp4a"},
                                           {&kNtscStandard, 0, "mp1v", "mpga"},
                                           {&kNtscStandard, 5, "h264", "mp4a"}};
    const std::string home = ConvertAll("stream-languages", conversions);
    for (const Conversion& c : conversions) {
        const std::string file = home + "/" + c.file;
        // A transport stream's streams are listed twice: in its program (without their tags)
        // and on their own.
        const test::Probed probed =
            test::Probe(file, "stream=index,codec_type:stream_tags=language");
        std::map<int, std::string> byIndex;
        for (const test::Probed::Entries& stream : probed.streams) {
            if (!stream.count("codec_type") || stream.at("codec_type") != "audio") continue;
            std::string& language = byIndex[std::atoi(stream.at("index").c_str())];
            if (stream.count("TAG:language")) language = stream.at("TAG:language");
        }
        std::vector<std::string> languages;
        for (const auto& [index, language] : byIndex) languages.push_back(language);
        ASSERT_EQ(languages.size(), 2u) << c.What();
        for (int i = 0; i < 2; ++i) {
            const int tone = Tone(file, i);
            const std::string& language = languages[std::size_t(i)];
            if (std::abs(tone - 440) < 20)
                EXPECT_EQ(language, "eng") << c.What();
            else if (std::abs(tone - 660) < 20)
                EXPECT_TRUE(language == "fra" || language == "fre") << c.What() << ": " << language;
            else
                ADD_FAILURE() << c.What() << ": stream " << i << " plays " << tone << " Hz";
        }
    }
}

TEST(StreamCases, ThePictureKeepsTheDiscsShapeInEveryContainerAndAtEveryScale) {
    std::vector<Conversion> conversions;
    const Disc* const shapes[] = {&kNtscWide, &kPalStandard, &kNtscStandard, &kPalWide};
    // Each container with its first codecs, as zentavo-rip's --container takes them.
    const char* const video[] = {"mp1v", "mp2v", "mp1v", "wmv2", "h264", "h264", "mp4v", "theo"};
    const char* const audio[] = {"mpga", "mpga", "mpga", "wma2", "mp4a", "mp4a", "mp3", "vorb"};
    for (const Disc* disc : shapes)
        for (std::int32_t container = 0; container < 8; ++container)
            conversions.push_back({disc, container, video[container], audio[container]});
    // Every scale, in MPEG-1 (whose pixel shapes come from a table) and in H.264.
    for (std::string_view scale : kScaleEntries) {
        const double value = std::atof(std::string(scale).c_str());
        if (value == 1) continue;
        conversions.push_back({&kNtscStandard, 2, "mp1v", "mpga", value});
        conversions.push_back({&kPalWide, 4, "h264", "mp4a", value});
        conversions.push_back({&kPalStandard, 6, "mp4v", "mp3", value});
    }
    const std::string home = ConvertAll("stream-shape", conversions);
    for (const Conversion& c : conversions) {
        const test::Probed probed =
            test::Probe(home + "/" + c.file, "stream=codec_type,width,height,sample_aspect_ratio");
        const test::Probed::Entries* stream = probed.Stream("video");
        ASSERT_TRUE(stream) << c.What();
        const double width = std::atof(stream->at("width").c_str());
        const double height = std::atof(stream->at("height").c_str());
        double pixel = Ratio(stream, "sample_aspect_ratio");
        if (pixel == 0) pixel = 1;  // a container that names no pixel shape shows square ones
        ASSERT_GT(height, 0) << c.What();
        const double shape = width * pixel / height;
        EXPECT_NEAR(shape, c.disc->aspect, c.disc->aspect * 0.005)
            << c.What() << ": " << stream->at("width") << "x" << stream->at("height") << " at "
            << stream->at("sample_aspect_ratio");
        RecordProperty(c.file, stream->at("width") + "x" + stream->at("height") + " " +
                                   stream->at("sample_aspect_ratio"));
    }
}

}  // namespace
}  // namespace zentavo
