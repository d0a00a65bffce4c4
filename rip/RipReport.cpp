// What the rip's record says in words: why an attempt failed, how a rip ended, and the estimate
// of the time left.
#include "rip/RipReport.h"

#include "base/Format.h"
#include "rip/ChainText.h"
#include "rip/RipTexts.h"

namespace zentavo {

namespace {

// What an unfinished rip left behind.
std::string Left(const RipReport& report) {
    // A kept file takes precedence over the removed flag; megabytes are decimal, so 734003200
    // bytes read as "734.0 MB".
    if (!report.keptFile.empty())
        return Format("%.1f MB kept as ", static_cast<double>(report.bytesWritten) / 1e6) +
               FileName(report.keptFile);
    if (report.unplayableRemoved) return "the unfinished file could not be played and was removed";
    return "nothing was written";
}

}  // namespace

// The words start in lower case and carry no full stop because RipEndText and AttemptFailedText
// place a reason after a colon.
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
    // Without engine words the brackets are left out too, so no empty "()" shows.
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
            // Left is added unconditionally here, so a stop at 40 with no file kept or removed
            // reads "Ripping Stopped at 40%: nothing was written".
            return Format("%s at %d%%: ", texts::kStoppedAt, report.percent) + Left(report);
        case RipOutcome::GivenUp: {
            std::string text = texts::kFailed;
            if (!report.reason.empty()) text += ": " + report.reason;
            // The test keeps Left from reaching its "nothing was written" fallback, so a rip given
            // up with no file ends after its reason.
            if (!report.keptFile.empty() || report.unplayableRemoved) text += "; " + Left(report);
            return text;
        }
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
    // Zero percent gives no pace and would divide by zero below.
    if (percent <= 0 || elapsed < 0) return std::nullopt;
    // Readings above 100 would otherwise give a negative time.
    if (percent >= 100) return 0.0;
    // At 25 percent after 60 seconds this gives 60 * 75 / 25 = 180; elapsed being a double keeps
    // the division from truncating.
    return elapsed * (100 - percent) / percent;
}

}  // namespace zentavo
