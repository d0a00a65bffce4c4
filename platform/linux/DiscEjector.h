// The desktop's disk service as the tray control sees it: asked first to unmount a disc and
// open its tray, since the kernel keeps the tray of a mounted disc shut.
#pragma once

#include <string>

namespace zentavo {

class IDiscEjector {
  public:
    virtual ~IDiscEjector() = default;
    // True when the service unmounted the disc of device (a block device path, or a link to
    // one) where it was mounted and ejected its drive; false tells the caller to try otherwise.
    virtual bool Eject(const std::string& device) const = 0;
};

}  // namespace zentavo
