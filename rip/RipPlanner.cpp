// Composing a rip's job and handing it to the engine: the Start command, StartNextJob and
// SubmitJob.
//
// By default a rip converts what the engine picks from the disc the catalogue shows: the MRL
// names the drive, or the folder of a copied disc, and nothing else. When the user chose to
// convert the title of the tree, the part chosen goes to the engine as an item option of its
// own beside the chain text, which is the same for both.
#include "rip/RipPlanner.h"

#include <exception>
#include <optional>
#include <vector>

#include "base/Format.h"
#include "base/Text.h"
#include "disc/DriveLock.h"
#include "disc/DvdDisc.h"
#include "rip/ChainText.h"
#include "rip/RipTexts.h"

namespace zentavo {

CRipPlanner::CRipPlanner(CDvdDisc& disc, DiscReload reload, CEncodingProfile& profile,
                         const RipServices& services, std::string appName)
    : disc_(disc),
      reload_(std::move(reload)),
      profile_(profile),
      io_(services),
      appName_(std::move(appName)) {
    // The engine's end of an item is the attempt's end: the progress timer would see it only
    // on its next tick, up to a second later, for every job.
    io_.engine.SetEndListener([this] { EngineEnded(); });
}

CRipPlanner::~CRipPlanner() {
    io_.engine.SetEndListener({});
}

void CRipPlanner::StartRip(const DiscPlace& place, bool preview) {
    if (state_.ripActive) return;
    const HandlerScope scope(*this);
    report_ = RipReport{};
    report_.attemptsAllowed = kSilentRetries + 1;
    cancelled_ = false;
    state_.ripActive = true;
    state_.jobCount = kOnlyJob;
    while (!disc_.FindDisc(place)) {
        if (io_.questions.Ask(RipQuestion::DiscNotFound, texts::kDvdNotFound, appName_,
                              MessageButtons::RetryCancel,
                              MessageIcon::Stop) != MessageAnswer::Retry) {
            state_.ripActive = false;
            return;
        }
    }
    // The rip goes on whatever the reload finds: the engine reads the disc folder itself.
    if (reload_) reload_(disc_.GetDiscFolder());
    part_.reset();
    if (choosePart_) {
        PartFound chosen = choosePart_();
        if (!chosen.error.empty()) {
            state_.ripActive = false;
            ShowError(chosen.error);
            return;
        }
        part_ = std::move(chosen.part);
    }

    state_.previewEnabled = preview;
    ripStartedAt_ = io_.clock.Seconds();
    report_.activity = RipActivity::Converting;
    io_.observer.RipStarted(report_);
    state_.ripActive = true;
    if (profile_.options.lockDriveWhileRipping == 1)
        SetMediaRemovalLock(io_.driveControl, disc_.GetDiscFolder(), true);
    StartNextJob();
}

void CRipPlanner::StartNextJob() {
    const HandlerScope scope(*this);
    std::string outputPath;
    RipJob job;
    try {
        switch (state_.Phase()) {
            case RipPhase::Complete:
                FinishRip();
                return;
            case RipPhase::Closed:
            case RipPhase::Idle:
                state_.jobNumber = kOnlyJob;
                state_.convertedCount = 0;
                break;
            case RipPhase::Running:  // a repeated attempt
                break;
        }
        const std::string discFolder = disc_.GetDiscFolder();
        const std::string extension = ContainerOutput(profile_);

        const std::optional<JobTarget> target = TargetOfAttempt(discFolder, extension, outputPath);
        if (!target) {
            // The user cancelled the save dialog: the rip ends without after-rip actions.
            cancelled_ = true;
            state_.retryCount = 0;
            state_.ripActive = false;
            ++state_.jobNumber;
            StartNextJob();
            return;
        }
        targetChosen_ = target->chosen;
        JobTarget written = *target;
        written.written = PartialOfAttempt(target->path);
        job = ComposeJob(profile_, discFolder, written,
                         state_.previewEnabled ? ChainForm::Duplicate : ChainForm::Standard);
        state_.currentJobTarget = outputPath;
        state_.currentJobPartial = written.written;
        report_.outputFile = outputPath;
    } catch (const std::exception&) {
        // The job is given up with its message, and the rip ends through the next job. (Only a
        // job numbered below the rip's count used to be: the only job is numbered before it is
        // composed, so its failure showed nothing and the rip waited for Stop for ever.)
        const std::uint32_t code = io_.lastError.Code();
        GiveUpJob(Format(texts::kErrorInRippingFile, outputPath.c_str(), static_cast<int>(code)));
        return;
    }
    if (state_.retryCount != 0 && !DiscStillPresent()) {
        // The engine opens the output before the disc: a repeat without the disc would only
        // empty the file the last attempt wrote.
        AttemptFailed(false);
        return;
    }
    SubmitJob(job.mrl, job.chainText);
}

std::optional<JobTarget> CRipPlanner::TargetOfAttempt(const std::string& discFolder,
                                                      const std::string& extension,
                                                      std::string& outputPath) {
    if (state_.retryCount != 0 && !state_.currentJobTarget.empty()) {
        // A repeated attempt writes where the failed one did: a new name from the label (a disc
        // gone meanwhile has none) would overwrite another file without a question, and would
        // forget a name the user chose instead of overwriting.
        outputPath = state_.currentJobTarget;
        return JobTarget{outputPath, targetChosen_, {}};
    }
    // Our volume query raises no critical-error dialog, so nothing needs suppressing.
    const auto volume = io_.drives.GetVolumeInformation(DrivePart(discFolder) + "\\");
    outputPath = DefaultOutputPath(state_.outputFolder, volume ? volume->label : "",
                                   state_.jobNumber, extension);
    std::optional<JobTarget> target = ChooseTarget(outputPath, extension);
    if (target) outputPath = target->path;
    return target;
}

std::optional<JobTarget> CRipPlanner::ChooseTarget(const std::string& formedPath,
                                                   const std::string& extension) {
    if (state_.retryCount != 0 || profile_.options.doNotAskOverwrite != 0 ||
        !io_.files.Exists(formedPath))
        return JobTarget{formedPath, false, {}};
    const DialogTime paused(*this);
    const MessageAnswer answer =
        io_.questions.Ask(RipQuestion::Overwrite,
                          Format(texts::kAlreadyExist, io_.drives.ShownPath(formedPath).c_str()),
                          texts::kAlreadyExistCaption, MessageButtons::YesNo, MessageIcon::None);
    if (answer == MessageAnswer::Yes) return JobTarget{formedPath, false, {}};  // overwritten

    SaveFileRequest request;
    request.initialFileName = SuggestedNewName(formedPath);
    request.defaultExtension = extension;
    request.filter = texts::kSaveFilter;
    const std::optional<std::string> chosen = io_.saveDialog.GetSaveFileName(request);
    if (!chosen) return std::nullopt;
    return JobTarget{*chosen, true, {}};
}

std::string CRipPlanner::PartialOfAttempt(const std::string& finalPath) {
    // A repeat writes over its own attempt's leftovers rather than beside them.
    if (!state_.currentJobPartial.empty()) return state_.currentJobPartial;
    // A partial name some other file holds (the leftover of a rip killed outright, say) is
    // left alone.
    for (int n = 1; n < kFreeNameLimit; ++n) {
        std::string name = PartialName(finalPath, n);
        if (!io_.files.Exists(name)) return name;
    }
    return PartialName(finalPath, kFreeNameLimit);
}

void CRipPlanner::SubmitJob(const std::string& mrl, const std::string& chainText) {
    const HandlerScope scope(*this);
    bool submitted = false;
    std::uint32_t code = 0;
    try {
        if (io_.preview.Exists()) io_.preview.Destroy();
        std::vector<std::string> options{chainText};
        if (part_) options.push_back(PartOption(*part_));
        if (io_.preview.Create()) {
            if (state_.previewEnabled) io_.preview.Show();
            io_.sleeper.Sleep(500);
            ++report_.attempt;
            report_.convertedSeconds = 0;
            attemptStartedAt_ = io_.clock.Seconds();
            io_.engine.addTarget(mrl, options, kAddTargetReplaceAndPlay, kPlaylistEnd);
            attemptRunning_ = true;
            if (state_.progressTimer == 0)
                state_.progressTimer =
                    io_.timers.SetTimer(kProgressTimerId, kProgressTimerPeriodMs);
            submitted = true;
        }
    } catch (const EngineError& error) {
        // The engine says why; the system's last error may be left over from any call.
        code = static_cast<std::uint32_t>(error.Failure());
    } catch (const std::exception&) {
    }
    if (code == 0) code = io_.lastError.Code();
    if (!submitted) GiveUpJob(Format(texts::kErrorOccur, static_cast<int>(code)));
}

void CRipPlanner::GiveUpJob(const std::string& message) {
    attemptRunning_ = false;
    report_.reason = message;
    SettleUnfinished();
    ShowError(message);
    state_.retryCount = 0;
    ++state_.jobNumber;
    ClearProgress();
    StopProgressTimer();
    StartNextJob();
}

void CRipPlanner::ShowError(const std::string& text) {
    const DialogTime paused(*this);
    io_.messageBox.Show(text, appName_, MessageButtons::Ok, MessageIcon::None);
}

}  // namespace zentavo
