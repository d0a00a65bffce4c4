// codecs.ini as shipped beside the executables: every (container, codec) pair it offers is
// converted by the real engine from a short clip, with the program's own chain text, and read
// back with ffprobe: the output holds a stream of the codec asked for, with frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "base/Text.h"
#include "rip/ChainText.h"
#include "settings/ChoiceTables.h"
#include "settings/CodecDefinitions.h"
#include "settings/EncodingProfile.h"
#include "tests/rip/vlc/EngineHarness.h"

namespace zentavo {
namespace {

// The engine's codec names as ffprobe names the streams they make.
const std::map<std::string, std::string> kProbedNames = {
    {"mp1v", "mpeg1video"}, {"mp2v", "mpeg2video"}, {"mp4v", "mpeg4"},     {"h264", "h264"},
    {"hevc", "hevc"},       {"div2", "msmpeg4v2"},  {"div3", "msmpeg4v3"}, {"wmv1", "wmv1"},
    {"wmv2", "wmv2"},       {"theo", "theora"},     {"mpga", "mp2"},       {"mp3", "mp3"},
    {"mp4a", "aac"},        {"a52", "ac3"},         {"vorb", "vorbis"},    {"opus", "opus"},
    {"flac", "flac"},       {"spx", "speex"},       {"s16l", "pcm_s16le"}, {"wma2", "wmav2"},
};

std::string Lower(const std::string& text) {
    return AsciiLower(text);
}

struct Pair {
    std::int32_t container;
    std::string videoCodec;
    std::string audioCodec;
    std::vector<std::string> checked;  // the codecs whose streams are looked for

    bool operator==(const Pair& other) const {
        return container == other.container && videoCodec == other.videoCodec &&
               audioCodec == other.audioCodec;
    }
};

// Adds a conversion, or the check to the same conversion listed already (the container's first
// video codec with its first audio codec comes up twice).
void Add(std::vector<Pair>& pairs, Pair pair) {
    for (Pair& known : pairs) {
        if (known == pair) {
            known.checked.push_back(pair.checked.front());
            return;
        }
    }
    pairs.push_back(std::move(pair));
}

TEST(CodecsIni, EveryListedPairConvertsToAStreamOfTheCodecAskedFor) {
    std::ifstream file(std::string(ZENTAVO_BIN_DIR) + "/codecs.ini");
    ASSERT_TRUE(file) << "codecs.ini is not beside the executables";
    std::stringstream text;
    text << file.rdbuf();
    const CCodecDefinitions definitions = CCodecDefinitions::Parse(text.str());

    // Each codec is checked once per container, paired with the first codec of the other kind.
    std::vector<Pair> pairs;
    for (std::int32_t container = 0; container < std::int32_t(ContainerTable.size()); ++container) {
        const ContainerCodecs codecs = definitions.ReadContainer(container);
        const std::string_view section = FindContainer(container)->displayName;
        ASSERT_FALSE(codecs.videoCodecs.empty()) << section;
        ASSERT_FALSE(codecs.audioCodecs.empty()) << section;
        const std::string firstVideo = Lower(codecs.videoCodecs[0]);
        const std::string firstAudio = Lower(codecs.audioCodecs[0]);
        for (const std::string& video : codecs.videoCodecs)
            Add(pairs, {container, Lower(video), firstAudio, {Lower(video)}});
        for (const std::string& audio : codecs.audioCodecs)
            Add(pairs, {container, firstVideo, Lower(audio), {Lower(audio)}});
    }
    for (const Pair& pair : pairs)
        for (const std::string& codec : pair.checked)
            ASSERT_TRUE(kProbedNames.count(codec)) << "no stream name known for " << codec;

    const std::string home = test::FreshFolder("codecs");
    test::EnsureApplication();
    const auto outputOf = [&](std::size_t index, const std::string& extension) {
        const Pair& pair = pairs[index];
        return std::string(FindContainer(pair.container)->muxName) + "-" + pair.videoCodec + "-" +
               pair.audioCodec + extension;
    };
    std::vector<std::string> extensions(pairs.size());
    std::vector<JobOutcome> outcomes(pairs.size(), JobOutcome::Running);
    std::vector<CVLCControl*> engines(pairs.size(), nullptr);
    std::vector<std::optional<double>> converted(pairs.size());
    const std::size_t parallel = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    test::RunAll(
        pairs.size(), parallel,
        [&] {
            return std::make_unique<CVLCControl>([home] {
                return std::make_unique<DriveNamespace>(home, std::vector<MountedVolume>{},
                                                        std::vector<VirtualDrive>{});
            });
        },
        [&](std::size_t index, CVLCControl& engine) {
            engines[index] = &engine;
            // The profile as a job sees it: the container's muxer, the two codec names.
            CEncodingProfile profile;
            profile.video.videoMethod = pairs[index].container;
            extensions[index] = ContainerOutput(profile);
            profile.video.videoCodec = pairs[index].videoCodec;
            profile.audio.audioCodec = pairs[index].audioCodec;
            const std::string output = "C:\\" + outputOf(index, extensions[index]);
            engine.addTarget(test::Clip(), {ChainText(profile, output, ChainForm::Standard)},
                             kAddTargetReplaceAndPlay, kPlaylistEnd);
        },
        [&](std::size_t index, JobOutcome outcome) {
            outcomes[index] = outcome;
            // Before the engine takes its next item.
            converted[index] = engines[index]->ConvertedSeconds();
        });

    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string output = outputOf(i, extensions[i]);
        const auto streams = test::ProbeFrames(home + "/" + output);
        // No message of a good conversion may be taken for a failure.
        EXPECT_EQ(outcomes[i], JobOutcome::Ended) << output;
        // The progress and the preview follow the encoded pictures' times: every encoder of
        // the list gives them, all of the two-second clip's.
        EXPECT_GT(converted[i].value_or(0), 1.5) << output;
        for (const std::string& codec : pairs[i].checked)
            EXPECT_TRUE(test::HasFrames(streams, kProbedNames.at(codec)))
                << FindContainer(pairs[i].container)->displayName << ": " << codec << " (" << output
                << ")";
    }
}

}  // namespace
}  // namespace zentavo
