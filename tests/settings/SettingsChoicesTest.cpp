// The settings window's logic on a movie in memory: what it pushes and in which order, the codec
// lists of a container change, the command table, and OK's profile, which must be the profile
// the next start loads from what OK stored.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/MemoryViews.h"
#include "settings/SettingsChoices.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/FakeRipServices.h"
#include "tests/support/FakeSettingsStore.h"

namespace zentavo {
namespace {

using Sets = std::vector<std::pair<std::string, std::string>>;
using Stored = std::map<std::string, std::string>;

// FakeFileSystem holds the ini under this path, and each window in these tests is given the same
// path, so both sides must use this constant.
constexpr const char* kIniPath = "C:\\Zentavo\\codecs.ini";
// Only three of the eight containers have a section here. Their places in the container list are 0
// for MPEG TS, 6 for AVI and 7 for OGG. The double bar in the AVI line makes an empty entry at
// index 1, which leaves DIV3 at index 2.
constexpr const char* kIni =
    "[MPEG TS]\nvideocodec=MP1V|H264\naudiocodec=MPGA|MP4A\n"
    "[AVI]\nvideocodec=MP4V||DIV3\naudiocodec=MP3|MPGA\n"
    "[OGG]\nvideocodec=THEO\n";  // no audio key

class SettingsChoicesTest : public testing::Test {
  protected:
    // The default argument lets plain tests start with an empty store. This body runs after the
    // member choices is built, so the ini exists only from here on: a CSettingsChoices that read
    // it in its constructor would find no file.
    explicit SettingsChoicesTest(Stored stored = {}) : store(std::move(stored)) {
        const std::string ini = kIni;
        files.AddFile(kIniPath, std::vector<std::uint8_t>(ini.begin(), ini.end()));
    }
    std::string Var(const char* name) { return movie.GetVariable(name); }
    // Plays the movie's part: sets the variables as if the user had changed the controls. No
    // command is raised, so a test must call OnFSCommand or ReadSettingsFromMovie itself.
    void Report(const std::map<std::string, std::string>& variables) {
        for (const auto& [name, value] : variables) movie.SetVariable(name, value);
    }

