// The profile's defaults, the choice tables read by index, and the per-job container and
// save-dialog mappings.
#include <gtest/gtest.h>

#include <string>

#include "settings/ChoiceTables.h"
#include "settings/EncodingProfile.h"

namespace zentavo {
namespace {

// The numbers are written out here so that a changed default fails the test. The mux is left out
// because a reset does not set it; callers check it themselves.
void ExpectDefaults(const CEncodingProfile& p) {
    EXPECT_EQ(p.video.videoCodec, "MP1V");
    EXPECT_EQ(p.video.videoBitrate, 1024);
    EXPECT_EQ(p.video.scale, 1.0);
    EXPECT_EQ(p.video.videoMethod, 0);
    EXPECT_EQ(p.video.width, 720);
    EXPECT_EQ(p.video.height, 480);
    EXPECT_EQ(p.audio.sampleRate, 48000);
    EXPECT_EQ(p.audio.audioBitrate, 128);
    EXPECT_EQ(p.audio.channels, 2);
    EXPECT_EQ(p.audio.audioCodec, "MPGA");
    EXPECT_EQ(p.options.doNotAskOverwrite, 0);
    EXPECT_EQ(p.options.shutdownWhenComplete, 0);
    EXPECT_EQ(p.options.openFolderWhenDone, 0);
    EXPECT_EQ(p.options.lockDriveWhileRipping, 1);
    EXPECT_EQ(p.options.ejectWhenDone, 0);
}

TEST(EncodingProfile, FreshProfileAndResetGiveDefaultsAndResetKeepsMux) {
    CEncodingProfile fresh;
    EXPECT_EQ(fresh.video.mux, "");
    ExpectDefaults(fresh);

    CEncodingProfile used;
    // The values are positional and follow the member order of the structs, so moving or inserting
    // a member changes what each one sets. They differ from the defaults, so a field that the
    // reset forgets is noticed.
    used.video = {"avi", "div3", 256, 0.5, 6, 352, 288};
    used.audio = {22500, 64, 1, "mp3"};
    used.options = {1, 1, 1, 0, 1};
    used.ResetToDefaults();
    // A fresh profile with only the mux replaced is the full expectation, and comparing whole
    // profiles covers members that ExpectDefaults does not list.
    CEncodingProfile expected;
    expected.video.mux = "avi";
    EXPECT_EQ(used, expected);
}

TEST(EncodingProfile, DefaultIndexesReproduceTheProfileDefaults) {
    const CEncodingProfile p;
    // This ties two separate sources together: the entry at a table's defaultIndex and the initial
    // value in the profile. Changing one without the other would make a damaged index load
    // something other than the default. Codec entries are compared as stored, in upper case, and
    // numeric entries through TableValue.
    const auto at = [](const ChoiceTable& t) { return t.Entry(t.defaultIndex); };
    EXPECT_EQ(at(VideoCodecTable), p.video.videoCodec);
    EXPECT_EQ(TableValue(at(VideoBitrateTable)), p.video.videoBitrate);
    EXPECT_EQ(TableValue(at(ScaleTable)), p.video.scale);
    EXPECT_EQ(at(AudioCodecTable), p.audio.audioCodec);
    EXPECT_EQ(TableValue(at(AudioBitrateTable)), p.audio.audioBitrate);
    EXPECT_EQ(TableValue(at(ChannelTable)), p.audio.channels);
    EXPECT_EQ(TableValue(at(SampleRateTable)), p.audio.sampleRate);
}

TEST(ChoiceTables, IndexTextToValueStaysInsideTheTable) {
    struct Case {
        const ChoiceTable* table;
        const char* indexText;
        double expected;
    };
    // Only text that gives a number past the end falls back to the default entry. Text without
    // leading digits counts as index 0, and the minus sign stops the reading at once, so -1 gives
    // the first scale, 0.25, and not the default 1. For bitrates, index 12 is the last entry, 16,
    // and 13 already gives the default 1024.
    const Case cases[] = {
        {&ScaleTable, "0", 0.25},
        {&ScaleTable, "2", 0.75},
        {&ScaleTable, "6", 1.75},
        {&ScaleTable, "7", 2},
        {&ScaleTable, "8", 1},                           // outside: the default entry
        {&ScaleTable, "99999999999999999999999999", 1},  // saturates, still outside
        {&ScaleTable, "", 0.25},                         // no digits read as index 0
        {&ScaleTable, "-1", 0.25},
        {&ScaleTable, "5x", 1.5},  // leading digits only
        {&SampleRateTable, "2", 22500},
        {&SampleRateTable, "3", 11250},
        {&VideoBitrateTable, "12", 16},
        {&VideoBitrateTable, "13", 1024},
        {&AudioBitrateTable, "0", 512},
        {&ChannelTable, "0", 1},
        {&ChannelTable, "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexText);
        EXPECT_EQ(c.table->DecimalFor(c.indexText), c.expected);
    }
    EXPECT_EQ(SampleRateTable.IntegerFor("1"), 44100);
    // CodecNameFor lower-cases the entry it finds. Index 10 lies outside the audio table, so the
    // default MPGA comes back as mpga.
    EXPECT_EQ(VideoCodecTable.CodecNameFor("11"), "theo");
    EXPECT_EQ(AudioCodecTable.CodecNameFor("10"), "mpga");
}

TEST(ContainerOutput, SetsMuxAndGivesExtensionInsideTheTableOnly) {
    struct Case {
        int videoMethod;
        const char* mux;
        const char* extension;
    };
    // Methods 0 to 7 each set a mux, and the first three share the extension .mpg. For 8 and -1
    // the result is an empty extension and the mux is not touched.
    const Case cases[] = {
        {0, "ts", ".mpg"},  {1, "ps", ".mpg"},  {2, "mpeg1", ".mpg"}, {3, "asf", ".asf"},
        {4, "mp4", ".mp4"}, {5, "mov", ".mov"}, {6, "avi", ".avi"},   {7, "ogg", ".ogg"},
        {8, "kept", ""},    {-1, "kept", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videoMethod);
        CEncodingProfile p;
        // A made-up mux is put in first, so a row that must leave it alone can be told from one
        // that writes a value.
        p.video.mux = "kept";
        p.video.videoMethod = c.videoMethod;
        EXPECT_EQ(ContainerOutput(p), c.extension);
        EXPECT_EQ(p.video.mux, c.mux);
    }
}

TEST(ApplyExtensionOverride, FirstMatchingRowReplacesMuxAndCodecsOnly) {
    struct Case {
        const char* extension;
        bool applies;
        const char* mux;
        const char* videoCodec;
        const char* audioCodec;
    };
    // Case and a leading dot are ignored, but the whole extension must match: mpgx is refused
    // although it begins like mpg. Matching rows write lower-case codecs while the defaults are in
    // upper case. That is the only trace in the .avi row, where the mux was avi already and the
    // codec merely turns from MP1V into mp1v.
    const Case cases[] = {
        {"MPEG", true, "ts", "mp1v", "mpga"},  {"mpe", true, "ts", "mp1v", "mpga"},
        {".avi", true, "avi", "mp1v", "mpga"}, {"Wmv", true, "asf", "div3", "mpga"},
        {"asf", true, "asf", "div3", "mpga"},  {"MOV", true, "mov", "mp4v", "mp4a"},
        {"mp4", true, "mp4", "mp4v", "mp4a"},  {"ogg", true, "ogg", "mp1v", "mpga"},
        {"mkv", false, "avi", "MP1V", "MPGA"}, {"", false, "avi", "MP1V", "MPGA"},
        {".", false, "avi", "MP1V", "MPGA"},   {"mpgx", false, "avi", "MP1V", "MPGA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        CEncodingProfile p;
        p.video.videoMethod = 6;
        p.video.mux = "avi";
        EXPECT_EQ(ApplyExtensionOverride(p, c.extension), c.applies);
        EXPECT_EQ(p.video.mux, c.mux);
        EXPECT_EQ(p.video.videoCodec, c.videoCodec);
        EXPECT_EQ(p.audio.audioCodec, c.audioCodec);
        // The container choice must survive the override, since ContainerOutput later derives the
        // mux from it again.
        EXPECT_EQ(p.video.videoMethod, 6);
    }
}

TEST(ApplyExtensionOverride, OverriddenMuxLastsOneJobAndCodecsStay) {
    CEncodingProfile p;
    p.video.videoMethod = 6;
    ContainerOutput(p);
    ApplyExtensionOverride(p, "mov");
    EXPECT_EQ(p.video.mux, "mov");

    // ContainerOutput looks up method 6 anew and overwrites the mov mux with avi. It does not
    // write codecs, so mp4v and mp4a from the override remain in the profile for later jobs.
    EXPECT_EQ(ContainerOutput(p), ".avi");
    EXPECT_EQ(p.video.mux, "avi");
    EXPECT_EQ(p.video.videoCodec, "mp4v");
    EXPECT_EQ(p.audio.audioCodec, "mp4a");
}

TEST(EncodingProfile, PartCopiesTakeEverythingButMux) {
    CEncodingProfile from;
    from.video = {"ogg", "theo", 512, 1.5, 7, 352, 288};
    from.audio = {44100, 96, 1, "vorb"};
    from.options = {1, 0, 1, 0, 1};
    CEncodingProfile to;
    // The target's mux differs from the source's ogg, so a copy that took it along would be seen.
    to.video.mux = "ts";
    to.CopyAudioPart(from);
    to.CopyVideoPart(from);
    to.CopyOptionsPart(from);

    // Everything else must equal the source, including videoMethod 7. After such a copy the mux
    // still says ts while the method says ogg, until ContainerOutput brings them into line.
    CEncodingProfile expected = from;
    expected.video.mux = "ts";
    EXPECT_EQ(to, expected);
}

}  // namespace
}  // namespace zentavo
