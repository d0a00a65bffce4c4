// Which drive the removal lock and the tray requests of the rip workflow go to, against
// recording drive controls.
#include <gtest/gtest.h>

#include "disc/DriveLock.h"
#include "tests/support/FakeDriveControl.h"

namespace zentavo {
namespace {

using test::FakeDriveControl;
using Kind = FakeDriveControl::Request::Kind;

TEST(DriveLock, LockGoesToTheDiscFoldersDriveAndReportsTheDevicesAnswer) {
    struct Case {
        const char* discFolder;
        bool prevent;
        bool deviceAnswer;
        char letter;
    };
    const Case cases[] = {
        {"D:\\VIDEO_TS", true, true, 'D'},
        {"e:\\VIDEO_TS", false, false, 'e'},
        // Before any disc is loaded the request still goes out, to no drive, and fails there.
        {"", false, false, '\0'},
    };
    for (const Case& c : cases) {
        FakeDriveControl control;
        control.lockAnswer = c.deviceAnswer;
        EXPECT_EQ(SetMediaRemovalLock(control, c.discFolder, c.prevent), c.deviceAnswer)
            << c.discFolder;
        const std::vector<FakeDriveControl::Request> expected = {{Kind::Lock, c.letter, c.prevent}};
        EXPECT_EQ(control.requests, expected) << c.discFolder;
    }
}

TEST(DriveLock, DoorGoesToTheLetterOrForCharacterValuesZeroAndOneToTheDefaultDrive) {
    struct Case {
        char letter;
        bool open;
        int deviceAnswer;
        char drive;
    };
    // A hard disk's letter (C) and a byte that is no letter but above 1 get a request of their
    // own, which the device refuses without a message.
    const Case cases[] = {
        {'E', false, 0, 'E'},  {'D', true, 5, 'D'},  {'\0', true, 0, '\0'},
        {'\1', true, 0, '\0'}, {'C', true, 25, 'C'}, {'\xE9', false, 19, '\xE9'},
    };
    for (const Case& c : cases) {
        FakeDriveControl control;
        control.trayAnswer = c.deviceAnswer;
        EXPECT_EQ(SetDoor(control, c.letter, c.open), c.deviceAnswer) << int(c.letter);
        const std::vector<FakeDriveControl::Request> expected = {{Kind::Tray, c.drive, c.open}};
        EXPECT_EQ(control.requests, expected) << int(c.letter);
    }
}

}  // namespace
}  // namespace zentavo
