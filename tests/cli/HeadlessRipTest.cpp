// zentavo-rip's wiring with a scripted engine and timers ticked by the test, on the real sample
// discs, stored settings in memory and a home folder of the test's own: what the command line
// changes in the job the engine gets, how the questions are answered, and the exit codes.
#include "cli/HeadlessRip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/linux/NativeOutputFiles.h"
#include "rip/RipDesktop.h"
#include "rip/RipPlanner.h"
#include "tests/app/TestMachine.h"
#include "tests/support/CaseNames.h"
#include "tests/support/FakeDriveControl.h"
#include "tests/support/FakeMediaEngine.h"
#include "tests/support/FakePower.h"
#include "tests/support/FakeRipServices.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;
using Op = FakeMediaEngine::Operation;

// Runs the headless rip inside the test process, with the engine, timers, power and drive control
// replaced by fakes. Rip parses the arguments, wires up the services, starts the rip, ticks the
// progress timer until it stops and returns the code from Finish. Tests script the engine's
// readings beforehand and may step in before a tick; afterwards they inspect the calls the engine
// received, the two output streams and the files under the temporary home. The fixture's streams,
// settings and engine outlive a single Rip, so a test that rips several times must reset or clean
// what the next run would see.
const std::string kDiscs = ZENTAVO_SAMPLE_DISC_DIR;

class HeadlessRipTest : public ::testing::Test {
  public:
    // Runs zentavo-rip's rip with args to its end; the exit code.
    int Rip(const std::vector<std::string>& args) {
        // A line that does not parse is a mistake in the test itself. Errors that need the disc or
        // the file system, such as a missing folder or title, come back through Finish as the exit
        // code.
        const ParsedOptions parsed = ParseRipOptions(args);
        if (!parsed.options) {
            ADD_FAILURE() << parsed.error;
            return -1;
        }
        HeadlessServices services;
        services.moduleFolder = ZENTAVO_BIN_DIR "/";  // codecs.ini as it ships
        services.appName = "zentavo-rip";
        services.settings = &settings;
        services.in = &in;
        services.out = &out;
        services.err = &err;
        rip.reset();  // it reads the machine of its own run
        // The drives made by the command line come first, and a fixture drive is added only if its
        // letter is still free. If the command line claims D:, the fixture's ntsc disc on D: is
        // left out.
        machine = std::make_unique<TestMachine>([this, extra = RunDrives(*parsed.options)] {
            std::vector<VirtualDrive> all = extra;
            for (const VirtualDrive& d : virtualDrives)
                if (std::none_of(all.begin(), all.end(),
                                 [&](const VirtualDrive& e) { return e.letter == d.letter; }))
                    all.push_back(d);
            // No mounted volumes are passed, so the drives of the computer running the tests play
            // no part.
            return std::make_unique<DriveNamespace>(home.String(), std::vector<MountedVolume>{},
                                                    all);
        });
        services.machine = machine->Services();
        // The fakes must be set after the machine's services are copied in, since that copy would
        // overwrite them.
        services.machine.engine = &engine;
        // The engine writes its output where the run's drives put it, as the real one does.
        engine.writeFile = [this](const std::string& path, std::uint64_t size) {
            const auto native = ResolveOutputPath(rip->Drives(), path);
            if (native) std::ofstream(*native, std::ios::binary) << std::string(size, '\0');
        };
        services.machine.driveControl = &driveControl;
        services.machine.power = &power;
        services.machine.timers = &timers;
        services.machine.setTimerHandler = nullptr;  // the test ticks
        services.machine.sleeper = &sleeper;
        services.machine.clock = &clock;
        rip = std::make_unique<CHeadlessRip>(*parsed.options, services);
        if (rip->Start()) {
            // The limit of 100 ticks turns a rip that never ends into a failed check below instead
            // of a hanging test.
            for (int tick = 0; rip->Running() && tick < 100; ++tick) {
                EXPECT_TRUE(timers.Runs(kProgressTimerId));
                if (beforeTick) beforeTick(tick);
                // The hook may have interrupted the rip, and a stopped rip must not get another
                // tick.
                if (!rip->Running()) break;
                rip->OnTimer(kProgressTimerId);
            }
        }
        EXPECT_FALSE(rip->Running());
        // Finish is called even when Start refused, because it supplies the exit code for that
        // case too.
        return rip->Finish();
    }

