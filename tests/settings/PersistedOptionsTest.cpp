// The thirteen stored options: first-run defaults, loading the main profile from stored
// indexes (through codecs.ini for the codecs), and storing the settings movie's choices.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/MemoryViews.h"
#include "settings/PersistedOptions.h"
#include "tests/support/FakeSettingsStore.h"

namespace zentavo {
namespace {

using Stored = std::map<std::string, std::string>;

CEncodingProfile Load(const Stored& stored, const CCodecDefinitions& codecs = {}) {
    test::FakeSettingsStore store(stored);
    CEncodingProfile profile;
    // These three fields have no stored option. They are set to values other than the profile's
    // own defaults, so a load that reset or overwrote them would fail the comparison with
    // FirstRunProfile.
    profile.video.mux = "ts";
    profile.video.width = 352;
    profile.video.height = 288;
    CPersistedOptions(store).LoadPersistedProfile(profile, codecs);
    return profile;
}

// mp1v, 1024 kbit/s, scale 1, container 0, mpga, 128 kbit/s, 2 channels, 48000 Hz, tray lock
// on and the other options off; what Load leaves alone keeps its value.
CEncodingProfile FirstRunProfile() {
    CEncodingProfile p;
    p.video.mux = "ts";
    p.video.width = 352;
    p.video.height = 288;
    // Loaded codecs are in lower case, whereas a new CEncodingProfile holds MP1V and MPGA, so the
    // two must be set here for whole profiles to compare equal.
    p.video.videoCodec = "mp1v";
    p.audio.audioCodec = "mpga";
    return p;
}

TEST(PersistedOptions, FirstRunReadsTheDefaults) {
    test::FakeSettingsStore store;
    const CPersistedOptions options(store);
    for (const PersistedKey& key : PersistedKeys) {
        EXPECT_EQ(options.Read(key.name), key.defaultValue) << key.name;
    }
    // A key outside the table has no default of its own: the caller's fallback is returned, or
    // empty text without one.
    EXPECT_EQ(options.Read("unknown"), "");
    EXPECT_EQ(options.Read("unknown", "7"), "7");

    EXPECT_EQ(Load({}), FirstRunProfile());
    // Reading a default must not write it to the store, which keeps an unset option
    // distinguishable from a chosen one.
    EXPECT_TRUE(store.Writes().empty());
}

TEST(PersistedOptions, FirstRunWithTheShippedCodecFileKeepsTheDefaults) {
    std::ifstream in(std::string(ZENTAVO_SOURCE_DIR) + "/resources/codecs.ini");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without this check a file that cannot be opened would give empty definitions, the load would
    // use the built-in tables, and the test would pass without having read the file's lists.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Load({}, CCodecDefinitions::Parse(text)), FirstRunProfile());
}

TEST(PersistedOptions, StoredValuesLoadThroughTheirTables) {
    // Switches are taken as numbers and not limited to 0 and 1, so the overwrite option keeps its
    // 2, and 1x reads as 1. The others are positions in tables: audio_rate 2 is 22500 Hz and
    // video_bitrate 12 is 16. No codec file is passed, so the codec indexes go to the built-in
    // tables.
    const CEncodingProfile p = Load({{"DonotAskWhenOverwriteExistingFiles", "2"},
                                     {"ShutdownWhenCompelete", "1"},
                                     {"OpenFolderWhenDone", "1"},
                                     {"LockDVDWhileRipping", "0"},
                                     {"EjectDVDWhenDone", "1x"},
                                     {"audio_codec", "3"},
                                     {"audio_bitrate", "0"},
                                     {"audio_channel", "0"},
                                     {"audio_rate", "2"},
                                     {"video_codec", "7"},
                                     {"video_bitrate", "12"},
                                     {"video_scale", "0"},
                                     {"video_method", "5"}});
    EXPECT_EQ(p.options.doNotAskOverwrite, 2);
    EXPECT_EQ(p.options.shutdownWhenComplete, 1);
    EXPECT_EQ(p.options.openFolderWhenDone, 1);
    EXPECT_EQ(p.options.lockDriveWhileRipping, 0);
    EXPECT_EQ(p.options.ejectWhenDone, 1);
    EXPECT_EQ(p.audio.audioCodec, "mp4a");
    EXPECT_EQ(p.audio.audioBitrate, 512);
    EXPECT_EQ(p.audio.channels, 1);
    EXPECT_EQ(p.audio.sampleRate, 22500);
    EXPECT_EQ(p.video.videoCodec, "h264");
    EXPECT_EQ(p.video.videoBitrate, 16);
    EXPECT_EQ(p.video.scale, 0.25);
    EXPECT_EQ(p.video.videoMethod, 5);

    // Index 7 is the last scale; the next test uses 8, which already falls back to 1.
    EXPECT_EQ(Load({{"video_scale", "7"}}).video.scale, 2.0);
}

TEST(PersistedOptions, DamagedIndexesLoadTheDefaultEntries) {
    // The indexes lie past the end of their tables, one of them too large for an integer, and each
    // is replaced on its own by its default entry. A damaged video_method becomes container 0
    // here, while ContainerOutput, given such a number, leaves the mux as it was.
    const CEncodingProfile p = Load({{"audio_codec", "10"},
                                     {"audio_bitrate", "8"},
                                     {"audio_channel", "2"},
                                     {"audio_rate", "4"},
                                     {"video_codec", "99999999999999999999"},
                                     {"video_bitrate", "13"},
                                     {"video_scale", "8"},
                                     {"video_method", "8"}});
    EXPECT_EQ(p, FirstRunProfile());
}

TEST(PersistedOptions, CodecIndexesArePositionsInTheStoredContainersLists) {
    // The MPEG TS lists put MP2V and A52 first, unlike the built-in tables, which start with mp1v
    // and mpga. The result therefore shows which of the two sources an index was read from.
    const auto codecs = CCodecDefinitions::Parse(
        "[MPEG TS]\nvideocodec=MP2V|MP1V\naudiocodec=A52|MPGA\n"
        "[AVI]\nvideocodec=DIV3|MP4V|H264\naudiocodec=MP3|MPGA\n"
        "[OGG]\nvideocodec=THEO||MP1V\n");
    struct Case {
        const char* videoMethod;
        const char* videoIndex;
        const char* audioIndex;
        const char* videoCodec;
        const char* audioCodec;
    };
    // Video and audio fall back separately. With container 6 and indexes 5 and 1, the AVI video
    // list has only three names, so the built-in table gives div3, but audio 1 is still taken from
    // the file as mpga; the built-in table would have given mp2a. Container 9 is replaced by 0
    // before the lists are chosen, which is why index 0 gives mp2v and a52.
    const Case cases[] = {
        {"6", "1", "0", "mp4v", "mp3"},   // the choice the settings window showed
        {"6", "5", "1", "div3", "mpga"},  // outside the file's list: the built-in table
        {"7", "1", "1", "mp2v", "mp2a"},  // empty name, no audio key: the built-in tables
        {"7", "2", "0", "mp1v", "mpga"}, {"3", "1", "3", "mp2v", "mp4a"},  // no section for ASF
        {"9", "0", "0", "mp2v", "a52"},  // damaged container: container 0 and its lists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.videoMethod) + "/" + c.videoIndex + "/" + c.audioIndex);
        const CEncodingProfile p = Load({{"video_method", c.videoMethod},
                                         {"video_codec", c.videoIndex},
                                         {"audio_codec", c.audioIndex}},
                                        codecs);
        EXPECT_EQ(p.video.videoCodec, c.videoCodec);
        EXPECT_EQ(p.audio.audioCodec, c.audioCodec);
    }
    // Without the file the built-in tables are all there is.
    const CEncodingProfile p = Load({{"video_method", "6"}, {"video_codec", "1"}});
    // The AVI list above has MP4V at position 1; the built-in table has mp2v there, whatever the
    // container.
    EXPECT_EQ(p.video.videoCodec, "mp2v");
}

TEST(PersistedOptions, SaveSettingsStoresTheMoviesChoicesInOrder) {
    MemoryMovieVariables movie;
    // Only the exact text true or 1 switches an option on: TRUE is stored as 0, and so is a
    // variable that was never set. Choices are copied as text, so 07 keeps its zero. The movie's
    // names do not always match the stored keys: SelectedVChannel supplies video_scale.
    const std::map<std::string, std::string> variables = {
        {"_root.overwriting", "true"},   {"_root.stutdown", "TRUE"},
        {"_root.output", "1"},           {"_root.lockDVD", "0"},
        {"_root.SelectedCodec", "1"},    {"_root.SelectedBitrate", "4"},
        {"_root.SelectedChannel", "0"},  {"_root.SelectedRate", "3"},
        {"_root.VSelectedCodec", "2"},   {"_root.SelectedVBitrate", "07"},
        {"_root.SelectedVChannel", "6"}, {"_root.SelectedVMethod", "6"},
    };  // _root.ejectDVD is left unset: it reads as empty text
    // The map hands the variables over sorted by name, so the order of the writes checked below
    // comes from SaveSettings alone.
    for (const auto& [name, value] : variables) movie.SetVariable(name, value);

    test::FakeSettingsStore store;
    CPersistedOptions(store).SaveSettings(movie);
    // A vector of pairs is used because a map would hide the order and any key written twice. All
    // thirteen options must be written, even those whose value equals the default.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DonotAskWhenOverwriteExistingFiles", "1"},
        {"ShutdownWhenCompelete", "0"},
        {"OpenFolderWhenDone", "1"},
        {"LockDVDWhileRipping", "0"},
        {"EjectDVDWhenDone", "0"},
        {"audio_codec", "1"},
        {"audio_bitrate", "4"},
        {"audio_channel", "0"},
        {"audio_rate", "3"},
        {"video_codec", "2"},
        {"video_bitrate", "07"},
        {"video_scale", "6"},
        {"video_method", "6"},
    };
    EXPECT_EQ(store.Writes(), expected);
}

}  // namespace
}  // namespace zentavo
