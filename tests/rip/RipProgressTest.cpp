// Watching a job: progress readings, repeated attempts and the question after them, the end of
// a rip, the Stop command, and the after-rip actions.
#include <functional>

#include "base/Format.h"
#include "rip/RipTexts.h"
#include "tests/rip/RipFixture.h"
#include "tests/support/CaseNames.h"

namespace zentavo::test {
namespace {

constexpr const char* kQuestion = "Error in Ripping. \n\tYes:Try Again No:Finish.?";

struct ReadingCase {
    float position;
    std::int32_t time;
    const char* bar;  // nullptr: the reading changes nothing
    const char* text;
};

class ReadingTest : public RipTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingTest, ProgressShowsOnlyWhenBothValuesAreAboveZero) {
    const ReadingCase& c = GetParam();
    engine.ScriptItem({{c.position, c.time}});
    planner.StartRip(0);
    h.movie.ClearHistory();
    Tick();

    if (c.bar) {
        EXPECT_EQ(History("_root.Progress_mc._xscale"), std::vector<std::string>{c.bar});
        EXPECT_EQ(History("_root.progresstxt"), std::vector<std::string>{c.text});
    } else {
        EXPECT_TRUE(h.movie.History().empty());
    }
    EXPECT_EQ(planner.State().progressSeen, c.bar != nullptr);
    EXPECT_EQ(Submitted(), 1u);
    EXPECT_TRUE(timers.Runs(kProgressTimerId));
}

// The reading alone, in the names ctest shows.
void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << "position " << c.position << " time " << c.time;
}

INSTANTIATE_TEST_SUITE_P(Readings, ReadingTest,
                         ::testing::Values(ReadingCase{0.999f, 5, "99", "Ripping...99%"},
                                           ReadingCase{1.0f, 60, "100", "Ripping...100%"},
                                           ReadingCase{0.45f, 1, "45", "Ripping...45%"},
                                           ReadingCase{0.004f, 1, "0", "Ripping...0%"},
                                           ReadingCase{1e12f, 1, "2000000000",
                                                       "Ripping...2000000000%"},
                                           ReadingCase{0.5f, 0, nullptr, nullptr},
                                           ReadingCase{0.0f, 3, nullptr, nullptr},
                                           ReadingCase{0.0f, 0, nullptr, nullptr},
                                           ReadingCase{-1.0f, 3, nullptr, nullptr},
                                           ReadingCase{0.3f, -1, nullptr, nullptr}),
                         [](const auto& row) {
                             return "Position" + NumberName(row.param.position) + "_Time" +
                                    NumberName(row.param.time);
                         });

// What every front end reads: the time since Start, the time left at the pace of the current
// attempt (a repeated attempt sets its own pace), the attempt, and at the end the outcome, the
// file and how the failed attempt ended.
TEST_F(RipTest, TheReportTellsTheTimesTheAttemptAndTheOutcome) {
    engine.ScriptItem({{0.25f, 1}, {-1.0f, -1}}, JobOutcome::ReadError);
    engine.ScriptItem({{0.5f, 1}, {-1.0f, -1}});
    clock.now = 1000;
    planner.StartRip(0);
    EXPECT_EQ(planner.Report().activity, RipActivity::Converting);
    EXPECT_EQ(planner.Report().attempt, 1);
    EXPECT_EQ(planner.Report().outputFile, kTarget);

    clock.now = 1010;
    Tick();
    EXPECT_EQ(planner.Report().percent, 25);
    EXPECT_DOUBLE_EQ(planner.Report().elapsedSeconds, 10);
    EXPECT_EQ(planner.Report().secondsLeft, 30.0);
    // The main movie is told the same figures; it computes none of its own.
    EXPECT_EQ(Var("_root.elapsedTime"), "10");
    EXPECT_EQ(Var("_root.timeLeft"), "30");
    EXPECT_EQ(Var("_root.ripOutcome"), "");

    clock.now = 1020;
    Tick();  // the attempt ended with a read error: the second starts at once
    EXPECT_EQ(planner.Report().attempt, 2);
    EXPECT_EQ(planner.Report().percent, 0);
    EXPECT_EQ(planner.Report().secondsLeft, std::nullopt);
    EXPECT_EQ(planner.Report().failure, JobOutcome::ReadError);

    clock.now = 1030;
    Tick();
    EXPECT_DOUBLE_EQ(planner.Report().elapsedSeconds, 30);
    EXPECT_EQ(planner.Report().secondsLeft, 10.0);

    clock.now = 1031;
    Tick();
    const RipReport& ended = planner.Report();
    EXPECT_EQ(ended.activity, RipActivity::Idle);
    EXPECT_EQ(ended.outcome, RipOutcome::Converted);
    EXPECT_DOUBLE_EQ(ended.elapsedSeconds, 31);
    EXPECT_EQ(ended.outputFile, kTarget);
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::Converted);
    EXPECT_EQ(Var("_root.elapsedTime"), "31");
    EXPECT_EQ(Var("_root.ripOutcome"), "converted");
}

