// Tray lock and tray movement on Linux: the CD-ROM ioctls on the block device behind a letter;
// a tray is opened through the desktop's disk service first, which can unmount the disc.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/DriveControl.h"
#include "platform/DriveNamespace.h"
#include "platform/linux/DiscEjector.h"

namespace zentavo {

// The block device that the requests for letter go to: the device of a mounted volume's
// letter, or defaultDevice for '\0' (when it is not empty). Nothing for a letter without a
// device of its own (home, root and virtual drives).
std::optional<std::string> CdromDeviceOf(const DriveNamespace& drives, char letter,
                                         const std::string& defaultDevice);

// "/dev/cdrom" where that exists, else "/dev/sr0".
std::string DefaultCdromDevice();

class CdromDriveControl final : public IDriveControl {
  public:
    // The letters are looked up anew for every request, so a disc mounted meanwhile is found.
    // ejector: the desktop's disk service, asked before the ioctl to open a tray; null where
    // there is none.
    CdromDriveControl(DriveNamespaceSource drives, std::unique_ptr<IDiscEjector> ejector);

    bool LockMedia(char letter, bool prevent) override;
    int MoveTray(char letter, bool open) override;

  private:
    DriveNamespaceSource drives_;
    std::unique_ptr<IDiscEjector> ejector_;
};

}  // namespace zentavo