    std::string Chain() const {
        const auto calls = engine.CallsOf(Op::AddTarget);
        // Retries and repeated runs add further targets, so the last call counts. Its first option
        // is the chain text; without a call the result is empty.
        return calls.empty() ? "" : calls.back().options.at(0);
    }
    void Touch(const std::string& relative) {
        const fs::path path = home.Path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "an earlier rip";
    }
    bool Said(const std::string& part) const { return err.str().find(part) != std::string::npos; }

    TempFolder home{"zentavo-headless"};
    // The output takes its name from this folder: ntsc becomes ntsc.mpg.
    std::vector<VirtualDrive> virtualDrives{{'D', kDiscs + "/ntsc"}};
    // Locking is off here, so the tray test has to switch it on for itself.
    FakeSettingsStore settings{{{"LockDVDWhileRipping", "0"}}};
    // It stays empty and is no terminal, so a question without an option to answer it gets its
    // fallback reply.
    std::istringstream in;
    std::ostringstream out, err;
    FakeMediaEngine engine;
    FakeDriveControl driveControl;
    FakePower power;
    FakeTimers timers;
    FakeSleeper sleeper;
    FakeClock clock;
    std::unique_ptr<TestMachine> machine;
    // Called with the tick's number, counted from 0, just before the timer fires; it may be left
    // empty.
    std::function<void(int)> beforeTick;
    // Declared last so that it is destroyed first, while the machine, engine and streams it points
    // to still exist.
    std::unique_ptr<CHeadlessRip> rip;
};

// One reading halfway through, reported as 50%, and one that ends the item. A script without the
// second leaves the item running until something stops it.
constexpr FakeMediaEngine::Reading kHalf{0.5f, 1};
constexpr FakeMediaEngine::Reading kEnded{-1.0f, -1};

struct FlagCase {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> stored;
    std::vector<std::string> existing;  // files under the home folder before the rip
    // It must contain the url with its closing quote, because the test works out the expected file
    // from it.
    std::string chainPart;              // what the job's chain text holds: codecs, mux, url
    // An empty text is found in anything, so it checks nothing.
    const char* said;                   // a part of standard error
};

class FlagTest : public HeadlessRipTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagTest, TheJobIsTheOneAskedForAndNothingIsStored) {
    const FlagCase& c = GetParam();
    for (const auto& [key, value] : c.stored) settings.WriteText(key, value);
    const auto storedBefore = settings.Values();
    // Taken after the case's own settings are written, so only writes by the rip can raise it. The
    // count also catches a write that stores the same value again, which comparing the values
    // would miss.
    const std::size_t writesBefore = settings.Writes().size();
    for (const std::string& file : c.existing) Touch(file);
    engine.ScriptItem({kHalf, kEnded});

    EXPECT_EQ(Rip(c.args), kExitConverted) << err.str();
    EXPECT_NE(Chain().find(c.chainPart), std::string::npos) << Chain();
    EXPECT_TRUE(Said(c.said)) << err.str();
    EXPECT_EQ(settings.Writes().size(), writesBefore);
    EXPECT_EQ(settings.Values(), storedBefore);
    // What landed, in its native form, is the one line on standard output.
    const std::string url = c.chainPart.substr(c.chainPart.find("url=\"") + 5);
    std::string native = url.substr(0, url.find('"'));
    std::replace(native.begin(), native.end(), '\\', '/');
    native.erase(native.size() - std::string_view(".part").size());  // its final name
    EXPECT_EQ(out.str(), home.String() + native.substr(2) + "\n");
    EXPECT_TRUE(std::filesystem::exists(home.String() + native.substr(2)));
    // The engine writes under the .part name, so its absence shows that the file was renamed and
    // not copied.
    EXPECT_FALSE(std::filesystem::exists(home.String() + native.substr(2) + ".part"));
}

