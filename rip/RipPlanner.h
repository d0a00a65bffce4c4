// The rip planner: turns the Start command into conversion jobs for the media engine, watches
// each job through the progress timer, repeats failed attempts, and finishes or stops the rip
// with the after-rip actions. A plain state machine: the main window forwards its Start and
// Stop commands and the progress timer's ticks to the handlers here, and hears of the rip
// through its observer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "disc/DvdDisc.h"
#include "platform/Clock.h"
#include "platform/DriveControl.h"
#include "platform/Drives.h"
#include "platform/LastError.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBox.h"
#include "platform/OutputFiles.h"
#include "platform/Power.h"
#include "platform/PreviewWindow.h"
#include "platform/SaveDialog.h"
#include "platform/Shell.h"
#include "platform/Sleeper.h"
#include "platform/Timer.h"
#include "rip/ChainText.h"
#include "rip/RipReport.h"
#include "rip/RipState.h"
#include "settings/EncodingProfile.h"
#include "titles/PartChoice.h"

namespace zentavo {

// The outside world of a rip; every reference must outlive the planner.
struct RipServices {
    IRipObserver& observer;    // the rip's face: the main movie, the terminal
    IRipQuestions& questions;  // the questions a rip asks
    IMessageBox& messageBox;   // its error messages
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
    IClock& clock;
};

// Reads the disc folder again before a rip, as a load does: the window's catalogue shows what
// it finds.
using DiscReload = std::function<void(const std::string& discFolder)>;

// What Start converts, asked once the disc has been read again: no part (the whole disc, as
// the engine plays it) or a part of it. An error ends the Start with its message.
using PartChoice = std::function<PartFound()>;

class CRipPlanner {
  public:
    // disc and profile are the main window's; appName captions the messages that have no
    // caption of their own.
    CRipPlanner(CDvdDisc& disc, DiscReload reload, CEncodingProfile& profile,
                const RipServices& services, std::string appName);
    ~CRipPlanner();
    CRipPlanner(const CRipPlanner&) = delete;
    CRipPlanner& operator=(const CRipPlanner&) = delete;

    // The Start command for the disc at place: the drive searched (letter 0: every drive) or
    // the disc folder picked. With preview on, the engine also shows the pictures in the
    // preview window.
    void StartRip(const DiscPlace& place, bool preview = false);
    void StartRip(char driveLetter, bool preview = false) {
        StartRip(DiscPlace{driveLetter, ""}, preview);
    }
    // Without a choice every rip converts the whole disc.
    void SetPartChoice(PartChoice choice) { choosePart_ = std::move(choice); }
    // The part the current or last rip converts; none for the whole disc.
    const std::optional<DiscPart>& Part() const { return part_; }
    void StartNextJob();
    void SubmitJob(const std::string& mrl, const std::string& chainText);

    // The progress timer's tick.
    void PollProgress();
    // The engine's end of the current item: the attempt ends now, as at a tick that finds it
    // ended. Ignored while no attempt runs.
    void EngineEnded();
    // The Stop command.
    void StopRip();
    void FinishRip();
    void ResetRip();

    void RunAfterRipActions(RipOutcome outcome);
    void ShutDownSystem();

    // The rip's part of the main window's shutdown: no timer, no job, the tray free.
    bool ShutdownActivity();

    // The main window's timer handler forwards every tick here.
    void OnTimer(std::uint32_t timerId) {
        if (timerId == kProgressTimerId) PollProgress();
    }

    // How the last rip ended; None again from each Start command on.
    RipOutcome LastOutcome() const { return report_.outcome; }
    // Where the rip stands, as its observer last heard it.
    const RipReport& Report() const { return report_; }

    RipState& State() { return state_; }
    const RipState& State() const { return state_; }

  private:
    // Time the user spends in one of the rip's questions or messages is not the rip's: the
    // rip's and the attempt's clocks move on by it, so that elapsed time and time left leave
    // it out.
    class DialogTime {
      public:
        explicit DialogTime(CRipPlanner& planner)
            : planner_(planner), at_(planner.io_.clock.Seconds()) {}
        ~DialogTime() {
            const double spent = planner_.io_.clock.Seconds() - at_;
            planner_.ripStartedAt_ += spent;
            planner_.attemptStartedAt_ += spent;
        }
        DialogTime(const DialogTime&) = delete;
        DialogTime& operator=(const DialogTime&) = delete;

      private:
        CRipPlanner& planner_;
        double at_;
    };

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
    // The name the engine writes under for this attempt: the one the job's last attempt
    // wrote, or a free partial name beside finalPath.
    std::string PartialOfAttempt(const std::string& finalPath);
    // A converted attempt's file takes its final name; false (with the reason in the report)
    // when it is no playable file of the video asked for, or cannot be named.
    bool GiveFinalName();
    // What an attempt that did not convert leaves: kept under a name that says it is
    // incomplete when a player can open it, else removed.
    void SettleUnfinished();
    void AttemptEnded();
    // Whether the attempt that just ended converted the job, by the engine's word on it.
    bool AttemptConverted();
    // An attempt that converted nothing: repeated, or the user is asked.
    void AttemptFailed(bool discPresent);
    // The question after failed attempts; true for Try Again.
    bool AskTryAgain();
    bool DiscStillPresent();
    // Reports a failure and moves past the current job.
    void GiveUpJob(const std::string& message);
    void ClearProgress();
    // Ends the rip's record with outcome and tells the observer; ended is false when nothing
    // was running, which the observer hears as outcome None.
    void ReportEnd(bool ended, RipOutcome outcome);
    void StopProgressTimer();
    void AllowMediaRemoval();
    void ShowError(const std::string& text);

    CDvdDisc& disc_;
    DiscReload reload_;
    PartChoice choosePart_;
    std::optional<DiscPart> part_;
    CEncodingProfile& profile_;
    RipServices io_;
    std::string appName_;
    RipState state_;
    RipReport report_;
    double ripStartedAt_ = 0;
    double attemptStartedAt_ = 0;
    // The user cancelled the save dialog of the current job.
    bool cancelled_ = false;
    // The output path of the current job came from the save dialog, so a repeated attempt
    // keeps it and its extension's codecs.
    bool targetChosen_ = false;
    // An item of this rip is in the engine: from its addTarget to the attempt's end.
    bool attemptRunning_ = false;
    // Depth of planner handlers on the stack. A modal box inside one lets timer ticks through;
    // those ticks must not start a poll in the middle of the handler.
    int handlerDepth_ = 0;
};

}  // namespace zentavo
