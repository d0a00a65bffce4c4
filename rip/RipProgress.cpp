// Watching a job: the progress poll, repeated attempts, the Stop command and the end of a rip.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "disc/DvdDisc.h"
#include "rip/OutputCheck.h"
#include "rip/RipPlanner.h"
#include "rip/RipTexts.h"

namespace zentavo {

void CRipPlanner::PollProgress() {
    if (handlerDepth_ > 0) return;  // a tick under a box of another handler
    const HandlerScope scope(*this);
    try {
        const std::int32_t time = io_.engine.Time();
        const float position = io_.engine.Position();
        if (position < 0.0f && time < 0) {
            AttemptEnded();
        } else if (position > 0.0f && time > 0) {
            // Cut toward zero; a nonsense reading far above 1 must not overflow the int.
            const int percent = static_cast<int>(std::min(position * 100, 2.0e9f));
            const double now = io_.clock.Seconds();
            report_.percent = percent;
            report_.convertedSeconds = time;
            report_.elapsedSeconds = now - ripStartedAt_;
            report_.secondsLeft = SecondsLeft(percent, now - attemptStartedAt_);
            state_.progressSeen = true;
            io_.observer.ProgressChanged(report_);
        }
    } catch (const std::exception&) {
        GiveUpJob(Format(texts::kErrorWhileProgress, static_cast<int>(io_.lastError.Code())));
    }
}

void CRipPlanner::EngineEnded() {
    if (!attemptRunning_) return;
    // Under a box of another handler the poll does nothing: the next tick finds the end.
    PollProgress();
}

void CRipPlanner::AttemptEnded() {
    attemptRunning_ = false;
    StopProgressTimer();
    io_.engine.stop();
    io_.engine.playlistClear();
    // Asked after the stop: a muxer writes its last bytes (an MP4 index) only then, and a full
    // disk may refuse them.
    state_.attemptOutcome = io_.engine.Outcome();
    report_.reason.clear();
    const bool converted = AttemptConverted() && GiveFinalName();
    state_.progressSeen = false;
    if (!converted) {
        report_.failure = state_.attemptOutcome;
        if (report_.reason.empty())
            report_.reason = FailureReason(state_.attemptOutcome, io_.engine.Reason());
        AttemptFailed(DiscStillPresent());
        return;
    }
    ++state_.convertedCount;
    ++state_.jobNumber;
    state_.retryCount = 0;
    ClearProgress();
    StartNextJob();
}

bool CRipPlanner::AttemptConverted() {
    switch (state_.attemptOutcome) {
        case JobOutcome::Ended:
        case JobOutcome::Running:  // an engine that cannot tell: its progress has to do
            break;
        case JobOutcome::ReadError:
        case JobOutcome::WriteError:
        case JobOutcome::MissingCodec:
        case JobOutcome::Failed:
            return false;
    }
    if (state_.progressSeen) return true;
    // A short job converts before the first tick of the progress timer: what it wrote counts.
    // The disc folder is not asked: the engine reads on through the files it holds open, so a
    // folder gone afterwards says nothing of what was converted.
    const std::optional<std::uint64_t> size = io_.files.FileSize(state_.currentJobPartial);
    return state_.attemptOutcome == JobOutcome::Ended && size && *size > 0;
}

bool CRipPlanner::GiveFinalName() {
    const std::string& partial = state_.currentJobPartial;
    switch (InspectOutput(io_.files, partial)) {
        case OutputState::Playable:
            break;
        case OutputState::Missing:
        case OutputState::Empty:
            state_.attemptOutcome = JobOutcome::WriteError;
            report_.reason = "the media engine wrote nothing";
            return false;
        case OutputState::NoIndex:
            // The muxer writes an MP4's index when it closes the file: a full disk refuses it
            // without the engine noticing.
            state_.attemptOutcome = JobOutcome::WriteError;
            report_.reason = "the video file could not be written to its end (it has no index)";
            return false;
        case OutputState::NoVideo:
            // A muxer that refuses the video stream writes the sound alone, and says so only
            // in passing.
            state_.attemptOutcome = JobOutcome::MissingCodec;
            report_.reason = "the video file holds no video: the muxer refused the video stream";
            return false;
    }
    // Yes to the overwrite question (or no question asked) replaces the file of that name now,
    // and only now: until the rip has converted, the old file stays as it was.
    if (!io_.files.RenameFile(partial, state_.currentJobTarget, true)) {
        state_.attemptOutcome = JobOutcome::WriteError;
        report_.reason = "the converted file could not be given its name";
        return false;
    }
    state_.currentJobPartial.clear();
    return true;
}

void CRipPlanner::SettleUnfinished() {
    const std::string partial = std::exchange(state_.currentJobPartial, std::string());
    if (partial.empty()) return;
    switch (InspectOutput(io_.files, partial)) {
        case OutputState::Missing:
            return;
        case OutputState::Empty:
            io_.files.RemoveFile(partial);
            return;
        case OutputState::NoIndex:
            io_.files.RemoveFile(partial);
            report_.unplayableRemoved = true;
            return;
        case OutputState::NoVideo:  // the sound of the disc is still worth something
        case OutputState::Playable:
            break;
    }
    for (int n = 1; n <= kFreeNameLimit; ++n) {
        const std::string kept = IncompleteName(state_.currentJobTarget, n);
        if (!io_.files.Exists(kept) && io_.files.RenameFile(partial, kept, false)) {
            report_.keptFile = kept;
            return;
        }
    }
    report_.keptFile = partial;  // no free name: it stays under the partial one
}

void CRipPlanner::AttemptFailed(bool discPresent) {
    io_.sleeper.Sleep(200);
    // Without its disc a repeat cannot succeed, and the engine would empty the file the last
    // attempt wrote before finding the disc gone: the user is asked at once.
    const bool repeated = state_.retryCount < kSilentRetries && discPresent;
    if (repeated) {
        ++state_.retryCount;
    } else if (AskTryAgain()) {
        state_.retryCount = kRetryAfterTryAgain;
        report_.attemptsAllowed = report_.attempt + kSilentRetries - kRetryAfterTryAgain + 1;
    } else {
        SettleUnfinished();
        state_.retryCount = 0;
        ++state_.jobNumber;
    }
    ClearProgress();
    if (repeated) io_.observer.AttemptRepeated(report_);
    StartNextJob();
}

bool CRipPlanner::AskTryAgain() {
    const DialogTime paused(*this);
    return io_.questions.Ask(RipQuestion::TryAgainOrFinish, texts::kRetryQuestion,
                             texts::kRetryCaption, MessageButtons::YesNo,
                             MessageIcon::Question) == MessageAnswer::Yes;
}

bool CRipPlanner::DiscStillPresent() {
    const std::string folder = disc_.GetDiscFolder();
    if (folder.empty()) return true;  // nothing to look at; the engine's word stands
    // A copied disc is looked for in its folder, a disc in a drive in that drive alone.
    const DiscPlace place = disc_.Place();
    return disc_.FindDisc(place.folder.empty() ? DiscPlace{folder[0], ""} : place);
}

void CRipPlanner::StopRip() {
    const HandlerScope scope(*this);
    attemptRunning_ = false;
    try {
        io_.engine.stop();
    } catch (const std::exception&) {
        // Stopping what may not run: the reset below leaves the engine empty either way.
    }
    if (state_.previewEnabled) io_.preview.Hide();
    const bool running = state_.ripActive;
    // The engine has let go of the file: a stopped rip's muxer has closed it.
    SettleUnfinished();
    if (running) ++state_.convertedCount;
    ReportEnd(running, RipOutcome::Stopped);
    if (running) RunAfterRipActions(RipOutcome::Stopped);
    ResetRip();
}

void CRipPlanner::FinishRip() {
    const HandlerScope scope(*this);
    if (state_.previewEnabled) io_.preview.Hide();
    const bool ended = state_.Phase() == RipPhase::Running || state_.Phase() == RipPhase::Complete;
    RipOutcome outcome = RipOutcome::GivenUp;
    if (state_.convertedCount > 0)
        outcome = RipOutcome::Converted;
    else if (cancelled_)
        outcome = RipOutcome::Cancelled;
    ReportEnd(ended, outcome);
    if (ended && state_.ripActive) RunAfterRipActions(outcome);
    ResetRip();
}

void CRipPlanner::ResetRip() {
    attemptRunning_ = false;
    ClearProgress();
    StopProgressTimer();
    try {
        io_.engine.playlistClear();
    } catch (const std::exception&) {
        // An engine that cannot clear holds nothing the next job could trip over: addTarget
        // replaces the playlist.
    }
    state_.jobNumber = 0;  // RipPhase::Idle
    state_.convertedCount = 0;
    state_.retryCount = 0;
    state_.ripActive = false;
    // Progress belongs to one attempt; a later rip must earn its own.
    state_.progressSeen = false;
    state_.attemptOutcome = JobOutcome::Running;
    targetChosen_ = false;
    cancelled_ = false;
    AllowMediaRemoval();
}

bool CRipPlanner::ShutdownActivity() {
    attemptRunning_ = false;
    StopProgressTimer();
    state_.jobNumber = kWindowClosed;
    state_.jobCount = kWindowClosed;
    state_.convertedCount = kWindowClosed;
    AllowMediaRemoval();
    return true;
}

void CRipPlanner::ClearProgress() {
    report_.percent = 0;
    report_.secondsLeft.reset();
    io_.observer.ProgressCleared(report_);
}

void CRipPlanner::ReportEnd(bool ended, RipOutcome outcome) {
    report_.activity = RipActivity::Idle;
    report_.secondsLeft.reset();
    if (!ended) {
        // Nothing ran: the record keeps how the last rip ended.
        RipReport nothing = report_;
        nothing.outcome = RipOutcome::None;
        io_.observer.RipEnded(nothing);
        return;
    }
    report_.elapsedSeconds = io_.clock.Seconds() - ripStartedAt_;
    report_.outcome = outcome;
    // A stopped rip ends where its last reading was; a converted one at its end.
    if (outcome == RipOutcome::Converted) report_.percent = 100;
    if (outcome != RipOutcome::Stopped && outcome != RipOutcome::Converted) report_.percent = 0;
    if (outcome != RipOutcome::GivenUp) report_.reason.clear();
    report_.bytesWritten = 0;
    const std::string& result =
        outcome == RipOutcome::Converted ? state_.currentJobTarget : report_.keptFile;
    if (outcome == RipOutcome::Cancelled) {
        report_.keptFile.clear();
        report_.unplayableRemoved = false;
    } else if (!result.empty()) {
        report_.bytesWritten = io_.files.FileSize(result).value_or(0);
    }
    io_.observer.RipEnded(report_);
}

void CRipPlanner::StopProgressTimer() {
    if (state_.progressTimer == 0) return;
    io_.timers.KillTimer(state_.progressTimer);
    state_.progressTimer = 0;
}

}  // namespace zentavo
