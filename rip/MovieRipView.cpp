// The main movie's rip variables.
#include "rip/MovieRipView.h"

#include "base/Format.h"
#include "base/Text.h"
#include "rip/RipTexts.h"

namespace zentavo {

void CMovieRipView::RipStarted(const RipReport&) {
    movie_.SetVariable(vars::kStopButton, "0");
}

void CMovieRipView::ProgressChanged(const RipReport& report) {
    movie_.SetVariable(vars::kProgressBar, Format("%d", report.percent));
    movie_.SetVariable(vars::kProgressText, texts::kRipping + Format("%d", report.percent) + "%");
}

void CMovieRipView::ProgressCleared(const RipReport&) {
    movie_.SetVariable(vars::kProgressBar, "0");
    movie_.SetVariable(vars::kProgressText, "");
}

void CMovieRipView::RipEnded(const RipReport& report) {
    movie_.SetVariable(vars::kStopButton, "1");
    if (report.outcome == RipOutcome::None) return;
    movie_.SetVariable(vars::kProgressBar, "100");
    movie_.SetVariable(vars::kProgressText,
                       report.outcome == RipOutcome::Stopped ? texts::kStopped : texts::kCompleted);
}

bool PreviewSwitchOn(const std::string& value) {
    return EqualsNoCase(value, "true") || EqualsNoCase(value, "1");
}

}  // namespace zentavo
