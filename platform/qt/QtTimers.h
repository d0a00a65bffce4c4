// Numbered window timers on Qt timers; ticks arrive through the thread's event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/Timer.h"

class QTimer;

namespace zentavo {

class QtTimers final : public ITimers {
  public:
    // onTimer receives every tick with the timer's id, on the thread that made this object.
    explicit QtTimers(std::function<void(std::uint32_t)> onTimer);
    ~QtTimers() override;
    QtTimers(const QtTimers&) = delete;
    QtTimers& operator=(const QtTimers&) = delete;

    std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void KillTimer(std::uint32_t id) override;

  private:
    std::function<void(std::uint32_t)> onTimer_;
    // Timers are kept once made: a handler may kill the very timer whose tick it is running.
    std::map<std::uint32_t, std::unique_ptr<QTimer>> timers_;
};

}  // namespace zentavo
