// Drive lock and tray on top of the platform's drive controls.
#include "disc/DriveLock.h"

namespace zentavo {

bool SetMediaRemovalLock(IDriveControl& control, const std::string& discFolder, bool prevent) {
    // Before any disc is loaded the folder is empty; the request still goes out and fails there.
    const char letter = discFolder.empty() ? '\0' : discFolder.front();
    return control.LockMedia(letter, prevent);
}

int SetDoor(IDriveControl& control, char letter, bool open) {
    // Compared as unsigned so that a byte above 127 is a (bad) letter, not the default drive.
    const bool driveLetter = static_cast<unsigned char>(letter) > 1;
    return control.MoveTray(driveLetter ? letter : '\0', open);
}

}  // namespace zentavo
