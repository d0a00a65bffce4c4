// The two drive controls of the rip workflow: the removal lock on the disc folder's drive and
// the tray of a chosen drive. Neither reports a failure to the user; callers may ignore both.
#pragma once

#include <string>

#include "platform/DriveControl.h"

namespace zentavo {

// Prevents (or allows again) removal of the disc in the drive of the disc folder's first
// character, whatever that character is; true when the device accepted the request.
bool SetMediaRemovalLock(IDriveControl& control, const std::string& discFolder, bool prevent);

// Opens or closes the tray of the drive of letter; a letter whose character value is 0 or 1
// names the system's default drive. Returns 0 on success, else the device's error code.
int SetDoor(IDriveControl& control, char letter, bool open);

}  // namespace zentavo
