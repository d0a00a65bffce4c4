// The disc's attributes in the engine's chain: the languages in front of the transcoder, a
// picture size that keeps the disc's shape, and every other option left as it is.
#include "rip/vlc/StreamOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace zentavo {
namespace {

constexpr const char* kChain =
    ":sout=#transcode{vcodec=h264,vb=1024,scale=0.5,acodec=mp4a,ab=128,channels=2,"
    "samplerate=48000,deinterlace}:standard{access=file,mux=mp4,dst=\"/tmp/a{b}.mp4\"}";

DiscAttributes TwoLanguages() {
    DiscAttributes attributes;
    attributes.languages = {{0xBD80, "en"}, {0xC1, "fr"}};
    attributes.streams = {0xE0, 0xBD80, 0xC1};
    return attributes;
}

TEST(StreamOptionsLanguages, EachAudioStreamIsNamedByTheNumberTheDemuxerGivesIt) {
    EXPECT_EQ(LanguageStages(TwoLanguages()), "setlang{id=1,lang=en}:setlang{id=2,lang=fr}:");
    // The French stream met first is numbered first; a stream the start of the disc does not
    // show gets no stage rather than another stream's language.
    DiscAttributes attributes = TwoLanguages();
    attributes.streams = {0xC1, 0xE0};
    EXPECT_EQ(LanguageStages(attributes), "setlang{id=0,lang=fr}:");
    EXPECT_EQ(LanguageStages({}), "");
}

struct SizeCase {
    const char* name;
    DiscPicture picture;
    const char* codec;
    const char* scale;
    const char* size;  // what goes in front of the transcoder's own options
};

class StreamOptionsSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StreamOptionsSize, TheScaledPictureKeepsTheDiscsProportion) {
    const SizeCase& c = GetParam();
    DiscAttributes attributes;
    attributes.picture = c.picture;
    const std::string options =
        std::string("vcodec=") + c.codec + ",vb=1024,scale=" + c.scale + ",deinterlace}";
    const std::string chain = ":sout=#transcode{" + options + ":standard{mux=ts,dst=\"x\"}";
    EXPECT_EQ(WithDiscAttributes(chain, attributes),
              ":sout=#transcode{" + std::string(c.size) + options + ":standard{mux=ts,dst=\"x\"}");
}

const SizeCase kSizes[] = {
    {"NtscWideHalf", {720, 480, true}, "h264", "0.5", "width=360,height=240,"},
    {"PalQuarter", {720, 576, false}, "mp4v", "0.25", "width=180,height=144,"},
    {"HalfD1Double", {352, 480, false}, "h264", "2", "width=704,height=960,"},
    {"NtscOneAndThreeQuarters", {720, 480, true}, "mp2v", "1.75", "width=1260,height=840,"},
    // MPEG-1 at 4:3 gets square pixels; at 16:9 its table holds the DVD's shapes.
    {"Mpeg1NtscStandard",
     {720, 480, false},
     "mp1v",
     "1",
     "width=640,height=480,venc=avcodec{options={aspect=1/1}},"},
    {"Mpeg1PalStandardHalf",
     {720, 576, false},
     "mp1v",
     "0.5",
     "width=384,height=288,venc=avcodec{options={aspect=1/1}},"},
    {"Mpeg1PalWide", {720, 576, true}, "mp1v", "1", "width=720,height=576,"},
    // A scale that is not a number the engine reads is left to the engine.
    {"ScaleNotANumber", {720, 480, false}, "h264", "x", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, StreamOptionsSize, ::testing::ValuesIn(kSizes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StreamOptionsChain, LanguagesAndSizeTogetherAndNothingElseChanges) {
    DiscAttributes attributes = TwoLanguages();
    attributes.picture = DiscPicture{720, 480, true};
    EXPECT_EQ(WithDiscAttributes(kChain, attributes),
              ":sout=#setlang{id=1,lang=en}:setlang{id=2,lang=fr}:transcode{width=360,"
              "height=240,vcodec=h264,vb=1024,scale=0.5,acodec=mp4a,ab=128,channels=2,"
              "samplerate=48000,deinterlace}:standard{access=file,mux=mp4,dst=\"/tmp/a{b}.mp4\"}");
    // Without attributes, and for any other option, the text is the same.
    EXPECT_EQ(WithDiscAttributes(kChain, {}), kChain);
    EXPECT_EQ(WithDiscAttributes(":demux=ps", attributes), ":demux=ps");
    EXPECT_EQ(WithDiscAttributes(":sout=#standard{mux=ts}", attributes), ":sout=#standard{mux=ts}");
}

}  // namespace
}  // namespace zentavo
