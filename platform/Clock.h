// Seconds on a clock that only runs forward, for what a rip tells of its elapsed and remaining
// time.
#pragma once

#include <chrono>

namespace zentavo {

class IClock {
  public:
    virtual ~IClock() = default;
    // Seconds since a fixed point of this clock's own; never goes back.
    virtual double Seconds() = 0;
};

// The machine's steady clock.
class SteadyClock final : public IClock {
  public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace zentavo
