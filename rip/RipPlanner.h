// The rip planner: turns the Start command into conversion jobs for the media engine, watches
// each job through the progress timer, repeats failed attempts, and finishes or stops the rip
// with the after-rip actions. A plain state machine: the main window forwards its Start and
// Stop commands and the progress timer's ticks to the handlers here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/DriveControl.h"
#include "platform/Drives.h"
#include "platform/LastError.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBox.h"
#include "platform/Movie.h"
#include "platform/OutputFiles.h"
#include "platform/Power.h"
#include "platform/PreviewWindow.h"
#include "platform/SaveDialog.h"
#include "platform/Shell.h"
#include "platform/Sleeper.h"
#include "platform/Timer.h"
#include "rip/ChainText.h"
#include "rip/RipState.h"
#include "settings/EncodingProfile.h"

namespace zentavo {

class CCatalogue;
class CDvdDisc;

// The outside world of a rip; every reference must outlive the planner.
struct RipServices {
    IMovieVariables& movie;  // the main movie
    IMessageBox& messageBox;
    ISaveDialog& saveDialog;
    IOutputFiles& files;
    IDrives& drives;
    ITimers& timers;
    IPreviewWindow& preview;
    IMediaEngine& engine;  // the engine control inside the preview window
    IDriveControl& driveControl;
    IShell& shell;
    IPower& power;
    ISleeper& sleeper;
    ILastError& lastError;
};

class CRipPlanner {
  public:
    // catalogue (with its disc) and profile are the main window's; appName captions the
    // messages that have no caption of their own.
    CRipPlanner(CCatalogue& catalogue, CEncodingProfile& profile, const RipServices& services,
                std::string appName);
    CRipPlanner(const CRipPlanner&) = delete;
    CRipPlanner& operator=(const CRipPlanner&) = delete;

    // The Start command; driveLetter 0 searches every drive.
    void StartRip(char driveLetter);
    void StartNextJob();
    void SubmitJob(const std::string& mrl, const std::string& chainText);

    // The progress timer's tick.
    void PollProgress();
    // The Stop command.
    void StopRip();
    void FinishRip();
    void ResetRip();

    void RunAfterRipActions();
    void ShutDownSystem();

    // The rip's part of the main window's shutdown: no timer, no job, the tray free.
    bool ShutdownActivity();

    // The main window's timer handler forwards every tick here.
    void OnTimer(std::uint32_t timerId) {
        if (timerId == kProgressTimerId) PollProgress();
    }

    // How the last rip ended; None again from each Start command on.
    RipOutcome LastOutcome() const { return lastOutcome_; }

    RipState& State() { return state_; }
    const RipState& State() const { return state_; }

  private:
    class HandlerScope {
      public:
        explicit HandlerScope(CRipPlanner& planner) : planner_(planner) {
            ++planner_.handlerDepth_;
        }
        ~HandlerScope() { --planner_.handlerDepth_; }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

      private:
        CRipPlanner& planner_;
    };

    // Where this attempt writes: where the failed attempt before it wrote, or the path formed
    // from the volume label as ChooseTarget settles it. outputPath follows what is known so
    // far, for the message of a failure on the way.
    std::optional<JobTarget> TargetOfAttempt(const std::string& discFolder,
                                             const std::string& extension, std::string& outputPath);
    // The path formed from the label, unless the user declines to overwrite an existing file
    // and picks another in the save dialog; nothing when the dialog is cancelled.
    std::optional<JobTarget> ChooseTarget(const std::string& formedPath,
                                          const std::string& extension);
    void AttemptEnded();
    // Whether the attempt that just ended converted the job, by the engine's word on it.
    bool AttemptConverted();
    // An attempt that converted nothing: repeated, or the user is asked.
    void AttemptFailed(bool discPresent);
    bool DiscStillPresent();
    // Reports a failure and moves past the current job.
    void GiveUpJob(const std::string& message);
    void ClearProgress();
    void StopProgressTimer();
    void AllowMediaRemoval();
    void ShowError(const std::string& text);

    CCatalogue& catalogue_;
    CDvdDisc& disc_;
    CEncodingProfile& profile_;
    RipServices io_;
    std::string appName_;
    RipState state_;
    RipOutcome lastOutcome_ = RipOutcome::None;
    // The output path of the current job came from the save dialog, so a repeated attempt
    // keeps it and its extension's codecs.
    bool targetChosen_ = false;
    // Depth of planner handlers on the stack. A modal box inside one lets timer ticks through;
    // those ticks must not start a poll in the middle of the handler.
    int handlerDepth_ = 0;
};

}  // namespace zentavo