// Attempts repeated without a question say so with the reason; a rip given up says why, in the
// user's words and the engine's; after Try Again the count goes on for five more.
TEST_F(RipTest, FailedAttemptsAndAGivenUpRipSayWhy) {
    for (int i = 0; i < 9; ++i) engine.ScriptItem({{-1.0f, -1}}, JobOutcome::ReadError);
    engine.reason = "read failed at block 7";
    engine.writeSize = 1'200'000;  // what each attempt gets through before the bad block
    profile.options.shutdownWhenComplete = 1;
    h.box.answers = {MessageAnswer::Yes, MessageAnswer::No};  // Try Again, then Finish
    planner.StartRip(0);
    Tick(9);

    const std::string why = "the disc could not be read (read failed at block 7)";
    std::vector<std::string> expected;
    for (int attempt : {1, 2, 3}) {
        expected.push_back("");
        expected.push_back(Format("Attempt %d of 4 failed: ", attempt) + why);
    }
    expected.push_back("");  // the fourth: the question
    for (int attempt : {5, 6, 7, 8}) {
        expected.push_back("");
        expected.push_back(Format("Attempt %d of 9 failed: ", attempt) + why);
    }
    // What the last attempt wrote plays as far as it goes; it is kept, and the name says so.
    expected.insert(expected.end(),
                    {"", "Ripping Failed: " + why + "; 1.2 MB kept as MOVIE (incomplete).mpg", ""});
    EXPECT_EQ(History("_root.progresstxt"), expected);
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::GivenUp);
    EXPECT_EQ(planner.Report().reason, why);
    EXPECT_EQ(planner.Report().keptFile, kIncomplete);
    EXPECT_EQ(out.files.at(kIncomplete), 1'200'000u);
    EXPECT_EQ(out.files.count(kPartial), 0u);
    EXPECT_EQ(out.files.count(kTarget), 0u);
    EXPECT_EQ(Var("_root.ripOutcome"), "given up");
    // The user asked for a power-off when done; a rip that did not convert leaves it on.
    EXPECT_TRUE(power.steps.empty());
}

// The minutes a user takes to answer the rip's question are the user's: neither the time
// elapsed nor the time left counts them.
TEST_F(RipTest, TimeInTheRipsOwnQuestionIsLeftOut) {
    for (int i = 0; i < 4; ++i) engine.ScriptItem({{-1.0f, -1}}, JobOutcome::ReadError);
    engine.ScriptItem({{0.5f, 1}, {-1.0f, -1}});
    clock.now = 1000;
    h.box.answers = {MessageAnswer::Yes};  // Try Again
    box.whileShown = [this] { clock.now += 100; };
    planner.StartRip(0);
    Tick(4);
    ASSERT_EQ(h.box.Texts(), std::vector<std::string>{texts::kRetryQuestion});

    clock.now += 10;
    Tick();
    EXPECT_EQ(planner.Report().percent, 50);
    EXPECT_DOUBLE_EQ(planner.Report().elapsedSeconds, 10);
    EXPECT_EQ(planner.Report().secondsLeft, 10.0);
}

