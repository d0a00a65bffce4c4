// The rip as the main movie shows it: the progress bar's width, the progress line and the
// Stop button's state, written from the rip's record, and beside them the times and the
// outcome, so that the movie computes and parses nothing itself.
#pragma once

#include <string>

#include "platform/Movie.h"
#include "rip/RipReport.h"

namespace zentavo {

class CMovieRipView final : public IRipObserver {
  public:
    explicit CMovieRipView(IMovieVariables& movie) : movie_(movie) {}

    void RipStarted(const RipReport& report) override;
    void ProgressChanged(const RipReport& report) override;
    void ProgressCleared(const RipReport& report) override;
    void AttemptRepeated(const RipReport& report) override;
    void RipEnded(const RipReport& report) override;

  private:
    void ShowTimes(const RipReport& report);

    IMovieVariables& movie_;
};

// Whether the main movie's preview switch, as it stores it, is on.
bool PreviewSwitchOn(const std::string& value);

}  // namespace zentavo
