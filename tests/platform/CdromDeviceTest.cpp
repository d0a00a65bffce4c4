// The block device behind a letter for the tray and lock requests. Only the lookup is tested:
// no test opens a device or sends it anything.
#include <gtest/gtest.h>

#include "platform/linux/CdromDriveControl.h"

namespace zentavo {
namespace {

TEST(CdromDevice, OnlyMountedVolumesAndTheDefaultDriveHaveADevice) {
    const DriveNamespace drives("/home/ann",
                                {{"/", "/dev/vda1", "ext4", ""},
                                 {"/home", "/dev/vda2", "xfs", ""},
                                 {"/media/film", "/dev/sr1", "udf", "FILM"}},
                                ParseVirtualDrives("D=/srv/disc"));
    struct Case {
        char letter;
        const char* defaultDevice;
        const char* device;  // null: no device
    };
    const Case cases[] = {
        {'E', "/dev/cdrom", "/dev/sr1"},  // the UDF mount after the virtual drive D
        {'e', "", "/dev/sr1"},
        {'D', "/dev/cdrom", nullptr},  // a virtual drive is a folder: no tray, no lock
        {'C', "/dev/cdrom", nullptr},  // the home folder's disk must never get a tray request
        {'Z', "/dev/cdrom", nullptr},
        {'F', "/dev/cdrom", nullptr},
        {'\0', "/dev/sr0", "/dev/sr0"},
        {'\0', "", nullptr},
    };
    for (const Case& c : cases) {
        const auto device = CdromDeviceOf(drives, c.letter, c.defaultDevice);
        if (c.device) {
            EXPECT_EQ(device, std::optional<std::string>(c.device)) << int(c.letter);
        } else {
            EXPECT_EQ(device, std::nullopt) << int(c.letter);
        }
    }
}

}  // namespace
}  // namespace zentavo