const std::string kOut = "url=\"C:\\Converted Videos\\";

INSTANTIATE_TEST_SUITE_P(
    Flags, FlagTest,
    ::testing::Values(
        FlagCase{"stored choices apply",
                 {},
                 {{"video_method", "5"}, {"video_codec", "1"}, {"audio_codec", "0"}},
                 {},
                 "vcodec=mp4v,vb=1024,scale=1,acodec=mp4a,ab=128,channels=2,samplerate=48000,"
                 "deinterlace}:standard{access=file,mux=mov," +
                     kOut + "ntsc.mov.part\"}",
                 "Ripping...50%"},
        FlagCase{"container by name overrides the stored one",
                 {"--container", "mp4"},
                 {{"video_method", "7"},
                  {"video_codec", "2"},
                  {"audio_codec", "1"},
                  {"video_bitrate", "3"}},
                 {},
                 "vcodec=h264,vb=768,scale=1,acodec=mp4a,ab=128,channels=2,samplerate=48000,"
                 "deinterlace}:standard{access=file,mux=mp4," +
                     kOut + "ntsc.mp4.part\"}",
                 ""},
        FlagCase{"container by index overrides the stored one",
                 {"--container", "6"},
                 {{"video_method", "4"}, {"video_codec", "1"}},
                 {},
                 "vcodec=mp4v,vb=1024,scale=1,acodec=mp3,ab=128,channels=2,samplerate=48000,"
                 "deinterlace}:standard{access=file,mux=avi," +
                     kOut + "ntsc.avi.part\"}",
                 ""},
        FlagCase{"overwrite yes keeps the name",
                 {"--answer-overwrite", "yes"},
                 {},
                 {"Converted Videos/ntsc.mpg"},
                 "mux=ts," + kOut + "ntsc.mpg.part\"}",
                 "-> yes (--answer-overwrite)"},
        FlagCase{"overwrite no takes a free name",
                 {"--answer-overwrite", "no"},
                 {},
                 {"Converted Videos/ntsc.mpg", "Converted Videos/ntsc_new_1.mpg"},
                 "mux=ts," + kOut + "ntsc_new_2.mpg.part\"}",
                 "Saving as "},
        FlagCase{"overwrite no wins over the stored replace without asking",
                 {"--answer-overwrite", "no"},
                 {{"DonotAskWhenOverwriteExistingFiles", "1"}},
                 {"Converted Videos/ntsc.mpg"},
                 "mux=ts," + kOut + "ntsc_new_1.mpg.part\"}",
                 "-> no (--answer-overwrite)"},
        FlagCase{"a free name keeps the container and its codecs",
                 {"--container", "mp4"},
                 {},
                 {"Converted Videos/ntsc.mp4"},
                 "vcodec=h264,vb=1024,scale=1,acodec=mp4a,ab=128,channels=2,samplerate=48000,"
                 "deinterlace}:standard{access=file,mux=mp4," +
                     kOut + "ntsc_new_1.mp4.part\"}",
                 "Saving as "},
        FlagCase{"without a terminal an existing file is kept",
                 {},
                 {},
                 {"Converted Videos/ntsc.mpg"},
                 "mux=ts," + kOut + "ntsc_new_1.mpg.part\"}",
                 "-> no (nobody to ask"}),
    [](const auto& row) { return CaseName(row.param.name); });

