// A blocking wait on the calling thread.
#pragma once

#include <cstdint>

namespace zentavo {

class ISleeper {
  public:
    virtual ~ISleeper() = default;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace zentavo
