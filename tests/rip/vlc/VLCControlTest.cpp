// The libvlc engine converting for real: a sample disc and a clip through the adapter, with the
// outcome it reports for each.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "rip/ChainText.h"
#include "rip/vlc/VLCControl.h"
#include "settings/EncodingProfile.h"
#include "tests/rip/vlc/EngineHarness.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;
using test::EngineRun;

const std::string kTranscode =
    ":sout=#transcode{vcodec=mp1v,vb=1024,scale=1,acodec=mpga,ab=128,channels=2,samplerate="
    "48000,deinterlace}";

// Every file below folder, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& folder) {
    // Folders are passed over, so directories a test creates beforehand never show up in the
    // result. The set sorts the paths, which makes the comparison independent of the order in
    // which the iterator meets them.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

TEST(VLCControl, ConvertsADiscOnAVirtualDriveInBothChainFormsWithProgressOnTheWay) {
    const std::string home = test::FreshFolder("disc-home");
    fs::create_directories(home + "/Converted Videos");
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/pal";
    // ContainerOutput is called for its effect on the profile: videoMethod is still the default 0,
    // so video.mux becomes ts. The extension it returns is dropped because the output names below
    // carry their own.
    CEncodingProfile profile;
    ContainerOutput(profile);
    profile.video.videoCodec = "mp1v";
    profile.audio.audioCodec = "mpga";

    // Both items are submitted to their own engines before RunToEnd gets the whole vector, so
    // neither form waits for the other to finish.
    std::vector<EngineRun> runs;
    const ChainForm forms[] = {ChainForm::Standard, ChainForm::Duplicate};
    for (const ChainForm form : forms) {
        runs.push_back({test::EngineOver(home, disc)});
        CVLCControl& engine = *runs.back().engine;
        // An engine without an item reports negative values, which keeps "nothing loaded" apart
        // from a position of zero at the start of an item.
        EXPECT_LT(engine.Position(), 0.0f);
        EXPECT_LT(engine.Time(), 0);
        const std::string output = form == ChainForm::Standard
                                       ? "C:\\Converted Videos\\standard.mpg"
                                       : "C:\\converted videos\\duplicate.mpg";
        engine.addTarget(DiscMrl("D:\\VIDEO_TS"), {ChainText(profile, output, form)},
                         kAddTargetReplaceAndPlay, kPlaylistEnd);
    }
    test::RunToEnd(runs);

    for (const EngineRun& run : runs) EXPECT_TRUE(run.sawProgress);
    // The folder spelt in lower case is the existing one.
    EXPECT_EQ(FilesBelow(home), (std::set<std::string>{"Converted Videos/standard.mpg",
                                                       "Converted Videos/duplicate.mpg"}));
    for (const char* name : {"standard.mpg", "duplicate.mpg"}) {
        // The probe names streams differently from the profile: mp1v is found as mpeg1video and
        // mpga as mp2.
        const auto streams = test::ProbeFrames(home + "/Converted Videos/" + name);
        EXPECT_TRUE(test::HasFrames(streams, "mpeg1video")) << name;
        EXPECT_TRUE(test::HasFrames(streams, "mp2")) << name;
    }
}

TEST(VLCControl, WritesEveryOutputNameExactlyWhereItPointsAndNowhereElse) {
    // The home folder's own name holds a backslash and quotes, so the native path does too.
    const std::string root = test::FreshFolder("hostile");
    // The home folder sits one level below root. The final check lists root, so a file that landed
    // beside home instead of inside it is found as well.
    const std::string home = root + "/ho\\me \"q\"";
    fs::create_directories(home + "/sub");
    // Each row holds one name twice: letterPath as the caller passes it, with drive letter and
    // backslashes, and file as it must appear on disk. The two have to be changed together.
    struct Case {
        const char* letterPath;
        const char* file;  // below home
        ChainForm form;
    };
    // The names hold the characters that structure a chain. In a}b{c, dst=x}}:std{dst=y.mpg, for
    // instance, an unescaped } would end the options block and the :std{dst=y.mpg after it would
    // read as a further stage with its own destination. The rows cover both chain forms because
    // each places the name at a different depth of braces.
    const Case cases[] = {
        {"C:\\it's \"quoted\".mpg", "it's \"quoted\".mpg", ChainForm::Standard},
        {"C:\\a}b{c, dst=x}}:std{dst=y.mpg", "a}b{c, dst=x}}:std{dst=y.mpg", ChainForm::Standard},
        {"C:\\sub\\ünï cödé ,=;'.mpg", "sub/ünï cödé ,=;'.mpg", ChainForm::Standard},
        {"C:\\x\"}},dst=std{access=file,url=\"y.mpg", "x\"}},dst=std{access=file,url=\"y.mpg",
         ChainForm::Duplicate},
        {"C:\\sub\\}{ back'slash\" .mpg", "sub/}{ back'slash\" .mpg", ChainForm::Duplicate},
    };
    CEncodingProfile profile;
    profile.video.videoCodec = "mp2v";
    profile.audio.audioCodec = "mpga";
    // The mux is set directly. ContainerOutput would replace it with ts, since videoMethod is left
    // at 0.
    profile.video.mux = "ps";
    std::vector<EngineRun> runs;
    for (const Case& c : cases) {
        runs.push_back({test::EngineOver(home)});
        runs.back().engine->addTarget(test::Clip(), {ChainText(profile, c.letterPath, c.form)},
                                      kAddTargetReplaceAndPlay, kPlaylistEnd);
    }
    test::RunToEnd(runs);

    // The expected paths go through fs::relative just as FilesBelow's do, so both sides are spelt
    // the same way.
    std::set<std::string> expected;
    for (const Case& c : cases) {
        expected.insert(fs::relative(home + "/" + c.file, root).string());
        EXPECT_TRUE(test::HasFrames(test::ProbeFrames(home + "/" + c.file), "mpeg2video"))
            << c.file;
    }
    // Comparing whole sets catches a missing file, a misnamed one and an extra one created by a
    // name that broke out of its quotes.
    EXPECT_EQ(FilesBelow(root), expected);
}