TEST(RipEndTextTest, EachEndingSaysWhatHappened) {
    struct Case {
        RipOutcome outcome;
        int percent;
        std::uint64_t bytes;
        const char* reason;
        const char* kept;
        bool removed;
        const char* text;
    };
    const char* const kept = "C:\\Films\\MOVIE (incomplete).mp4";
    const Case cases[] = {
        {RipOutcome::Converted, 100, 5'000'000, "", "", false, "Ripping Completed"},
        {RipOutcome::Stopped, 41, 137'000'000, "", kept, false,
         "Ripping Stopped at 41%: 137.0 MB kept as MOVIE (incomplete).mp4"},
        {RipOutcome::Stopped, 41, 0, "", "", true,
         "Ripping Stopped at 41%: the unfinished file could not be played and was removed"},
        {RipOutcome::Stopped, 0, 0, "", "", false, "Ripping Stopped at 0%: nothing was written"},
        {RipOutcome::GivenUp, 0, 0, "Error Occur 9003", "", false,
         "Ripping Failed: Error Occur 9003"},
        {RipOutcome::GivenUp, 0, 1'200'000, "the disc could not be read", kept, false,
         "Ripping Failed: the disc could not be read; 1.2 MB kept as MOVIE (incomplete).mp4"},
        {RipOutcome::GivenUp, 0, 0, "", "", false, "Ripping Failed"},
        {RipOutcome::Cancelled, 0, 0, "", "", false, "Ripping Cancelled: nothing was written"},
        {RipOutcome::None, 0, 0, "", "", false, ""},
    };
    for (const Case& c : cases) {
        RipReport report;
        report.outcome = c.outcome;
        report.percent = c.percent;
        report.bytesWritten = c.bytes;
        report.reason = c.reason;
        report.keptFile = c.kept;
        report.unplayableRemoved = c.removed;
        EXPECT_EQ(RipEndText(report), c.text);
    }
    EXPECT_EQ(FailureReason(JobOutcome::WriteError, "cannot write: No space left on device"),
              "the video file could not be written (cannot write: No space left on device)");
    EXPECT_EQ(FailureReason(JobOutcome::Ended, ""), "the media engine wrote nothing");
}

TEST_F(RipTest, JobEndingAfterProgressCompletesTheRip) {
    profile.options.openFolderWhenDone = 1;
    engine.ScriptItem({{0.0f, 0}, {0.3f, 1}, {0.9f, 2}, {-1.0f, -1}});
    planner.StartRip(0);
    Tick(4);

    EXPECT_EQ(
        History("_root.progresstxt"),
        (std::vector<std::string>{"Ripping...30%", "Ripping...90%", "", "Ripping Completed", ""}));
    EXPECT_EQ(History("_root.Progress_mc._xscale"),
              (std::vector<std::string>{"30", "90", "0", "100", "0"}));
    EXPECT_EQ(Submitted(), 1u);
    EXPECT_EQ(shell.executed, std::vector<std::string>{"open C:\\Converted Videos"});
    EXPECT_TRUE(h.box.shown.empty());
    ExpectIdle();
    EXPECT_FALSE(engine.holdsItem);
}

// The engine's end event ends the attempt where it is heard, with no tick of the progress
// timer after it; the half-second wait before the engine starts stays.
struct EndEventCase {
    const char* name;
    JobOutcome first;       // how the first attempt ends
    bool progressFirst;     // a tick read progress before that end
    std::size_t submitted;  // attempts started once that end and the next are heard
};

class EndEventTest : public RipTest, public ::testing::WithParamInterface<EndEventCase> {};

