// What the rip's record says in words: why an attempt failed, how a rip ended, and the estimate
// of the time left.
#include "rip/RipReport.h"

#include "base/Format.h"
#include "rip/RipTexts.h"

namespace zentavo {

namespace {

std::string Written(std::uint64_t bytes) {
    if (bytes == 0) return "nothing was written";
    return Format("%.1f MB written", static_cast<double>(bytes) / 1e6);
}

}  // namespace

std::string FailureReason(JobOutcome outcome, const std::string& engineReason) {
    std::string words;
    switch (outcome) {
        case JobOutcome::ReadError:
            words = "the disc could not be read";
            break;
        case JobOutcome::WriteError:
            words = "the video file could not be written";
            break;
        case JobOutcome::MissingCodec:
            words = "the media engine has no encoder or muxer for the chosen settings";
            break;
        case JobOutcome::Failed:
            words = "the media engine reported an error";
            break;
        case JobOutcome::Running:
        case JobOutcome::Ended:
            words = "the media engine wrote nothing";
            break;
    }
    if (!engineReason.empty()) words += " (" + engineReason + ")";
    return words;
}

std::string RipEndText(const RipReport& report) {
    switch (report.outcome) {
        case RipOutcome::None:
            break;
        case RipOutcome::Converted:
            return texts::kCompleted;
        case RipOutcome::Stopped:
            return Format("%s at %d%%: ", texts::kStoppedAt, report.percent) +
                   Written(report.bytesWritten);
        case RipOutcome::GivenUp:
            return report.reason.empty() ? std::string(texts::kFailed)
                                         : std::string(texts::kFailed) + ": " + report.reason;
        case RipOutcome::Cancelled:
            return std::string(texts::kCancelled) + ": nothing was written";
    }
    return "";
}

std::string AttemptFailedText(const RipReport& report) {
    return Format("Attempt %d of %d failed: ", report.attempt, report.attemptsAllowed) +
           report.reason;
}

std::optional<double> SecondsLeft(int percent, double elapsed) {
    if (percent <= 0 || elapsed < 0) return std::nullopt;
    if (percent >= 100) return 0.0;
    return elapsed * (100 - percent) / percent;
}

}  // namespace zentavo
