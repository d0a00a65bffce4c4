// The terminal front end: the progress line and its estimate, the questions and their answers
// with and without a terminal, and the save dialog's free name.
#include "cli/TerminalFrontEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/DriveNamespace.h"
#include "rip/RipTexts.h"
#include "tests/support/CaseNames.h"
#include "tests/support/FakeRipServices.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

// Seconds are rounded before they are split into fields: 59.6 becomes 60 and then "1:00", not
// "0:60". Minutes are padded to two digits only behind an hour, so 65 gives "1:05" but 3723 (3600
// + 120 + 3) gives "1:02:03". Negative times show as zero.
TEST(ClockTest, MinutesAndSecondsHoursOnlyWhenThereAreAny) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},     {5.4, "0:05"},     {59.6, "1:00"}, {65, "1:05"},       {720, "12:00"},
        {3599, "59:59"}, {3723, "1:02:03"}, {-3, "0:00"},   {36000, "10:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatClock(seconds), text) << seconds;
}

// The arguments are percent, elapsed seconds, seconds left and bar width. Filled cells round down:
// 50% of 10 cells is 5, while 7% is 0.7 and fills none. The percentage takes three columns, which
// keeps the times from shifting as it grows, and 250 is held at 100. An unknown estimate shows as
// "-:--" in the bar but is left out of the log line altogether.
TEST(ProgressLineTest, BarPercentElapsedAndLeft) {
    EXPECT_EQ(ProgressBarLine(50, 65, 65.0, 10), "[#####-----]  50%  1:05 elapsed  1:05 left");
    EXPECT_EQ(ProgressBarLine(0, 3, std::nullopt, 10),
              "[----------]   0%  0:03 elapsed  -:-- left");
    EXPECT_EQ(ProgressBarLine(7, 3, 40.0, 10), "[----------]   7%  0:03 elapsed  0:40 left");
    EXPECT_EQ(ProgressBarLine(100, 3700, 0.0, 4), "[####] 100%  1:01:40 elapsed  0:00 left");
    EXPECT_EQ(ProgressBarLine(250, 1, 0.0, 4), "[####] 100%  0:01 elapsed  0:00 left");
    EXPECT_EQ(ProgressLogLine(40, 12, 18.0), "Ripping...40%  0:12 elapsed, about 0:18 left");
    EXPECT_EQ(ProgressLogLine(0, 2, std::nullopt), "Ripping...0%  0:02 elapsed");
}

// The front end over a home folder of its own, with a clock the test sets.
class FrontEndTest : public ::testing::Test {
  public:
    // Builds a new front end over the fixture's streams and files, replacing any earlier one. Text
    // already in err stays there. The interrupted callback reads the member when it is called, so
    // a test can set the flag after Make.
    CTerminalFrontEnd& Make(bool inputIsTerminal, bool errorIsTerminal,
                            OverwriteAnswer overwrite = OverwriteAnswer::Ask) {
        TerminalSettings settings;
        settings.inputIsTerminal = inputIsTerminal;
        settings.errorIsTerminal = errorIsTerminal;
        settings.overwrite = overwrite;
        settings.interrupted = [this] { return interrupted; };
        front = std::make_unique<CTerminalFrontEnd>(in, err, drives, files, settings);
        return *front;
    }
    // One progress reading as the rip reports it.
    void Reading(int percent, double elapsed, std::optional<double> left) {
        report.percent = percent;
        report.elapsedSeconds = elapsed;
        report.secondsLeft = left;
        front->ProgressChanged(report);
    }
    // Resets the percentage and the estimate but leaves the elapsed time at the last reading,
    // since the clock runs on across attempts.
    void Clear() {
        report.percent = 0;
        report.secondsLeft.reset();
        front->ProgressCleared(report);
    }