TEST_P(EndEventTest, TheEnginesEndEndsTheAttemptWithoutATick) {
    const EndEventCase& c = GetParam();
    engine.ScriptItem({{0.5f, 10}}, c.first);
    engine.ScriptItem({{0.5f, 10}});
    planner.StartRip(0);
    if (c.progressFirst) Tick();
    engine.End();
    EXPECT_EQ(Submitted(), c.first == JobOutcome::Ended ? 1u : 2u);
    if (planner.State().ripActive) engine.End();  // the repeated attempt ends as well

    EXPECT_EQ(Submitted(), c.submitted);
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::Converted);
    EXPECT_EQ(History("_root.progresstxt").end()[-2], "Ripping Completed");
    EXPECT_EQ(out.files.count(kTarget), 1u);
    EXPECT_EQ(std::count(sleeper.waits.begin(), sleeper.waits.end(), 500u),
              static_cast<std::ptrdiff_t>(c.submitted));
    ExpectIdle();
    EXPECT_FALSE(engine.holdsItem);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndEventTest,
    ::testing::Values(EndEventCase{"ConvertedAfterProgress", JobOutcome::Ended, true, 1},
                      EndEventCase{"ConvertedBeforeTheFirstTick", JobOutcome::Ended, false, 1},
                      EndEventCase{"FailedThenRepeated", JobOutcome::ReadError, true, 2},
                      EndEventCase{"WriteErrorThenRepeated", JobOutcome::WriteError, false, 2}),
    [](const auto& row) { return std::string(row.param.name); });

// An engine that tells no end is polled: its end shows at the next tick. And an end heard when
// no attempt runs (after Stop) changes nothing.
TEST_F(RipTest, WithoutAnEndEventTheNextTickEndsTheAttempt) {
    profile.options.doNotAskOverwrite = 1;  // the second rip writes over the first
    engine.ScriptItem({{0.5f, 10}});
    planner.StartRip(0);
    Tick();
    engine.End(false);
    EXPECT_TRUE(planner.State().ripActive);
    Tick();
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::Converted);
    ExpectIdle();

    engine.ScriptItem({{0.5f, 10}});
    planner.StartRip(0);
    Tick();
    planner.StopRip();
    h.movie.ClearHistory();
    engine.End();
    EXPECT_EQ(Submitted(), 2u);
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::Stopped);
    EXPECT_TRUE(h.movie.History().empty());
}

TEST_F(RipTest, SilentAttemptsRepeatThenAsk) {
    out.AddFile(kTarget, 0);  // the user's file, whose name clashes
    engine.writeSize = 0;     // each attempt leaves its file empty
    // Overwrite? Yes (first attempt); then the question after four attempts: Try Again; the
    // overwrite question again when the counter passes 0; the question after five more: Finish.
    h.box.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::No};
    planner.StartRip(0);
    Tick(4);
    ASSERT_EQ(h.box.Texts().size(), 2u);
    EXPECT_EQ(h.box.shown[1].text, kQuestion);
    EXPECT_EQ(h.box.shown[1].caption, "Error Ripping");
    EXPECT_EQ(h.box.shown[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(h.box.shown[1].icon, MessageIcon::Question);
    EXPECT_EQ(Submitted(), 5u);  // four attempts, and the first after Try Again
    EXPECT_EQ(planner.State().retryCount, -1);

    Tick(5);
    const std::string clash =
        "File Name:C:\\Converted Videos\\MOVIE.mpg \nAlready Exist, overwrite [Yes/No]?";
    EXPECT_EQ(h.box.Texts(), (std::vector<std::string>{clash, kQuestion, clash, kQuestion}));
    EXPECT_EQ(Submitted(), 9u);
    EXPECT_EQ(std::count(sleeper.waits.begin(), sleeper.waits.end(), 200u), 9);
    // Only the attempts' own empty file goes; the user's file was never touched.
    EXPECT_EQ(out.removed, std::vector<std::string>{kPartial});
    EXPECT_EQ(out.files.count(kTarget), 1u);
    EXPECT_EQ(History("_root.progresstxt").back(), "");
    ExpectIdle();
}

TEST_F(RipTest, FinishKeepsWhatPlaysUnderAnIncompleteName) {
    const std::optional<std::uint64_t> sizes[] = {std::uint64_t{0}, std::uint64_t{2048},
                                                  std::nullopt};
    profile.options.doNotAskOverwrite = 1;
    for (const auto& size : sizes) {
        out.files.clear();
        out.removed.clear();
        engine.writes = size ? &out : nullptr;
        engine.writeSize = size.value_or(0);
        h.box.answers = {MessageAnswer::No};
        planner.StartRip(0);
        Tick(4);
        EXPECT_EQ(out.removed.size(), size == std::uint64_t{0} ? 1u : 0u);
        EXPECT_EQ(out.files.count(kIncomplete), size && *size != 0 ? 1u : 0u);
        EXPECT_EQ(out.files.count(kTarget), 0u);
        EXPECT_EQ(out.files.count(kPartial), 0u);
        ExpectIdle();
    }
}

TEST_F(RipTest, ProgressOfAnEarlierRipDoesNotCountForALaterOne) {
    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0);
    Tick();
    planner.StopRip();

    planner.StartRip(0);  // this item ends at once, without progress
    Tick();
    EXPECT_EQ(Submitted(), 3u);  // repeated, not counted
    EXPECT_EQ(planner.State().retryCount, 1);
}