TEST_F(HeadlessRipTest, TheComputerStaysAwakeWhileItRipsAndPathsAreTheMachinesOwn) {
    Touch("Converted Videos/ntsc.mpg");
    engine.ScriptItem({kHalf, kEnded});
    std::vector<bool> heldAtTicks;
    // Sampled during the rip, because the hold is already released by the time Rip returns.
    beforeTick = [this, &heldAtTicks](int) { heldAtTicks.push_back(machine->inhibitor.held); };
    EXPECT_EQ(Rip({"--answer-overwrite", "yes"}), kExitConverted) << err.str();
    // all_of is true for an empty list, so without this check a rip that never ticked would pass.
    EXPECT_FALSE(heldAtTicks.empty());
    EXPECT_TRUE(
        std::all_of(heldAtTicks.begin(), heldAtTicks.end(), [](bool held) { return held; }));
    // Comparing the whole list shows a single hold and a single release, in that order.
    EXPECT_EQ(machine->inhibitor.calls,
              (std::vector<std::string>{std::string("hold ") + kInhibitReason, "release"}));
    EXPECT_TRUE(machine->notifier.notices.empty());  // the terminal tells the end itself
    // The question names the file as the machine does, never by its drive letter.
    EXPECT_TRUE(Said("File Name:~/Converted Videos/ntsc.mpg")) << err.str();
    EXPECT_FALSE(Said("C:\\")) << err.str();
}

TEST_F(HeadlessRipTest, OutputFolderIsTakenFromTheCurrentFolderAndMade) {
    const fs::path before = fs::current_path();
    // The relative folder is resolved against the process's current folder, which all tests share,
    // so it is changed only around the rip. The home folder appears as C:, hence C:\rips\today in
    // the chain.
    fs::current_path(home.Path());
    engine.ScriptItem({kHalf, kEnded});
    const int code = Rip({"--output", "rips/today"});
    fs::current_path(before);
    EXPECT_EQ(code, kExitConverted) << err.str();
    EXPECT_TRUE(fs::is_directory(home.Path() / "rips" / "today"));
    EXPECT_NE(Chain().find("url=\"C:\\rips\\today\\ntsc.mpg.part\""), std::string::npos) << Chain();
}

TEST_F(HeadlessRipTest, AFolderBecomesADriveWhetherItHoldsVideoTsOrIsIt) {
    // The folder given on the command line should be the only source of a disc in these runs.
    virtualDrives.clear();
    for (const std::string& folder :
         {kDiscs + "/pal", kDiscs + "/pal/VIDEO_TS/", kDiscs + "/nothing-here"}) {
        SCOPED_TRACE(folder);
        // Assigned in place, so its address stays valid, and its call list starts empty for each
        // folder. Rip installs the writeFile hook again.
        engine = FakeMediaEngine();
        engine.ScriptItem({kHalf, kEnded});
        if (folder.ends_with("nothing-here")) {
            // Not a folder: nothing is ripped, and the command line is said to be wrong.
            EXPECT_EQ(Rip({"--folder", folder}), kExitUsage);
            EXPECT_TRUE(Said("there is no such folder"));
            EXPECT_TRUE(engine.calls.empty());
            continue;
        }
        ASSERT_EQ(Rip({"--folder", folder}), kExitConverted) << err.str();
        ASSERT_EQ(engine.CallsOf(Op::AddTarget).size(), 1u);
        EXPECT_EQ(engine.CallsOf(Op::AddTarget)[0].mrl, "dvdsimple://D:");
        // Both spellings end at the folder above VIDEO_TS, which also gives the file its name;
        // otherwise the second run could not produce pal.mpg.
        EXPECT_EQ(rip->Drives().DriveOf('D')->folder, kDiscs + "/pal");
        EXPECT_NE(Chain().find(kOut + "pal.mpg.part\""), std::string::npos) << Chain();
        // If it stayed, the next run would meet an existing file and take the name pal_new_1.mpg.
        std::filesystem::remove(home.String() + "/Converted Videos/pal.mpg");
    }
}

