// What a rip tells its front ends: one record of where it stands, how far it is and how it
// ended, handed to an observer at every change, and the questions it asks by name. The main
// movie, the terminal and the tests read this record; nobody reads a movie text back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/MediaEngine.h"
#include "platform/MessageBox.h"

namespace zentavo {

// How the last rip ended.
enum class RipOutcome {
    None,       // no rip has ended since the last start: none ran, or no disc was found
    Converted,  // the job was counted as converted
    GivenUp,    // the job was given up: the user finished after failed attempts, or a step failed
    Stopped,    // the Stop command ended a running rip
    Cancelled,  // the user cancelled the save dialog: nothing was written
};

enum class RipActivity {
    Idle,        // no rip runs
    Converting,  // a job is in the engine, or being repeated
};

struct RipReport {
    RipActivity activity = RipActivity::Idle;
    // Of the current attempt, as the engine reports it: 0 until its first reading.
    int percent = 0;
    // The attempt of the current job, from 1; 0 before the first.
    int attempt = 0;
    // Since the Start command; while the rip runs and after it ended.
    double elapsedSeconds = 0;
    // At the current attempt's pace; nothing before its first reading.
    std::optional<double> secondsLeft;
    // Set once the rip has ended; None while it runs.
    RipOutcome outcome = RipOutcome::None;
    // How the engine ended the last attempt that failed; Running when none did.
    JobOutcome failure = JobOutcome::Running;
    // The letter path the current (or last) job writes to; empty before one was chosen.
    std::string outputFile;
    // Once the rip has ended: the size of what its file holds (0 when there is none).
    std::uint64_t bytesWritten = 0;
    // Once a rip that did not convert has ended: the letter path its unfinished but playable
    // file is kept under, a name that says it is incomplete; empty when none was kept.
    std::string keptFile;
    // The unfinished file could not be played (an MP4 without its index) and was removed.
    bool unplayableRemoved = false;
    // The seconds of the disc the engine had converted at its last reading of this attempt.
    std::int32_t convertedSeconds = 0;
    // Why the last attempt failed, or why the rip was given up, in words a user understands;
    // empty when nothing failed.
    std::string reason;
    // The attempts the current round allows before the user is asked: the first four, then
    // five more after each Try Again.
    int attemptsAllowed = 0;
};

// A front end of the rip. Every call carries the whole record as it stands.
class IRipObserver {
  public:
    virtual ~IRipObserver() = default;
    // The Start command found its disc: the rip runs.
    virtual void RipStarted(const RipReport& report) = 0;
    // A progress reading of the current attempt.
    virtual void ProgressChanged(const RipReport& report) = 0;
    // The progress went back to nothing: between attempts, and once the rip is reset.
    virtual void ProgressCleared(const RipReport& report) = 0;
    // An attempt failed and is repeated without a question (reason says why).
    virtual void AttemptRepeated(const RipReport& report) = 0;
    // The rip is over (outcome None when nothing was running); the after-rip actions follow.
    virtual void RipEnded(const RipReport& report) = 0;
};

// The questions a rip asks, so that a front end may answer one without reading its text.
enum class RipQuestion {
    DiscNotFound,      // retry or cancel
    Overwrite,         // yes or no
    TryAgainOrFinish,  // yes (try again) or no (finish)
};

class IRipQuestions {
  public:
    virtual ~IRipQuestions() = default;
    virtual MessageAnswer Ask(RipQuestion question, const std::string& text,
                              const std::string& caption, MessageButtons buttons,
                              MessageIcon icon) = 0;
};

// The questions as message boxes, as a window asks them.
class MessageBoxQuestions final : public IRipQuestions {
  public:
    explicit MessageBoxQuestions(IMessageBox& box) : box_(box) {}
    MessageAnswer Ask(RipQuestion, const std::string& text, const std::string& caption,
                      MessageButtons buttons, MessageIcon icon) override {
        return box_.Show(text, caption, buttons, icon);
    }

  private:
    IMessageBox& box_;
};

// Why an attempt failed, from the engine's outcome and its own words (which may be empty).
std::string FailureReason(JobOutcome outcome, const std::string& engineReason);

// The line that tells how a rip ended: "Ripping Completed" for a converted one, and texts that
// begin "Ripping Stopped", "Ripping Failed" and "Ripping Cancelled" for the rest; empty for
// outcome None.
std::string RipEndText(const RipReport& report);

// The line shown while a failed attempt is repeated: "Attempt 2 of 4 failed: ...".
std::string AttemptFailedText(const RipReport& report);

// Time left when percent of the attempt took elapsed seconds, at the same pace; nothing before
// any progress.
std::optional<double> SecondsLeft(int percent, double elapsed);

}  // namespace zentavo
