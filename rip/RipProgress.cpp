// Watching a job: the progress poll, repeated attempts, the Stop command and the end of a rip.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "base/Format.h"
#include "disc/DvdDisc.h"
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
            io_.movie.SetVariable(vars::kProgressBar, Format("%d", percent));
            io_.movie.SetVariable(vars::kProgressText,
                                  texts::kRipping + Format("%d", percent) + "%");
            state_.progressSeen = true;
        }
    } catch (const std::exception&) {
        GiveUpJob(Format(texts::kErrorWhileProgress, static_cast<int>(io_.lastError.Code())));
    }
}

void CRipPlanner::AttemptEnded() {
    StopProgressTimer();
    io_.engine.stop();
    io_.engine.playlistClear();
    // Asked after the stop: a muxer writes its last bytes (an MP4 index) only then, and a full
    // disk may refuse them.
    state_.attemptOutcome = io_.engine.Outcome();
    const bool converted = AttemptConverted();
    state_.progressSeen = false;
    if (!converted) {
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
    const std::optional<std::uint64_t> size = io_.files.FileSize(state_.currentJobTarget);
    return state_.attemptOutcome == JobOutcome::Ended && size && *size > 0;
}

void CRipPlanner::AttemptFailed(bool discPresent) {
    io_.sleeper.Sleep(200);
    // Without its disc a repeat cannot succeed, and the engine would empty the file the last
    // attempt wrote before finding the disc gone: the user is asked at once.
    if (state_.retryCount < kSilentRetries && discPresent) {
        ++state_.retryCount;
    } else if (io_.messageBox.Show(texts::kRetryQuestion, texts::kRetryCaption,
                                   MessageButtons::YesNo,
                                   MessageIcon::Question) == MessageAnswer::Yes) {
        state_.retryCount = kRetryAfterTryAgain;
    } else {
        // An empty file is the job's own leftover, and a file cut short by a write error is no
        // result; anything else may be worth keeping.
        if (state_.attemptOutcome == JobOutcome::WriteError ||
            io_.files.FileSize(state_.currentJobTarget) == std::uint64_t{0})
            io_.files.RemoveFile(state_.currentJobTarget);
        state_.retryCount = 0;
        ++state_.jobNumber;
    }
    ClearProgress();
    StartNextJob();
}

bool CRipPlanner::DiscStillPresent() {
    const std::string folder = disc_.GetDiscFolder();
    if (folder.empty()) return true;  // nothing to look at; the engine's word stands
    return disc_.FindDvdDrive(folder[0]);
}

void CRipPlanner::StopRip() {
    const HandlerScope scope(*this);
    try {
        io_.engine.stop();
    } catch (const std::exception&) {
        // Stopping what may not run: the reset below leaves the engine empty either way.
    }
    if (state_.previewEnabled) io_.preview.Hide();
    io_.movie.SetVariable(vars::kStopButton, "1");
    if (state_.ripActive) {
        ++state_.convertedCount;
        io_.movie.SetVariable(vars::kProgressBar, "100");
        io_.movie.SetVariable(vars::kProgressText, texts::kStopped);
        lastOutcome_ = RipOutcome::Stopped;
        RunAfterRipActions();
    }
    ResetRip();
}

void CRipPlanner::FinishRip() {
    const HandlerScope scope(*this);
    io_.movie.SetVariable(vars::kStopButton, "1");
    if (state_.previewEnabled) io_.preview.Hide();
    if (state_.Phase() == RipPhase::Running || state_.Phase() == RipPhase::Complete) {
        io_.movie.SetVariable(vars::kProgressBar, "100");
        io_.movie.SetVariable(vars::kProgressText, texts::kCompleted);
        // Both endings say "Ripping Completed"; only the count tells them apart.
        lastOutcome_ = state_.convertedCount > 0 ? RipOutcome::Converted : RipOutcome::GivenUp;
        if (state_.ripActive) RunAfterRipActions();
    }
    ResetRip();
}

void CRipPlanner::ResetRip() {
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
    AllowMediaRemoval();
}

bool CRipPlanner::ShutdownActivity() {
    StopProgressTimer();
    state_.jobNumber = kWindowClosed;
    state_.jobCount = kWindowClosed;
    state_.convertedCount = kWindowClosed;
    AllowMediaRemoval();
    return true;
}

void CRipPlanner::ClearProgress() {
    io_.movie.SetVariable(vars::kProgressBar, "0");
    io_.movie.SetVariable(vars::kProgressText, "");
}

void CRipPlanner::StopProgressTimer() {
    if (state_.progressTimer == 0) return;
    io_.timers.KillTimer(state_.progressTimer);
    state_.progressTimer = 0;
}

}  // namespace zentavo