    MemoryMovieVariables movie;
    test::FakeSettingsStore store;
    test::FakeTimers timers;
    test::FakeFileSystem files;
    // Must stay the last member: it is constructed from the four above, and members are built in
    // declaration order and destroyed in reverse.
    CSettingsChoices choices{movie, store, timers, files, kIniPath};
};

// Follows the timed path: Opened only starts timer 2, and the tick of that timer stops it and
// makes the push. Sets is a vector of pairs, so the comparison checks the order as well as the
// values.
TEST_F(SettingsChoicesTest, TheFirstPushGivesTheDefaultsAndTheListsInOrder) {
    choices.Opened();
    EXPECT_EQ(timers.running, (std::map<std::uint32_t, std::uint32_t>{{2, 50}}));
    choices.OnTimer(1);  // someone else's timer
    EXPECT_TRUE(movie.History().empty());
    choices.OnTimer(2);
    EXPECT_FALSE(timers.Runs(2));
    // Each list goes out before the index that points into it, and the container's index before
    // the codec lists that depend on it. The indexes count from 0: SelectedVBitrate 2 is 1024,
    // SelectedBitrate 3 is 128 and SelectedVChannel 3 is the scale 1. The two flags come last.
    const Sets expected = {
        {"_root.overwriting", "0"},
        {"_root.stutdown", "0"},
        {"_root.output", "0"},
        {"_root.lockDVD", "1"},
        {"_root.ejectDVD", "0"},
        {"_root.video_method", "MPEG TS|MPEG PS|MPEG1|ASF|MP4|MOV|AVI|OGG"},
        {"_root.video_bitrate", "3072|2048|1024|768|512|384|256|192|128|96|64|32|16"},
        {"_root.video_channel", "0.25|0.5|0.75|1|1.25|1.5|1.75|2"},
        {"_root.audio_bitrate", "512|256|192|128|96|64|32|16"},
        {"_root.audio_channel", "1|2"},
        {"_root.audio_rate", "48000|44100|22500|11250"},
        {"_root.SelectedVMethod", "0"},
        {"_root.video_codec", "MP1V|H264"},
        {"_root.audio_codec", "MPGA|MP4A"},
        {"_root.SelectedCodec", "0"},
        {"_root.SelectedBitrate", "3"},
        {"_root.SelectedChannel", "1"},
        {"_root.SelectedRate", "0"},
        {"_root.VSelectedCodec", "0"},
        {"_root.SelectedVBitrate", "2"},
        {"_root.SelectedVChannel", "3"},
        {"_root.audioSettingFlag", "1"},
        {"_root.videoSettingFlag", "1"},
    };
    EXPECT_EQ(movie.History(), expected);
    EXPECT_EQ(choices.VideoCodecs(), (std::vector<std::string>{"MP1V", "H264"}));
    // A second tick of a timer already stopped pushes nothing more.
    movie.ClearHistory();
    choices.OnTimer(2);
    EXPECT_TRUE(movie.History().empty());
    // Nothing is stored, and the held profile is still the built-in default.
    EXPECT_TRUE(store.Writes().empty());
    EXPECT_EQ(choices.Profile(), CEncodingProfile{});
}

// Hands the base a filled store, so the values are there before choices is constructed.
class StoredSettingsTest : public SettingsChoicesTest {
  protected:
    // Every value differs from the default the first test expects, for instance video_scale 0
    // against 3 and LockDVDWhileRipping 0 against 1. A push that ignored the store would therefore
    // fail on each of them.
    StoredSettingsTest()
        : SettingsChoicesTest({{"video_method", "6"},
                               {"video_codec", "2"},
                               {"audio_codec", "1"},
                               {"video_scale", "0"},
                               {"EjectDVDWhenDone", "1"},
                               {"LockDVDWhileRipping", "0"}}) {}
};

TEST_F(StoredSettingsTest, ThePushHandsTheStoredTextsAndTheStoredContainersLists) {
    choices.PushSettingsToMovie();
    EXPECT_EQ(Var("_root.SelectedVMethod"), "6");
    // The text goes to the movie with its empty entry kept. If the entry were dropped, the stored
    // index 2 would point past the end instead of at DIV3.
    EXPECT_EQ(Var("_root.video_codec"), "MP4V||DIV3");
    EXPECT_EQ(Var("_root.audio_codec"), "MP3|MPGA");
    EXPECT_EQ(Var("_root.VSelectedCodec"), "2");
    EXPECT_EQ(Var("_root.SelectedCodec"), "1");
    EXPECT_EQ(Var("_root.SelectedVChannel"), "0");
    EXPECT_EQ(Var("_root.ejectDVD"), "1");
    EXPECT_EQ(Var("_root.lockDVD"), "0");
}

// Runs all the cases on one window, so each change starts from the lists the case before it left.
TEST_F(SettingsChoicesTest, AContainerChangeReloadsBothListsAndResetsBothCodecs) {
    struct Case {
        const char* container;
        const char* videoValue;
        const char* audioValue;
        std::vector<std::string> videoCodecs;
    };
    // The last two cases give the same codecs, yet the full set of pushes is expected both times:
    // the window does not skip a reload because nothing changed. An empty text gives no codecs at
    // all, while an empty entry between bars counts as one.
    const Case cases[] = {
        {"6", "MP4V||DIV3", "MP3|MPGA", {"MP4V", "", "DIV3"}},
        {"7", "THEO", "", {"THEO"}},  // the audio key is missing: an empty list
        {"3", "", "", {}},            // no section for ASF
        {"0", "MP1V|H264", "MPGA|MP4A", {"MP1V", "H264"}},   // the same codecs as before
        {"99", "MP1V|H264", "MPGA|MP4A", {"MP1V", "H264"}},  // no such container: the first
    };
    choices.PushSettingsToMovie();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        // Both codec indexes are moved to 1 first, so that the reset to 0 is visible.
        Report({{"_root.SelectedVMethod", c.container},
                {"_root.VSelectedCodec", "1"},
                {"_root.SelectedCodec", "1"}});
        // Drops what the earlier pushes and Report left, so the history holds only what the
        // command itself sends.
        movie.ClearHistory();
        EXPECT_EQ(choices.OnFSCommand("id_fs_VMETHOD"), SettingsOutcome::Stay);
        const Sets expected = {
            {"_root.video_codec", c.videoValue}, {"_root.audio_codec", c.audioValue},
            {"_root.VSelectedCodec", "0"},       {"_root.SelectedCodec", "0"},
            {"_root.audioSettingFlag", "1"},     {"_root.videoSettingFlag", "1"},
        };
        EXPECT_EQ(movie.History(), expected);
        EXPECT_EQ(choices.VideoCodecs(), c.videoCodecs);
    }
    // A container change stays in the window and the movie until OK.
    EXPECT_TRUE(store.Writes().empty());
}

// Gives each command its own window and store, so a write can only come from that command. The
// whole text must match: a trailing blank after ID_FS_Ok makes it an unknown command, which leaves
// the window open.
TEST_F(SettingsChoicesTest, CommandsAreComparedWithoutCaseAndOnlyOkStores) {
    struct Case {
        const char* command;
        SettingsOutcome outcome;
        bool stores;
    };
    const Case cases[] = {
        {"ID_FS_Ok", SettingsOutcome::Accepted, true},
        {"id_fs_ok", SettingsOutcome::Accepted, true},
        {"ID_FS_Cancel", SettingsOutcome::Cancelled, false},
        {"ID_FS_CANCEL", SettingsOutcome::Cancelled, false},
        {"ID_FS_Quit", SettingsOutcome::Cancelled, false},
        {"drag", SettingsOutcome::Drag, false},
        {"ID_FS_setting", SettingsOutcome::Stay, false},  // the main movie's, not this one's
        {"ID_FS_Ok ", SettingsOutcome::Stay, false},
        {"", SettingsOutcome::Stay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        test::FakeSettingsStore own;
        CSettingsChoices window(movie, own, timers, files, kIniPath);
        // The movie is shared by all the cases, so this push first puts back the defaults. The two
        // reported changes then make a profile that differs from the built-in one, which the last
        // check relies on.
        window.PushSettingsToMovie();
        Report({{"_root.SelectedVMethod", "6"}, {"_root.ejectDVD", "1"}});
        EXPECT_EQ(window.OnFSCommand(c.command), c.outcome);
        // OK writes as many values as there are persisted keys, although only two settings were
        // changed here.
        EXPECT_EQ(own.Writes().size(), c.stores ? PersistedKeys.size() : 0u);
        // The held profile changes on OK alone; after any other command it is still the default.
        EXPECT_EQ(window.Profile() != CEncodingProfile{}, c.stores);
    }
}

// OK arrives while the timer is still running and the movie's variables are unset. Reading those
// as they are would replace the stored choices with fallbacks.
TEST_F(SettingsChoicesTest, OkBeforeThePushStoresTheStoredChoicesAgain) {
    test::FakeSettingsStore own({{"video_method", "4"}, {"audio_rate", "1"}});
    CSettingsChoices window(movie, own, timers, files, kIniPath);
    window.Opened();
    EXPECT_EQ(window.OnFSCommand("ID_FS_Ok"), SettingsOutcome::Accepted);
    // OK must also stop the timer, or a late tick would push into a window already closed.
    EXPECT_FALSE(timers.Runs(2));
    EXPECT_EQ(own.Values().at("video_method"), "4");
    EXPECT_EQ(own.Values().at("audio_rate"), "1");
    // This key was not in the store, so OK writes its default index 2. The stored audio_rate 1
    // selects 44100, the second entry of the rate list.
    EXPECT_EQ(own.Values().at("video_bitrate"), "2");
    EXPECT_EQ(window.Profile().audio.sampleRate, 44100);
}

// What the movie reports when OK is pressed, and the profile that gives.
struct ReadCase {
    // Names the case in the failure trace.
    const char* what;
    std::map<std::string, std::string> reported;
    const char* videoCodec;
    const char* audioCodec;
    std::int32_t videoMethod;
};

// Checks both steps of the codec lookup: the reported container's list in the ini first, then the
// built-in table at the same index.
TEST_F(SettingsChoicesTest, OkReadsTheCodecsFromTheReportedContainersLists) {
    // Index 4 is beyond OGG's empty audio list, so the built-in table gives its fifth entry, a52.
    // Index 12, or a number too large to hold, is outside the table too and gives the first entry.
    // Container 8 does not exist and counts as 0, so video index 1 there is H264. The profile
    // holds the names in lower case.
    const ReadCase cases[] = {
        {"first entries", {{"_root.SelectedVMethod", "6"}}, "mp4v", "mp3", 6},
        {"later entries",
         {{"_root.SelectedVMethod", "6"},
          {"_root.VSelectedCodec", "2"},
          {"_root.SelectedCodec", "1"}},
         "div3",
         "mpga",
         6},
        // Outside the list, or an empty name there: the built-in table, as the start-up load.
        {"empty name",
         {{"_root.SelectedVMethod", "6"}, {"_root.VSelectedCodec", "1"}},
         "mp2v",
         "mp3",
         6},
        {"outside the lists",
         {{"_root.SelectedVMethod", "7"},
          {"_root.VSelectedCodec", "3"},
          {"_root.SelectedCodec", "4"}},
         "div1",
         "a52",
         7},
        {"outside every list and table",
         {{"_root.SelectedVMethod", "7"},
          {"_root.VSelectedCodec", "12"},
          {"_root.SelectedCodec", "99999999999999999999"}},
         "mp1v",
         "mpga",
         7},
        {"no such container",
         {{"_root.SelectedVMethod", "8"}, {"_root.VSelectedCodec", "1"}},
         "h264",
         "mpga",
         0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts every index back to its default. Without it "empty name" would keep SelectedCodec 1
        // from the case before and give mpga instead of mp3.
        choices.PushSettingsToMovie();
        Report(c.reported);
        // The movie changed the container without raising its command: OK still reads the
        // indexes as places in the reported container's lists.
        choices.ReadSettingsFromMovie();
        EXPECT_EQ(choices.Profile().video.videoCodec, c.videoCodec);
        EXPECT_EQ(choices.Profile().audio.audioCodec, c.audioCodec);
        EXPECT_EQ(choices.Profile().video.videoMethod, c.videoMethod);
    }
}

// The match is exact in case and length. An empty text turns an option off, even lockDVD, whose
// default is on: there is no falling back to the default.
TEST_F(SettingsChoicesTest, AnOptionIsSetOnlyByExactlyTrueOrOne) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"true", 1}, {"1", 1},     {"TRUE", 0}, {"True", 0}, {"2", 0},
        {"", 0},     {"false", 0}, {"0", 0},    {"1 ", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        for (const char* name : {"_root.overwriting", "_root.stutdown", "_root.output",
                                 "_root.lockDVD", "_root.ejectDVD"})
            movie.SetVariable(name, text);
        // Each read must overwrite all five options, since the cases run on one window and "TRUE"
        // follows directly after "1".
        choices.ReadSettingsFromMovie();
        const auto& o = choices.Profile().options;
        EXPECT_EQ(o.doNotAskOverwrite, value);
        EXPECT_EQ(o.shutdownWhenComplete, value);
        EXPECT_EQ(o.openFolderWhenDone, value);
        EXPECT_EQ(o.lockDriveWhileRipping, value);
        EXPECT_EQ(o.ejectWhenDone, value);
    }
}

// Whatever the movie reports, the profile OK hands the main window is the one a fresh start
// loads from what OK stored: the main window never runs with choices it will not run with
// again.
TEST_F(SettingsChoicesTest, OksProfileIsTheProfileTheNextStartLoads) {
    // The second case uses the ends of the lists, such as 12 for the last of thirteen video
    // bitrates. The last case goes one past the end, with 8 for eight audio bitrates and 2 for two
    // channels, and adds negative, empty and non-numeric texts.
    const std::map<std::string, std::string> cases[] = {
        {},
        {{"_root.SelectedVMethod", "6"},
         {"_root.VSelectedCodec", "2"},
         {"_root.SelectedCodec", "1"},
         {"_root.SelectedBitrate", "0"},
         {"_root.SelectedChannel", "0"},
         {"_root.SelectedRate", "3"},
         {"_root.SelectedVBitrate", "12"},
         {"_root.SelectedVChannel", "7"},
         {"_root.overwriting", "true"},
         {"_root.stutdown", "1"},
         {"_root.output", "TRUE"},
         {"_root.lockDVD", "false"},
         {"_root.ejectDVD", "true"}},
        {{"_root.SelectedVMethod", "7"}, {"_root.VSelectedCodec", "5"}},
        {{"_root.SelectedVMethod", "12x"}, {"_root.VSelectedCodec", "1"}},
        {{"_root.SelectedVMethod", ""},
         {"_root.SelectedBitrate", "8"},
         {"_root.SelectedChannel", "2"},
         {"_root.SelectedRate", "-1"},
         {"_root.SelectedVBitrate", "13"},
         {"_root.SelectedVChannel", "8"},
         {"_root.SelectedCodec", "x"}},
    };
    // Parsed straight from the text, while the window reads the same text through the file system.
    // Both must give the same codec lists for the profiles to agree.
    const auto codecs = CCodecDefinitions::Parse(kIni);
    for (const auto& reported : cases) {
        SCOPED_TRACE(reported.empty() ? "as pushed" : reported.begin()->second);
        test::FakeSettingsStore own;
        CSettingsChoices window(movie, own, timers, files, kIniPath);
        window.PushSettingsToMovie();
        Report(reported);
        // An assertion rather than an expectation: if OK were refused, nothing would be stored and
        // the comparison below would mean nothing.
        ASSERT_EQ(window.OnFSCommand("ID_FS_Ok"), SettingsOutcome::Accepted);

        // Stands for the next start: a default profile filled from the store OK has just written.
        CEncodingProfile fresh;
        CPersistedOptions(own).LoadPersistedProfile(fresh, codecs);
        EXPECT_EQ(window.Profile(), fresh);
    }
}

// The bars stand only between entries, never at either end. The order matters, as the stored and
// reported indexes are places in these lists: AVI is 6 and a52 is 4.
TEST(JoinTable, JoinsEveryEntryWithSingleBars) {
    EXPECT_EQ(JoinTable(ChannelTable), "1|2");
    EXPECT_EQ(JoinTable(AudioCodecTable), "MPGA|MP2A|MP3|MP4A|a52|vorb|flac|spx|s16l|fl32");
    EXPECT_EQ(JoinContainerNames(), "MPEG TS|MPEG PS|MPEG1|ASF|MP4|MOV|AVI|OGG");
}

}  // namespace
}  // namespace zentavo