TEST_F(HeadlessRipTest, ADiscImageIsAFolderToo) {
    virtualDrives.clear();
    engine.ScriptItem({kHalf, kEnded});
    ASSERT_EQ(Rip({"--folder", kDiscs + "/ntsc.iso"}), kExitConverted) << err.str();
    ASSERT_EQ(engine.CallsOf(Op::AddTarget).size(), 1u);
    EXPECT_EQ(engine.CallsOf(Op::AddTarget)[0].mrl, "dvdsimple://D:");
    // The drive points at the image file itself, while the output name drops .iso and becomes
    // ntsc.mpg.
    EXPECT_EQ(rip->Drives().DriveOf('D')->folder, kDiscs + "/ntsc.iso");
    EXPECT_NE(Chain().find(kOut + "ntsc.mpg.part\""), std::string::npos) << Chain();
}

struct EndingCase {
    const char* name;
    std::vector<std::string> args;
    // Gets the fixture before the rip starts, to script the engine, store settings or set the tick
    // hook; nullptr leaves everything as it is.
    std::function<void(HeadlessRipTest&)> arrange;
    int exitCode;
    std::vector<std::string> said;  // parts of standard error, in order
};

class EndingTest : public HeadlessRipTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, TheExitCodeTellsHowTheRipEnded) {
    const EndingCase& c = GetParam();
    if (c.arrange) c.arrange(*this);
    EXPECT_EQ(Rip(c.args), c.exitCode) << err.str();
    std::size_t at = 0;
    for (const std::string& part : c.said) {
        // The search goes on from where the last part was found, so a part that appears only
        // earlier in the text fails. This is what enforces the order.
        at = err.str().find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " in\n" << err.str();
    }
    if (c.exitCode != kExitConverted) {
        // Standard output names only a converted file, so a caller that reads it gets nothing
        // after a failure.
        EXPECT_EQ(out.str(), "");
    }
    // However the rip ended, the engine must have let go of its item and no power step may have
    // been taken.
    EXPECT_FALSE(engine.holdsItem);
    EXPECT_TRUE(power.steps.empty());
}

// The cases run from no disc at all, through a job refused at once and attempts that fail without
// progress, to an interruption partway. Only the last reaches 50% before it ends.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(EndingCase{"no disc",
                                 {"--drive", "Q"},
                                 nullptr,
                                 kExitNoDisc,
                                 {"zentavo-rip: DVD not found !. or There is no Video DVD present.",
                                  "-> cancel", "zentavo-rip: no DVD-Video disc was found"}},
                      EndingCase{"engine refuses the job",
                                 {},
                                 [](HeadlessRipTest& test) {
                                     // A refused chain is reported to the user as error 9003, and
                                     // the rip is given up.
                                     test.engine.FailNext(Op::AddTarget, 1,
                                                          EngineFailure::ChainRefused);
                                 },
                                 kExitFailed,
                                 {"zentavo-rip: Error Occur 9003",
                                  "zentavo-rip: the rip was given up: nothing was converted"}},
                      EndingCase{"attempts fail until the question is answered finish",
                                 {},
                                 nullptr,  // every item ends at once without progress
                                 kExitFailed,
                                 {"Error Ripping: Error in Ripping. \n\tYes:Try Again No:Finish.?",
                                  "-> no", "the rip was given up"}},
                      EndingCase{"interrupted",
                                 {},
                                 [](HeadlessRipTest& test) {
                                     test.settings.WriteText("OpenFolderWhenDone", "1");
                                     // No ending reading follows, so the rip is still going when
                                     // the interrupt comes before the third tick, the one numbered
                                     // 2.
                                     test.engine.ScriptItem({kHalf});
                                     test.beforeTick = [&test](int tick) {
                                         // Interrupting inside the hook stops the rip between two
                                         // ticks, as Rip's second check of Running expects.
                                         if (tick == 2) test.rip->Interrupt();
                                     };
                                 },
                                 kExitInterrupted,
                                 {"Ripping...50%", "Output folder: ",
                                  "zentavo-rip: interrupted: the rip was stopped"}}),
    [](const auto& row) { return CaseName(row.param.name); });

