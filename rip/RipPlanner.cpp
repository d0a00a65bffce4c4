// Composing a rip's job and handing it to the engine: the Start command, StartNextJob and
// SubmitJob.
#include "rip/RipPlanner.h"

#include <exception>
#include <optional>
#include <vector>

#include "disc/DiscPaths.h"
#include "disc/DriveLock.h"
#include "disc/DvdDisc.h"
#include "rip/ChainText.h"
#include "rip/RipTexts.h"
#include "settings/SettingsText.h"

namespace zentavo {

CRipPlanner::CRipPlanner(CDvdDisc& disc, CEncodingProfile& profile, const RipServices& services,
                         std::string appName)
    : disc_(disc), profile_(profile), io_(services), appName_(std::move(appName)) {}

void CRipPlanner::StartRip(char driveLetter) {
    if (state_.ripActive) return;
    const HandlerScope scope(*this);
    state_.ripActive = true;
    state_.jobCount = 1;
    while (!disc_.FindDvdDrive(driveLetter)) {
        if (io_.messageBox.Show(texts::kDvdNotFound, appName_, MessageButtons::RetryCancel,
                                MessageIcon::Stop) != MessageAnswer::Retry) {
            state_.ripActive = false;
            return;
        }
    }
    disc_.LoadFolder(std::string(disc_.GetDiscFolder()));

    const std::string preview = io_.movie.GetVariable(vars::kPreview);
    state_.previewEnabled = EqualsNoCase(preview, "true") || EqualsNoCase(preview, "1");
    io_.movie.SetVariable(vars::kStopButton, "0");
    state_.ripActive = true;
    if (profile_.options.lockDriveWhileRipping == 1)
        SetMediaRemovalLock(io_.driveControl, disc_.GetDiscFolder(), true);
    StartNextJob();
}

void CRipPlanner::StartNextJob() {
    const HandlerScope scope(*this);
    std::string outputPath;
    std::string mrl;
    std::string chain;
    try {
        if (state_.jobNumber <= 0) {
            state_.jobNumber = 0;
            state_.convertedCount = 0;
        } else if (state_.jobNumber > 1) {
            FinishRip();
            return;
        }
        const std::string discFolder = disc_.GetDiscFolder();
        if (state_.jobNumber <= 0) ++state_.jobNumber;
        const std::string drive = DrivePart(discFolder);
        mrl = DiscMrl(discFolder);

        const std::string extension = ContainerOutput(profile_);
        // Codecs switched by the save dialog's extension hold for this job only.
        CEncodingProfile job = profile_;
        if (state_.retryCount != 0 && !state_.currentJobTarget.empty()) {
            // A repeated attempt writes where the failed one did: a new name from the label
            // (a disc gone meanwhile has none) would overwrite another file without a question,
            // and would forget a name the user chose instead of overwriting.
            outputPath = state_.currentJobTarget;
            if (targetChosen_) ApplyExtensionOverride(job, FileExtension(outputPath));
        } else {
            targetChosen_ = false;
            // Our volume query raises no critical-error dialog, so nothing needs suppressing.
            const auto volume = io_.drives.GetVolumeInformation(drive + "\\");
            const std::string label = volume ? volume->label : std::string();
            outputPath = Format("%s\\", state_.outputFolder.c_str()) +
                         OutputName(label, state_.jobNumber) + extension;

            if (state_.retryCount == 0 && profile_.options.doNotAskOverwrite == 0 &&
                io_.files.Exists(outputPath)) {
                const MessageAnswer answer = io_.messageBox.Show(
                    Format(texts::kAlreadyExist, outputPath.c_str()), texts::kAlreadyExistCaption,
                    MessageButtons::YesNo, MessageIcon::None);
                if (answer != MessageAnswer::Yes) {
                    SaveFileRequest request;
                    request.initialFileName = SuggestedNewName(outputPath);
                    request.defaultExtension = extension;
                    request.filter = texts::kSaveFilter;
                    const std::optional<std::string> chosen =
                        io_.saveDialog.GetSaveFileName(request);
                    if (!chosen) {
                        state_.retryCount = 0;
                        state_.ripActive = false;
                        ++state_.jobNumber;
                        StartNextJob();
                        return;
                    }
                    outputPath = *chosen;
                    targetChosen_ = true;
                    ApplyExtensionOverride(job, FileExtension(outputPath));
                }
            }
        }
        chain = ChainText(job, outputPath,
                          state_.previewEnabled ? ChainForm::Duplicate : ChainForm::Standard);
        state_.currentJobTarget = outputPath;
    } catch (const std::exception&) {
        const std::uint32_t code = io_.lastError.Code();
        // Outside this range the job is not one of the rip's; the rip then waits for Stop.
        if (state_.jobNumber >= 0 && state_.jobNumber <= state_.jobCount - 1)
            GiveUpJob(
                Format(texts::kErrorInRippingFile, outputPath.c_str(), static_cast<int>(code)));
        return;
    }
    if (state_.retryCount != 0 && !DiscStillPresent()) {
        // The engine opens the output before the disc: a repeat without the disc would only
        // empty the file the last attempt wrote.
        AttemptFailed(false);
        return;
    }
    SubmitJob(mrl, chain);
}

void CRipPlanner::SubmitJob(const std::string& mrl, const std::string& chainText) {
    const HandlerScope scope(*this);
    bool submitted = false;
    try {
        if (io_.preview.Exists()) io_.preview.Destroy();
        const std::vector<std::string> options{chainText};
        if (io_.preview.Create()) {
            if (state_.previewEnabled) io_.preview.Show();
            io_.sleeper.Sleep(500);
            io_.engine.addTarget(mrl, options, kAddTargetReplaceAndPlay, kPlaylistEnd);
            if (state_.progressTimer == 0)
                state_.progressTimer =
                    io_.timers.SetTimer(kProgressTimerId, kProgressTimerPeriodMs);
            submitted = true;
        }
    } catch (const std::exception&) {
    }
    if (!submitted) GiveUpJob(Format(texts::kErrorOccur, static_cast<int>(io_.lastError.Code())));
}

void CRipPlanner::GiveUpJob(const std::string& message) {
    ShowError(message);
    state_.retryCount = 0;
    ++state_.jobNumber;
    ClearProgress();
    StopProgressTimer();
    StartNextJob();
}

void CRipPlanner::ShowError(const std::string& text) {
    io_.messageBox.Show(text, appName_, MessageButtons::Ok, MessageIcon::None);
}

}  // namespace zentavo
