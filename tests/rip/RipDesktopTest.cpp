// The rip's desktop side: the computer is kept awake exactly from a rip's start to its end, and
// its end reaches a user who looks elsewhere as a notice that says how it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rip/RipDesktop.h"
#include "tests/support/FakeDesktop.h"

namespace zentavo {
namespace {

// Keeps the calls in one list in the order they arrive, so a test checks order and count together.
// ProgressChanged alone adds a figure: a report with percent 12 becomes "progress 12".
class RecordingFace final : public IRipObserver {
  public:
    void RipStarted(const RipReport&) override { calls.push_back("started"); }
    void ProgressChanged(const RipReport& r) override {
        calls.push_back("progress " + std::to_string(r.percent));
    }
    void ProgressCleared(const RipReport&) override { calls.push_back("cleared"); }
    void AttemptRepeated(const RipReport&) override { calls.push_back("repeated"); }
    void RipEnded(const RipReport&) override { calls.push_back("ended"); }
    std::vector<std::string> calls;
};

// Leaves reason, the bytes written and the kept file at their defaults. That is why a Stopped
// report reads "at 40%: nothing was written", and why a test that wants a reason sets it itself.
RipReport Ended(RipOutcome outcome) {
    RipReport report;
    report.outcome = outcome;
    report.percent = 40;
    report.outputFile = "C:\\Converted Videos\\MOVIE.mpg";
    return report;
}

struct Fixture {
    RecordingFace face;
    test::FakeSleepInhibitor inhibitor;
    test::FakeNotifier notifier;
    bool active = false;
    // Declared last because it is built from the members above; it is also destroyed first, while
    // they still exist. The lambda reads active when called, so a test can flip the flag after
    // construction.
    CRipDesktop desktop{face, inhibitor, &notifier, [this] { return active; }};
};

TEST(RipDesktop, TheComputerStaysAwakeFromTheStartToTheEndAndTheFaceHearsEverything) {
    Fixture f;
    RipReport report;
    f.desktop.RipStarted(report);
    EXPECT_TRUE(f.inhibitor.held);
    report.percent = 12;
    f.desktop.ProgressChanged(report);
    f.desktop.AttemptRepeated(report);
    f.desktop.ProgressCleared(report);
    EXPECT_TRUE(f.inhibitor.held);
    f.desktop.RipEnded(Ended(RipOutcome::Converted));
    EXPECT_FALSE(f.inhibitor.held);
    // The whole list is compared, so a second hold or an extra release in mid-rip would fail here
    // too.
    EXPECT_EQ(f.inhibitor.calls,
              (std::vector<std::string>{std::string("hold ") + kInhibitReason, "release"}));
    EXPECT_EQ(f.face.calls,
              (std::vector<std::string>{"started", "progress 12", "repeated", "cleared", "ended"}));
}

TEST(RipDesktop, AHoldTheSystemRefusedIsNotReleasedAndARipStillHeldIsReleasedAtTheEnd) {
    {
        Fixture f;
        // The fake notes the request even when it refuses it, so one call at the end means a hold
        // with no release after it.
        f.inhibitor.holdAnswer = false;
        f.desktop.RipStarted({});
        f.desktop.RipEnded(Ended(RipOutcome::Stopped));
        EXPECT_EQ(f.inhibitor.calls.size(), 1u);  // the hold alone
    }
    // Lives outside the block so that it outlives the desktop, whose destruction must add the
    // release checked below.
    test::FakeSleepInhibitor inhibitor;
    {
        RecordingFace face;
        CRipDesktop desktop(face, inhibitor, nullptr, nullptr);
        desktop.RipStarted({});
        desktop.RipStarted({});  // a second start while held asks nothing more
    }                            // the window closed mid-rip
    EXPECT_EQ(inhibitor.calls,
              (std::vector<std::string>{std::string("hold ") + kInhibitReason, "release"}));
}

TEST(RipDesktop, TheEndIsANoticeOnlyWhileTheWindowIsNotActive) {
    Fixture f;
    f.active = true;
    f.desktop.RipStarted({});
    f.desktop.RipEnded(Ended(RipOutcome::Converted));
    EXPECT_TRUE(f.notifier.notices.empty());
    f.active = false;
    f.desktop.RipStarted({});
    f.desktop.RipEnded(Ended(RipOutcome::Converted));
    // One notice after two ends shows that the first added none, and that the window's state is
    // asked at each end, not once at construction.
    ASSERT_EQ(f.notifier.notices.size(), 1u);

    // Without a notifier (a terminal) nothing is shown, and without a window nothing is active.
    test::FakeSleepInhibitor inhibitor;
    test::FakeNotifier notifier;
    RecordingFace face;
    CRipDesktop windowless(face, inhibitor, &notifier, nullptr);
    // No RipStarted comes before this, so the notice does not depend on a hold being in place.
    windowless.RipEnded(Ended(RipOutcome::GivenUp));
    EXPECT_EQ(notifier.notices.size(), 1u);
}

TEST(RipDesktop, EachEndSaysHowTheRipEnded) {
    // Where notice is false, the three texts are never compared; summary then only labels a
    // failure.
    struct Case {
        RipOutcome outcome;
        bool notice;
        const char* summary;
        const char* body;
        const char* folder;
    };
    const Case cases[] = {
        {RipOutcome::Converted, true, "Ripping Completed", "MOVIE.mpg", "C:\\Converted Videos"},
        {RipOutcome::Stopped, true, "Ripping Stopped",
         "Ripping Stopped at 40%: nothing was written", ""},
        {RipOutcome::GivenUp, true, "Ripping Failed", "Ripping Failed: the disc could not be read",
         ""},
        {RipOutcome::Cancelled, false, "", "", ""},
        {RipOutcome::None, false, "", "", ""},
    };
    for (const Case& c : cases) {
        RipReport report = Ended(c.outcome);
        if (c.outcome == RipOutcome::GivenUp) report.reason = "the disc could not be read";
        const auto notice = RipEndNotice(report);
        // Must be an ASSERT: it leaves the test before a missing notice could be dereferenced
        // below.
        ASSERT_EQ(notice.has_value(), c.notice) << c.summary;
        if (!notice) continue;
        EXPECT_EQ(notice->summary, c.summary);
        EXPECT_EQ(notice->body, c.body);
        EXPECT_EQ(notice->folder, c.folder);
    }
    // A file at a drive's root opens the root itself.
    RipReport atRoot = Ended(RipOutcome::Converted);
    // Cutting before the last backslash would leave "C:", which Windows takes as the current
    // folder of that drive, so the backslash has to stay.
    atRoot.outputFile = "C:\\MOVIE.mpg";
    EXPECT_EQ(RipEndNotice(atRoot)->folder, "C:\\");
}

}  // namespace
}  // namespace zentavo