TEST(VLCControl, HoldsNothingAfterStopClearOrAFailedItemAndStartsAfreshAfterwards) {
    const std::string home = test::FreshFolder("afresh");
    CEncodingProfile profile;
    profile.video.videoCodec = "mp2v";
    profile.audio.audioCodec = "mpga";
    profile.video.mux = "ps";
    std::vector<EngineRun> runs;
    runs.push_back({test::EngineOver(home)});
    CVLCControl& engine = *runs.back().engine;
    // Every submission uses replace-and-play on the same engine, so a new item takes the place of
    // whatever the previous step left.
    const auto submit = [&](const std::string& mrl, const std::string& output) {
        engine.addTarget(mrl, {ChainText(profile, output, ChainForm::Standard)},
                         kAddTargetReplaceAndPlay, kPlaylistEnd);
    };

    submit(test::Clip(), "C:\\stopped.mpg");
    // Nothing waits between the submission and stop, so the item is cut off instead of running to
    // its end. Position and time must be negative again right after the call.
    engine.stop();
    EXPECT_LT(engine.Position(), 0.0f);
    EXPECT_LT(engine.Time(), 0);
    // Clearing after a stop finds nothing left to remove and must leave the engine just as idle.
    engine.playlistClear();
    EXPECT_LT(engine.Position(), 0.0f);

    // An item the engine cannot open ends without progress.
    submit(home + "/missing.mpg", "C:\\failed.mpg");
    // RunToEnd has to return for an item that never opens too; a failure must count as an end, or
    // the wait would not finish.
    test::RunToEnd(runs);
    EXPECT_FALSE(runs.back().sawProgress);

    // The same engine is used again after a stop, a clear and a failed item, and only a file with
    // real video frames proves that none of them left something behind.
    submit(test::Clip(), "C:\\again.mpg");
    test::RunToEnd(runs);
    EXPECT_TRUE(test::HasFrames(test::ProbeFrames(home + "/again.mpg"), "mpeg2video"));

    // Refused before the engine is reached, so the caller can report it at once.
    EXPECT_THROW(submit("dvdsimple://Q:", "C:\\x.mpg"), EngineError);
    // An empty option list is refused like the bad drive above. Neither throw may leave a
    // half-added item, hence the negative position and time checked afterwards.
    EXPECT_THROW(engine.addTarget(test::Clip(), {}, 1, kPlaylistEnd), EngineError);
    EXPECT_LT(engine.Position(), 0.0f);
    EXPECT_LT(engine.Time(), 0);
}

TEST(VLCControl, OutcomeTellsAWrittenItemFromOneThatFailedAndWhy) {
    const std::string home = test::FreshFolder("outcome");
    struct Case {
        const char* what;
        const char* videoCodec;
        const char* audioCodec;
        const char* mux;
        // A std::string and not a const char* like its neighbours, because one row builds its name
        // at run time.
        std::string output;
        JobOutcome outcome;
    };
    // The Nowhere folder is never created, and 300 letters plus .mpg exceed the 255 bytes that
    // common Linux file systems allow for a name, so both fail on writing. The zzzz rows break one
    // part of the chain at a time. The last row repeats a good job after five failures, so an
    // outcome carried over from an earlier item would show there.
    const Case cases[] = {
        {"good", "mp2v", "mpga", "ps", "C:\\good.mpg", JobOutcome::Ended},
        {"no folder", "mp2v", "mpga", "ps", "C:\\Nowhere\\x.mpg", JobOutcome::WriteError},
        {"name too long", "mp2v", "mpga", "ps", "C:\\" + std::string(300, 'n') + ".mpg",
         JobOutcome::WriteError},
        {"video codec", "zzzz", "mpga", "ps", "C:\\video.mpg", JobOutcome::MissingCodec},
        {"audio codec", "mp2v", "zzzz", "ps", "C:\\audio.mpg", JobOutcome::MissingCodec},
        {"muxer", "mp2v", "mpga", "zzzz", "C:\\mux.mpg", JobOutcome::MissingCodec},
        {"good again", "mp2v", "mpga", "ps", "C:\\again.mpg", JobOutcome::Ended},
    };
    // One engine for all: each item starts with a clean slate.
    std::vector<EngineRun> runs;
    runs.push_back({test::EngineOver(home)});
    CVLCControl& engine = *runs.back().engine;
    for (const Case& c : cases) {
        CEncodingProfile profile;
        profile.video.videoCodec = c.videoCodec;
        profile.audio.audioCodec = c.audioCodec;
        profile.video.mux = c.mux;
        engine.addTarget(test::Clip(), {ChainText(profile, c.output, ChainForm::Standard)},
                         kAddTargetReplaceAndPlay, kPlaylistEnd);
        // The wait belongs inside the loop: the items share one engine, and the next addTarget
        // would replace an item still being converted.
        test::RunToEnd(runs);
        // The outcome is compared twice, once as recorded in the run and once as the engine still
        // reports it after the item has ended.
        EXPECT_EQ(runs.back().outcome, c.outcome) << c.what;
        EXPECT_EQ(engine.Outcome(), c.outcome) << c.what << ": the word stays until the next item";
    }
    EXPECT_TRUE(test::HasFrames(test::ProbeFrames(home + "/again.mpg"), "mpeg2video"));
}

}  // namespace
}  // namespace zentavo
