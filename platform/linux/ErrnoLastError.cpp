// errno as the program's last error code.
#include "platform/linux/ErrnoLastError.h"

#include <cerrno>

namespace zentavo {

std::uint32_t ErrnoLastError::Code() {
    return static_cast<std::uint32_t>(errno);
}

}  // namespace zentavo