// The engine's word on how an attempt ended decides, with the progress seen and what it wrote.
TEST_F(RipTest, EngineOutcomeProgressAndFileDecideWhetherTheJobConverted) {
    struct Case {
        JobOutcome outcome;
        bool progress;
        std::optional<std::uint64_t> size;  // the target as the attempts leave it
        bool converted;                     // else four attempts, the question, Finish
        bool kept;  // the target (converted) or an incomplete file is there afterwards
    };
    const std::uint64_t written = 4096, empty = 0;
    const Case cases[] = {
        {JobOutcome::Ended, true, written, true, true},
        {JobOutcome::Ended, false, written, true, true},  // converted before the first tick
        {JobOutcome::Ended, false, empty, false, false},
        {JobOutcome::Ended, false, std::nullopt, false, false},
        {JobOutcome::ReadError, true, written, false, true},
        {JobOutcome::ReadError, false, empty, false, false},
        {JobOutcome::WriteError, true, written, false, true},  // cut short, but it plays
        {JobOutcome::WriteError, false, empty, false, false},
        {JobOutcome::MissingCodec, true, written, false, true},
        {JobOutcome::Failed, false, written, false, true},
        // An engine that cannot tell: its progress alone counts, as it always did.
        {JobOutcome::Running, true, written, true, true},
        {JobOutcome::Running, false, written, false, true},
    };
    profile.options.doNotAskOverwrite = 1;
    for (const Case& c : cases) {
        const char* const names[] = {"Running",    "Ended",        "ReadError",
                                     "WriteError", "MissingCodec", "Failed"};
        SCOPED_TRACE(::testing::Message()
                     << names[static_cast<int>(c.outcome)] << (c.progress ? " with" : " without")
                     << " progress, " << (c.size ? std::to_string(*c.size) : "no file"));
        engine = FakeMediaEngine{};
        engine.writes = c.size ? &out : nullptr;
        engine.writeSize = c.size.value_or(0);
        h.box.shown.clear();
        out.files.clear();
        out.removed.clear();
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (c.progress)
                engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}}, c.outcome);
            else
                engine.ScriptItem({{-1.0f, -1}}, c.outcome);
        }
        h.box.answers = {MessageAnswer::No};
        planner.StartRip(0);
        for (int tick = 0; tick < 10 && timers.Runs(kProgressTimerId); ++tick) Tick();

        EXPECT_EQ(Submitted(), c.converted ? 1u : 4u);
        EXPECT_EQ(h.box.Texts(),
                  c.converted ? std::vector<std::string>{} : std::vector<std::string>{kQuestion});
        EXPECT_EQ(out.files.count(c.converted ? kTarget : kIncomplete), c.kept ? 1u : 0u);
        EXPECT_EQ(out.files.count(c.converted ? kIncomplete : kTarget), 0u);
        EXPECT_EQ(out.files.count(kPartial), 0u);
        ExpectIdle();
    }
}