namespace zentavo {
namespace {

// What Start converts: its two names and the stored index after the settings' push, stored on
// OK when the movie's choice differs; a movie that never showed it keeps the stored one.
TEST_F(SettingsChoicesTest, WhatStartConvertsIsShownAndStoredBesideTheSettings) {
    struct Case {
        const char* stored;  // nullptr: nothing stored yet
        bool shown;
        const char* picked;  // the movie's index after the user's choice
        StartConverts converts;
        const char* written;  // nullptr: nothing written for it
    };
    // The stored "7" names no choice, so the profile falls back to WholeDisc. The movie still
    // shows "7" and reports it unchanged, so OK leaves the store as it is.
    const Case cases[] = {
        {nullptr, true, nullptr, StartConverts::WholeDisc, nullptr},  // unchanged: not written
        {nullptr, true, "1", StartConverts::ChosenTitle, "1"},
        {"1", true, "0", StartConverts::WholeDisc, "0"},
        {"1", true, nullptr, StartConverts::ChosenTitle, nullptr},
        {"1", false, nullptr, StartConverts::ChosenTitle, nullptr},
        {"7", true, nullptr, StartConverts::WholeDisc, nullptr},  // a hand-edited store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + (c.shown ? " shown" : ""));
        // A fresh movie for each case, or SelectedStart from an earlier case would make an unshown
        // choice look shown.
        MemoryMovieVariables own;
        test::FakeSettingsStore stored;
        if (c.stored) stored.WriteText("start_converts", c.stored);
        // Seeding the store is recorded as a write too, so only the writes after this point belong
        // to OK.
        const std::size_t before = stored.Writes().size();
        CSettingsChoices window(own, stored, timers, files, kIniPath);
        window.PushSettingsToMovie();
        // PushSettingsToMovie does not send this choice; it has its own push. Where that is left
        // out, the movie has no SelectedStart and OK must keep the stored "1".
        if (c.shown) {
            window.PushStartConverts();
            EXPECT_EQ(own.GetVariable("_root.start_converts"),
                      "The whole disc|The title chosen in the tree");
            EXPECT_EQ(own.GetVariable("_root.SelectedStart"), c.stored ? c.stored : "0");
        }
        if (c.picked) own.SetVariable("_root.SelectedStart", c.picked);
        EXPECT_EQ(window.OnFSCommand("ID_FS_Ok"), SettingsOutcome::Accepted);
        EXPECT_EQ(window.Profile().options.startConverts, c.converts);
        std::vector<std::string> written;
        // OK also writes the ordinary settings, so the writes are filtered by key. Collecting them
        // in a list also catches a value written twice.
        for (std::size_t i = before; i < stored.Writes().size(); ++i)
            if (stored.Writes()[i].first == "start_converts")
                written.push_back(stored.Writes()[i].second);
        EXPECT_EQ(written,
                  c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace zentavo