TEST_F(HeadlessRipTest, TheTrayIsLockedWhileRippingAsStoredAndFreedWhenInterrupted) {
    settings.WriteText("LockDVDWhileRipping", "1");
    engine.ScriptItem({kHalf});
    beforeTick = [this](int tick) {
        if (tick == 1) rip->Interrupt();
    };
    EXPECT_EQ(Rip({}), kExitInterrupted);
    using Kind = FakeDriveControl::Request::Kind;
    ASSERT_FALSE(driveControl.requests.empty());
    // The first request must lock D: and the last one free it, so an interrupted rip does not
    // leave the disc shut in.
    EXPECT_EQ(driveControl.requests.front(), (FakeDriveControl::Request{Kind::Lock, 'D', true}));
    EXPECT_EQ(driveControl.requests.back(), (FakeDriveControl::Request{Kind::Lock, 'D', false}));
    // The engine must be told to stop as well; freeing the tray alone would leave it reading the
    // disc.
    EXPECT_FALSE(engine.CallsOf(Op::Stop).empty());
}

}  // namespace
}  // namespace zentavo::test

namespace zentavo::test {
namespace {

// What the run hands the engine beside its chain: the command line's part of the ntsc disc,
// else the stored choice, whose chosen title is the main feature with all its chapters.
TEST_F(HeadlessRipTest, TheCommandLineOrTheStoredChoiceNamesThePart) {
    struct Case {
        std::vector<std::string> args;
        const char* stored;    // start_converts; nullptr: nothing stored
        const char* expected;  // the part option; "": none, the whole disc
    };
    // The first two numbers are the place in the disc's tree, and the list at the end holds the
    // chapters. Title 2 is the second chain of title set 1, hence 1/2, and the main feature is the
    // first chain of title set 2, hence 2/1. Without a chapter option all four chapters are
    // listed; with --chapters 2-3 only 2,3 remain.
    const Case cases[] = {
        {{}, nullptr, ""},
        {{}, "1", ":zentavo-part=2/1/1/1,2,3,4"},
        {{"--title", "2"}, nullptr, ":zentavo-part=1/2/1/1,2,3,4"},
        {{"--title", "1", "--chapters", "2-3"}, "0", ":zentavo-part=1/1/1/2,3"},
        {{"--main-feature", "--chapters", "4"}, nullptr, ":zentavo-part=2/1/1/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + (c.stored ? c.stored : ""));
        // The settings outlive the round, so a case without a stored choice writes 0; otherwise
        // the 1 of the second case would carry over into the third.
        settings.WriteText("start_converts", c.stored ? c.stored : "0");
        engine.ScriptItem({kHalf, kEnded});
        EXPECT_EQ(Rip(c.args), kExitConverted) << err.str();
        // The engine is not renewed between rounds and its calls pile up, so the last one belongs
        // to this round.
        const auto calls = engine.CallsOf(Op::AddTarget);
        ASSERT_FALSE(calls.empty());
        const std::vector<std::string>& options = calls.back().options;
        // The chain text is the first option and the part the second. A whole-disc rip has no
        // second option, which reads as empty here.
        EXPECT_EQ(options.size() > 1 ? options[1] : std::string(), c.expected);
        // A file left from this round would make the next one meet an existing name and save under
        // another.
        for (const char* file : {"ntsc.mpg", "ntsc_new_1.mpg"}) {
            std::error_code ignored;
            std::filesystem::remove(home.Path() / "Converted Videos" / file, ignored);
        }
    }
}

TEST_F(HeadlessRipTest, APartTheDiscLacksEndsTheRunAsAWrongCommandLine) {
    // Title 1 exists but has a single angle, so this shows up only once the disc has been read. It
    // still ends with the code for a wrong command line, before the engine is given a target.
    EXPECT_EQ(Rip({"--title", "1", "--angle", "2"}), kExitUsage);
    EXPECT_TRUE(Said("the title has no angle 2: it has 1")) << err.str();
    EXPECT_TRUE(engine.CallsOf(Op::AddTarget).empty());
}

}  // namespace
}  // namespace zentavo::test