TEST_F(RipTest, DiscGoneAfterAFailedAttemptAsksAtOnceAndKeepsItsFile) {
    const std::vector<std::string> ifos = {"D:\\VIDEO_TS\\VIDEO_TS.IFO",
                                           "D:\\VIDEO_TS\\VTS_01_0.IFO"};
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}}, JobOutcome::ReadError);
    planner.StartRip(0);
    out.AddFile(kTarget, 4096);  // what the engine wrote so far
    Tick();
    for (const std::string& ifo : ifos) h.files.Remove(ifo);
    // Asked at once; Try Again with the disc still gone asks again without the engine, which
    // would empty the file first; Finish keeps the file.
    h.box.answers = {MessageAnswer::Yes, MessageAnswer::No};
    Tick();

    EXPECT_EQ(h.box.Texts(), (std::vector<std::string>{kQuestion, kQuestion}));
    EXPECT_EQ(Submitted(), 1u);
    EXPECT_EQ(out.files.at(kTarget), 4096u);
    EXPECT_TRUE(out.removed.empty());
    EXPECT_EQ(History("_root.progresstxt").front(), "Ripping...50%");
    ExpectIdle();

    // Try Again once the disc is back repeats the job.
    PutDisc('D', "MOVIE");
    profile.options.doNotAskOverwrite = 1;
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}}, JobOutcome::ReadError);
    planner.StartRip(0);
    Tick();
    for (const std::string& ifo : ifos) h.files.Remove(ifo);
    box.whileShown = [this] { PutDisc('D', "MOVIE"); };
    h.box.answers = {MessageAnswer::Yes};
    Tick();
    EXPECT_EQ(Submitted(), 3u);
    EXPECT_EQ(planner.State().retryCount, -1);
}

TEST_F(RipTest, DiscGoneAfterTheEngineEndedNormallyIsConverted) {
    // The engine reads on through the files it holds open: what it says of the job holds.
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}}, JobOutcome::Ended);
    planner.StartRip(0);
    out.AddFile(kTarget, 4096);
    Tick();
    for (const char* ifo : {"D:\\VIDEO_TS\\VIDEO_TS.IFO", "D:\\VIDEO_TS\\VTS_01_0.IFO"})
        h.files.Remove(ifo);
    Tick();

    EXPECT_TRUE(h.box.shown.empty());
    EXPECT_EQ(Submitted(), 1u);
    EXPECT_EQ(out.files.at(kTarget), 4096u);
    EXPECT_EQ(History("_root.progresstxt"),
              (std::vector<std::string>{"Ripping...50%", "", "Ripping Completed", ""}));
    ExpectIdle();
}

TEST_F(RipTest, EngineFailingWhilePolledGivesUpTheJob) {
    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0);
    engine.FailNext(Op::Time);
    lastError.code = 6;
    Tick();

    ASSERT_EQ(h.box.shown.size(), 1u);
    EXPECT_EQ(h.box.shown[0].text, "Error Occur while Ripping progress: 6");
    EXPECT_EQ(h.box.shown[0].caption, "Ripper");
    EXPECT_EQ(h.box.shown[0].buttons, MessageButtons::Ok);
    ExpectIdle();
}

