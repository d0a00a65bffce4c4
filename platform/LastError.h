// The system's code of the last failed call on this thread, as error messages quote it.
#pragma once

#include <cstdint>

namespace zentavo {

class ILastError {
  public:
    virtual ~ILastError() = default;
    virtual std::uint32_t Code() = 0;
};

}  // namespace zentavo
