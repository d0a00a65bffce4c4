// The blocking wait: the calling thread sleeps.
#pragma once

#include "platform/Sleeper.h"

namespace zentavo {

class ThreadSleeper final : public ISleeper {
  public:
    void Sleep(std::uint32_t milliseconds) override;
};

}  // namespace zentavo