TEST_F(RipTest, StopDuringARipRunsTheAfterRipActions) {
    profile.options.openFolderWhenDone = 1;
    profile.options.ejectWhenDone = 1;
    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0, true);
    Tick();
    out.AddFile(kPartial, 12'345'678);  // what the engine wrote so far
    log.calls.clear();
    planner.StopRip();

    EXPECT_EQ(engine.CallsOf(Op::Stop).size(), 1u);
    // A stopped rip says so, with how far it came; it is not a completed one.
    EXPECT_EQ(History("_root.progresstxt"),
              (std::vector<std::string>{
                  "Ripping...50%", "Ripping Stopped at 50%: 12.3 MB kept as MOVIE (incomplete).mpg",
                  ""}));
    EXPECT_EQ(out.files.at(kIncomplete), 12'345'678u);
    EXPECT_EQ(out.files.count(kTarget), 0u);
    EXPECT_EQ(Var("_root.ripOutcome"), "stopped");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"preview.Hide", "unlock D",
                                                   "shell.open C:\\Converted Videos", "tray open D",
                                                   "unlock D"}));
    ExpectIdle();
    EXPECT_FALSE(planner.State().progressSeen);
}

TEST_F(RipTest, StopOutsideARipOnlyStopsAndResets) {
    profile.options.openFolderWhenDone = 1;
    engine.FailNext(Op::Stop);  // an engine with nothing to stop may say so
    planner.StopRip();

    EXPECT_EQ(engine.CallsOf(Op::Stop).size(), 1u);
    EXPECT_EQ(engine.CallsOf(Op::PlaylistClear).size(), 1u);
    EXPECT_TRUE(History("_root.progresstxt") == std::vector<std::string>{""});
    EXPECT_TRUE(shell.executed.empty());
    EXPECT_EQ(log.calls, std::vector<std::string>{"unlock D"});  // released all the same
    ExpectIdle();
}

TEST_F(RipTest, AfterRipActionsFollowTheOptions) {
    struct Case {
        int shutdown, openFolder, eject;
        RipOutcome outcome;
        std::vector<std::string> calls;
        std::vector<std::string> power;
    };
    const std::vector<std::string> off = {"OpenPowerService", "EnablePowerOffPrivilege",
                                          "PowerOff"};
    constexpr RipOutcome kConverted = RipOutcome::Converted;
    const Case cases[] = {
        {0, 0, 0, kConverted, {"unlock D"}, {}},
        {1, 1, 1, kConverted, {"unlock D"}, off},
        {0, 1, 1, kConverted, {"unlock D", "shell.open C:\\Converted Videos", "tray open D"}, {}},
        {0, 0, 1, kConverted, {"unlock D", "tray open D"}, {}},
        {2, 0, 0, kConverted, {"unlock D"}, off},  // any value but 0 is set
        // Only a converted rip powers off: the user who stopped it is at the machine.
        {1, 1, 1, RipOutcome::Stopped, {"unlock D"}, {}},
        {1, 0, 0, RipOutcome::GivenUp, {"unlock D"}, {}},
        {1, 0, 0, RipOutcome::Cancelled, {"unlock D"}, {}},
        {0,
         1,
         1,
         RipOutcome::Stopped,
         {"unlock D", "shell.open C:\\Converted Videos", "tray open D"},
         {}},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        power.steps.clear();
        profile.options.shutdownWhenComplete = c.shutdown;
        profile.options.openFolderWhenDone = c.openFolder;
        profile.options.ejectWhenDone = c.eject;
        planner.RunAfterRipActions(c.outcome);
        EXPECT_EQ(log.calls, c.calls) << c.shutdown << c.openFolder << c.eject;
        EXPECT_EQ(power.steps, c.power) << c.shutdown << c.openFolder << c.eject;
    }
    EXPECT_TRUE(h.box.shown.empty());
}

