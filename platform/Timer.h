// Numbered window timers: each tick is delivered on the window thread to the owner's timer
// handler, with the timer's id.
#pragma once

#include <cstdint>

namespace zentavo {

class ITimers {
  public:
    virtual ~ITimers() = default;
    // Starts timer id, or restarts it with the new period; returns id, or 0 when it cannot run.
    virtual std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) = 0;
    // Stopping a timer that does not run does nothing.
    virtual void KillTimer(std::uint32_t id) = 0;
};

}  // namespace zentavo