    // Order matters among these members: drives is initialised from home, and front comes last so
    // that it is destroyed before the streams, drives and files it was built on.
    TempFolder home{"zentavo-terminal"};
    DriveNamespace drives{home.String(), {}, {}};
    FakeOutputFiles files;
    std::istringstream in;
    std::ostringstream err;
    RipReport report;
    bool interrupted = false;
    std::unique_ptr<CTerminalFrontEnd> front;
};

// A line appears when a reading enters a new tenth. 4% is still in the first one and prints
// nothing, 12% prints, 19% shares its tenth, and 35% prints once although the twenties were
// skipped. After the clear, 10% prints again even though 35% had been reached.
TEST_F(FrontEndTest, WithoutATerminalALineForEachTenthOfEachAttempt) {
    Make(false, false);
    front->RipStarted(report);
    Reading(4, 2, 48.0);
    Reading(12, 4, 29.0);
    Reading(19, 6, 25.0);
    Reading(35, 10, 19.0);
    Clear();  // a failed attempt; the next one starts afresh
    Reading(10, 13, 18.0);
    // The closing line comes from the outcome in the report, so it has to be set before RipEnded
    // is called.
    report.outcome = RipOutcome::Converted;
    front->RipEnded(report);
    EXPECT_EQ(err.str(),
              "Ripping...12%  0:04 elapsed, about 0:29 left\n"
              "Ripping...35%  0:10 elapsed, about 0:19 left\n"
              "Ripping...10%  0:13 elapsed, about 0:18 left\n"
              "Ripping Completed\n");
}

// The bar depends on the error stream being a terminal; input isn't one here. Every reading
// redraws it, even 50% and 51% within one tenth.
TEST_F(FrontEndTest, OnATerminalTheBarIsRedrawnAndMessagesStartOnALineOfTheirOwn) {
    Make(false, true);
    front->RipStarted(report);
    Reading(50, 10, 10.0);
    // The estimate is elapsed time × percent left ÷ percent done: 11 × 49 / 51 is about 10.6
    // seconds, shown as 0:11. The 51.0 keeps the division from being done in integers.
    Reading(51, 11, 11 * 49 / 51.0);
    front->Show("Error Occur 9003", "zentavo-rip", MessageButtons::Ok, MessageIcon::None);
    // The carriage return goes back to the start of the line, and the escape sequence erases from
    // the cursor to its end, so nothing of a longer earlier line remains. The bar has no newline
    // of its own, which is why the message must begin with one.
    const std::string bar = "\r" + ProgressBarLine(50, 10, 10.0) + "\x1b[K";
    const std::string next = "\r" + ProgressBarLine(51, 11, 11 * 49 / 51.0) + "\x1b[K";
    EXPECT_EQ(err.str(), bar + next + "\nzentavo-rip: Error Occur 9003\n");
}

// One question with everything that can decide its answer: the overwrite setting, whether input is
// a terminal, and the text waiting there. The typed text is supplied even where it must be
// ignored.
struct QuestionCase {
    const char* name;
    RipQuestion question;
    MessageButtons buttons;
    const char* caption;
    OverwriteAnswer overwrite;
    bool terminal;
    const char* typed;
    MessageAnswer answer;
    const char* said;  // a part of what standard error shows after the question
};