TEST_F(RipTest, PowerOffIsAskedForEvenWhenItsStepsFail) {
    power.serviceAnswer = false;
    power.privilegeAnswer = false;
    power.powerOffAnswer = PowerOffResult::Failed;
    planner.ShutDownSystem();

    EXPECT_EQ(h.box.Texts(),
              (std::vector<std::string>{"OpenProcessToken", "AdjustTokenPrivileges"}));
    EXPECT_EQ(h.box.shown[0].caption, "Ripper");
    EXPECT_EQ(h.box.shown[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(power.steps.back(), "PowerOff");
}

TEST_F(RipTest, TicksUnderABoxOfAHandlerAreIgnored) {
    profile.options.shutdownWhenComplete = 1;
    power.serviceAnswer = false;  // Stop brings up a box while the timer still runs
    planner.StartRip(0);
    box.whileShown = [this] { planner.OnTimer(kProgressTimerId); };
    planner.StopRip();

    EXPECT_EQ(Submitted(), 1u);  // the stopped job is not taken for a failed attempt
    ExpectIdle();
}

TEST_F(RipTest, WindowShutdownEndsWhatTheRipLeftRunning) {
    planner.StartRip(0);
    log.calls.clear();
    EXPECT_TRUE(planner.ShutdownActivity());
    const RipState& s = planner.State();
    EXPECT_EQ(s.progressTimer, 0u);
    EXPECT_FALSE(timers.Runs(kProgressTimerId));
    EXPECT_EQ(s.jobNumber, -1);
    EXPECT_EQ(s.jobCount, -1);
    EXPECT_EQ(s.convertedCount, -1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"unlock D"});
}

// How a rip ended, as a caller without a window learns it: each way a rip can end, and a
// later start that finds no disc forgetting the earlier ending.
struct OutcomeCase {
    const char* name;
    std::function<void(RipTest&)> rip;
    RipOutcome outcome;
};

class OutcomeTest : public RipTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, TheLastRipsEndingIsKnownAfterItsReset) {
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::None);
    GetParam().rip(*this);
    EXPECT_FALSE(planner.State().ripActive);
    EXPECT_EQ(planner.LastOutcome(), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, OutcomeTest,
    ::testing::Values(OutcomeCase{"converted",
                                  [](RipTest& test) {
                                      test.engine.ScriptItem({{0.5f, 1}, {-1.0f, -1}});
                                      test.planner.StartRip(0);
                                      test.Tick(2);
                                  },
                                  RipOutcome::Converted},
                      OutcomeCase{"finished after failed attempts",
                                  [](RipTest& test) {
                                      test.h.box.answers = {MessageAnswer::No};
                                      test.planner.StartRip(0);
                                      test.Tick(4);
                                  },
                                  RipOutcome::GivenUp},
                      OutcomeCase{"save dialog cancelled",
                                  [](RipTest& test) {
                                      test.out.AddFile(kTarget, 2048);
                                      test.h.box.answers = {
                                          MessageAnswer::No};  // no overwrite, then Cancel
                                      test.planner.StartRip(0);
                                  },
                                  RipOutcome::Cancelled},
                      OutcomeCase{"engine refused the job",
                                  [](RipTest& test) {
                                      test.engine.FailNext(Op::AddTarget, 1,
                                                           EngineFailure::ChainRefused);
                                      test.planner.StartRip(0);
                                  },
                                  RipOutcome::GivenUp},
                      OutcomeCase{"stopped while converting",
                                  [](RipTest& test) {
                                      test.engine.ScriptItem({{0.5f, 1}});
                                      test.planner.StartRip(0);
                                      test.Tick();
                                      test.planner.StopRip();
                                  },
                                  RipOutcome::Stopped},
                      OutcomeCase{"no disc after a converted rip",
                                  [](RipTest& test) {
                                      test.engine.ScriptItem({{0.5f, 1}, {-1.0f, -1}});
                                      test.planner.StartRip(0);
                                      test.Tick(2);
                                      test.h.box.answers = {MessageAnswer::Cancel};
                                      test.planner.StartRip('Q');
                                  },
                                  RipOutcome::None}),
    [](const auto& row) { return CaseName(row.param.name); });

}  // namespace
}  // namespace zentavo::test
