// The drive's own controls: the medium removal lock and the tray, addressed by drive letter.
#pragma once

namespace zentavo {

class IDriveControl {
  public:
    virtual ~IDriveControl() = default;
    // Prevents (or allows again) the removal of the medium in the drive of letter; true when
    // the device accepted the request. A letter without a drive behind it gives false.
    virtual bool LockMedia(char letter, bool prevent) = 0;
    // Opens or closes the tray of the drive of letter, or of the system's default drive when
    // letter is '\0'. Returns 0 on success, otherwise a non-zero error code.
    virtual int MoveTray(char letter, bool open) = 0;
};

}  // namespace zentavo