// FrontEndTest is a plain fixture without a parameter, so the parameter interface is added as a
// second base.
class QuestionTest : public FrontEndTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionTest, IsAnsweredByTheFlagThePersonOrTheDefault) {
    const QuestionCase& c = GetParam();
    // The error stream is never a terminal here, so prompting in these cases follows from the
    // input alone.
    Make(c.terminal, false, c.overwrite);
    in.str(c.typed);
    EXPECT_EQ(front->Ask(c.question, "Question?", c.caption, c.buttons, MessageIcon::Question),
              c.answer);
    // Searching backwards from position 0 makes this a "starts with" check. The question is
    // printed first even when a flag answers it, so the output shows what was decided.
    EXPECT_EQ(err.str().rfind(std::string(c.caption) + ": Question?\n", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
}

constexpr const char* kOverwrite = "File Already Exist";
constexpr const char* kRetry = "Error Ripping";
constexpr auto kAsk = OverwriteAnswer::Ask;

// The flag wins over typed text: "n" is waiting, yet the answer is yes. It settles the overwrite
// question only. Without a terminal, waiting input such as "r" or "y" has no effect and the
// cautious default applies: no, or cancel. Nonsense repeats the prompt. Its second copy follows
// three spaces, one ending the first prompt and two indenting the next, because typed text isn't
// echoed here. At end of input a newline closes the prompt before the default is reported.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionTest,
    ::testing::Values(
        QuestionCase{"overwrite flag yes", RipQuestion::Overwrite, MessageButtons::YesNo,
                     kOverwrite, OverwriteAnswer::Yes, true, "n\n", MessageAnswer::Yes,
                     "-> yes (--answer-overwrite)"},
        QuestionCase{"overwrite flag no", RipQuestion::Overwrite, MessageButtons::YesNo, kOverwrite,
                     OverwriteAnswer::No, false, "", MessageAnswer::No,
                     "-> no (--answer-overwrite)"},
        QuestionCase{"flag leaves other questions", RipQuestion::TryAgainOrFinish,
                     MessageButtons::YesNo, kRetry, OverwriteAnswer::Yes, false, "",
                     MessageAnswer::No, "-> no (nobody to ask"},
        QuestionCase{"no terminal no retry of a missing disc", RipQuestion::DiscNotFound,
                     MessageButtons::RetryCancel, "zentavo-rip", kAsk, false, "r\n",
                     MessageAnswer::Cancel, "-> cancel"},
        QuestionCase{"no terminal no overwrite", RipQuestion::Overwrite, MessageButtons::YesNo,
                     kOverwrite, kAsk, false, "y\n", MessageAnswer::No, "-> no"},
        QuestionCase{"no terminal finish", RipQuestion::TryAgainOrFinish, MessageButtons::YesNo,
                     kRetry, kAsk, false, "", MessageAnswer::No, "-> no"},
        QuestionCase{"typed yes", RipQuestion::Overwrite, MessageButtons::YesNo, kOverwrite, kAsk,
                     true, "y\n", MessageAnswer::Yes, "yes/no [no]? "},
        QuestionCase{"typed retry in capitals", RipQuestion::DiscNotFound,
                     MessageButtons::RetryCancel, "zentavo-rip", kAsk, true, "RETRY\n",
                     MessageAnswer::Retry, "retry/cancel [cancel]? "},
        QuestionCase{"asked again after nonsense", RipQuestion::TryAgainOrFinish,
                     MessageButtons::YesNo, kRetry, kAsk, true, "maybe\nYes\n", MessageAnswer::Yes,
                     "[no]?   yes/no [no]? "},
        QuestionCase{"empty line takes the default", RipQuestion::TryAgainOrFinish,
                     MessageButtons::YesNo, kRetry, kAsk, true, "\n", MessageAnswer::No, "[no]? "},
        QuestionCase{"end of input takes the default", RipQuestion::DiscNotFound,
                     MessageButtons::RetryCancel, "zentavo-rip", kAsk, true, "",
                     MessageAnswer::Cancel, "\n  -> cancel"},
        QuestionCase{"a message only", RipQuestion::DiscNotFound, MessageButtons::Ok, "zentavo-rip",
                     kAsk, true, "", MessageAnswer::Ok, "Question?\n"}),
    [](const auto& row) { return CaseName(row.param.name); });

// The initial name stops at the underscore: the save dialog adds a number and then the extension,
// giving MOVIE_new_1.mpg if that is free.
SaveFileRequest NewNameRequest() {
    SaveFileRequest request;
    request.initialFileName = "C:\\Converted Videos\\MOVIE_new_";
    request.defaultExtension = ".mpg";
    request.filter = texts::kSaveFilter;
    return request;
}

TEST_F(FrontEndTest, WithoutATerminalTheSaveDialogTakesTheFirstFreeName) {
    Make(false, false);
    files.AddFile("C:\\Converted Videos\\MOVIE_new_1.mpg", 10);
    EXPECT_EQ(front->GetSaveFileName(NewNameRequest()), "C:\\Converted Videos\\MOVIE_new_2.mpg");
    // The caller gets the "C:\\" form of the path, while the person is shown the real location
    // under the home folder.
    EXPECT_NE(err.str().find("Saving as " + home.String() + "/Converted Videos/MOVIE_new_2.mpg"),
              std::string::npos)
        << err.str();
}

TEST_F(FrontEndTest, OnATerminalTheSaveDialogTakesATypedPathOrTheFreeName) {
    namespace fs = std::filesystem;
    fs::create_directories(home.Path() / "Films");
    // The same file is named in two ways: the person types the host's path, and the file list
    // knows it by its "C:\\" path. The overwrite question comes up only if the front end converts
    // one to the other.
    const std::string taken = (home.Path() / "Films" / "Taken.mpg").string();
    files.AddFile("C:\\Films\\Taken.mpg", 10);
    struct Case {
        std::string typed;
        std::optional<std::string> chosen;
    };
    // The third row takes five lines: a path in a missing folder, the taken file, "no", the taken
    // file again, and "y". An empty line and the end of input both accept the proposed name,
    // numbered 1 because nothing there is taken.
    const Case cases[] = {
        // No extension: the default one; a path in another form is made absolute.
        {(home.Path() / "Films" / "Mine").string() + "\n", "C:\\Films\\Mine.mpg"},
        {(home.Path() / "Films" / "." / "Mine.mov").string() + "\n", "C:\\Films\\Mine.mov"},
        // A folder that is not there, then an existing file not to be replaced: asked again.
        {(home.Path() / "Nowhere" / "x").string() + "\n" + taken + "\nno\n" + taken + "\ny\n",
         "C:\\Films\\Taken.mpg"},
        {"\n", "C:\\Converted Videos\\MOVIE_new_1.mpg"},
        {"", "C:\\Converted Videos\\MOVIE_new_1.mpg"},
    };
    for (const Case& c : cases) {
        Make(true, false);
        // Reading to the end leaves the stream's end and fail flags set, and str() does not reset
        // them. Without this call the next case would see end of input at once.
        in.clear();
        in.str(c.typed);
        EXPECT_EQ(front->GetSaveFileName(NewNameRequest()), c.chosen) << c.typed;
    }
    // The error text builds up over all the cases, so the third row's message can be checked after
    // the loop.
    EXPECT_NE(err.str().find("There is no folder " + (home.Path() / "Nowhere").string()),
              std::string::npos);
}

TEST_F(FrontEndTest, AfterCtrlCNothingMoreIsAskedAndTheSaveDialogIsCancelled) {
    Make(true, false);
    interrupted = true;
    // Each line would be a valid reply to one of the three requests below, so a refusal can't be
    // put down to missing input.
    in.str("y\nretry\n/tmp/x.mpg\n");
    EXPECT_EQ(front->Show("Overwrite?", "File Already Exist", MessageButtons::YesNo,
                          MessageIcon::Question),
              MessageAnswer::No);
    EXPECT_EQ(front->Show("Again?", "zentavo-rip", MessageButtons::RetryCancel, MessageIcon::Stop),
              MessageAnswer::Cancel);
    // An interrupt yields no name at all, unlike end of input, which accepts the free one.
    EXPECT_EQ(front->GetSaveFileName(NewNameRequest()), std::nullopt);
    EXPECT_EQ(in.tellg(), 0);  // nothing was read
}

// The request succeeds by printing the folder in its host form, and that one line is the entire
// output.
TEST_F(FrontEndTest, OpeningTheOutputFolderSaysWhereItIs) {
    Make(false, false);
    EXPECT_TRUE(front->Execute("open", "C:\\Converted Videos"));
    EXPECT_EQ(err.str(), "Output folder: " + home.String() + "/Converted Videos\n");
}

}  // namespace
}  // namespace zentavo::test
