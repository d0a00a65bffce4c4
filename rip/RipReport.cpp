// The rip's estimate of the time left.
#include "rip/RipReport.h"

namespace zentavo {

std::optional<double> SecondsLeft(int percent, double elapsed) {
    if (percent <= 0 || elapsed < 0) return std::nullopt;
    if (percent >= 100) return 0.0;
    return elapsed * (100 - percent) / percent;
}

}  // namespace zentavo
