// Ejecting a disc through UDisks2, the desktop's disk service, over D-Bus. The kernel keeps the
// tray shut while the disc is mounted, and a disc the desktop mounted for the user may only be
// unmounted through that service: it is asked to unmount the disc and then to eject its drive.
#pragma once

#include <string>

#include "platform/linux/DiscEjector.h"

namespace zentavo {

class UDisksEject final : public IDiscEjector {
  public:
    // busAddress: the D-Bus where the service is asked; empty for the system bus. (Tests give
    // a private bus with a service of their own.)
    explicit UDisksEject(std::string busAddress = "");

    // Unmounts the disc of device (a block device path, or a link to one) when it is mounted,
    // then ejects its drive. True when the service did both; false when there is no service,
    // it knows no optical drive for device, or it refused a step: the caller then tries
    // otherwise. Never asks the user for a password (a rip that ends at night must not wait).
    bool Eject(const std::string& device) const override;

  private:
    std::string busAddress_;
};

}  // namespace zentavo
