// The main movie's rip variables.
#include "rip/MovieRipView.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/Text.h"
#include "rip/ChainText.h"
#include "rip/RipTexts.h"

namespace zentavo {

namespace {

// Rounds to the nearest second, halves upward, so 59.5 gives "60"; a negative time is raised to 0
// first and gives "0".
std::string WholeSeconds(double seconds) {
    return std::to_string(std::llround(std::max(0.0, seconds)));
}

// An outcome of None leaves the switch and gives the same empty word that RipStarted writes while
// a rip is under way.
const char* OutcomeWord(RipOutcome outcome) {
    switch (outcome) {
        case RipOutcome::None:
            break;
        case RipOutcome::Converted:
            return "converted";
        case RipOutcome::GivenUp:
            return "given up";
        case RipOutcome::Stopped:
            return "stopped";
        case RipOutcome::Cancelled:
            return "cancelled";
    }
    return "";
}

}  // namespace

void CMovieRipView::RipStarted(const RipReport& report) {
    // Clears the word left by the previous rip, which would otherwise stand beside the new rip's
    // times until RipEnded.
    movie_.SetVariable(vars::kRipOutcome, "");
    ShowTimes(report);
    movie_.SetVariable(vars::kStopButton, "0");
}

void CMovieRipView::ProgressChanged(const RipReport& report) {
    ShowTimes(report);
    movie_.SetVariable(vars::kProgressBar, Format("%d", report.percent));
    movie_.SetVariable(vars::kProgressText, texts::kRipping + Format("%d", report.percent) + "%");
}

void CMovieRipView::ShowTimes(const RipReport& report) {
    movie_.SetVariable(vars::kElapsedTime, WholeSeconds(report.elapsedSeconds));
    // Without an estimate the variable is emptied, which keeps "not known" apart from "0", no time
    // left.
    movie_.SetVariable(vars::kTimeLeft,
                       report.secondsLeft ? WholeSeconds(*report.secondsLeft) : std::string());
}

// The elapsed and remaining times keep their last values here.
void CMovieRipView::ProgressCleared(const RipReport&) {
    movie_.SetVariable(vars::kProgressBar, "0");
    movie_.SetVariable(vars::kProgressText, "");
}

// Replaces the line only; the bar keeps its width until the next progress or clearing call.
void CMovieRipView::AttemptRepeated(const RipReport& report) {
    movie_.SetVariable(vars::kProgressText, AttemptFailedText(report));
}

void CMovieRipView::RipEnded(const RipReport& report) {
    // Only the button is reset, so the results of an earlier rip stay shown.
    if (report.outcome == RipOutcome::None) {  // nothing was running
        movie_.SetVariable(vars::kStopButton, "1");
        return;
    }
    ShowTimes(report);
    const bool converted = report.outcome == RipOutcome::Converted;
    // Name, size and length are emptied unless the rip converted, so no earlier rip's file is
    // shown beside this outcome.
    movie_.SetVariable(vars::kOutputName, converted ? FileName(report.outputFile) : "");
    movie_.SetVariable(vars::kOutputSize,
                       converted ? std::to_string(report.bytesWritten) : std::string());
    movie_.SetVariable(vars::kOutputLength,
                       converted ? std::to_string(report.convertedSeconds) : std::string());
    movie_.SetVariable(vars::kRipOutcome, OutcomeWord(report.outcome));
    movie_.SetVariable(vars::kStopButton, "1");
    // The bar is filled for a stopped, cancelled or given up rip too; the outcome word and the
    // text tell them apart.
    movie_.SetVariable(vars::kProgressBar, "100");
    movie_.SetVariable(vars::kProgressText, RipEndText(report));
}

// Any other value, the empty one included, counts as off.
bool PreviewSwitchOn(const std::string& value) {
    return EqualsNoCase(value, "true") || EqualsNoCase(value, "1");
}

}  // namespace zentavo
