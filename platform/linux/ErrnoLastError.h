// The last error code on Linux: errno, the code of the last failed system call on this thread.
#pragma once

#include "platform/LastError.h"

namespace zentavo {

class ErrnoLastError final : public ILastError {
  public:
    std::uint32_t Code() override;
};

}  // namespace zentavo
