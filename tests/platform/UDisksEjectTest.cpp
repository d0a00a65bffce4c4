// Opening the tray through the desktop's disk service, against a stand-in service (fake_udisks)
// on a private dbus-daemon of the test's own: which objects are asked to unmount and eject, in
// which order, and the ioctl that is left when the service cannot help. No test talks to the
// machine's own system bus; the letter's device is a plain file, so the ioctl that follows a
// refusal is never sent (it stops at "not a block device").
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/CdromDriveControl.h"
#include "platform/qt/UDisksEject.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

const std::string kUnmountFilm =
    "org.freedesktop.UDisks2.Filesystem.Unmount /org/freedesktop/UDisks2/block_devices/sr0 "
    "auth.no_user_interaction=true interactive=no";
const std::string kEjectDvd =
    "org.freedesktop.UDisks2.Drive.Eject /org/freedesktop/UDisks2/drives/DVD_Drive "
    "auth.no_user_interaction=true interactive=no";

class UDisksEjectTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "udisks_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        std::ofstream(Device()) << "";  // the drive's device node, as far as the letter goes
    }
    void TearDown() override { privateBus.Stop(); }

    std::string Device() const { return (folder.Path() / "sr0").string(); }
    std::string Record() const { return (folder.Path() / "calls").string(); }

    // A private bus; its address.
    std::string StartBus() { return privateBus.Start(folder.Path()); }
    bool StartService(const std::string& address, const QStringList& options) {
        return privateBus.StartService(
            ZENTAVO_FAKE_UDISKS,
            QStringList{QString::fromStdString(address), QString::fromStdString(Record())} +
                options);
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ifstream in(Record());
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        return calls;
    }
    // The tray request of the drive control for D:, the disc mounted from Device().
    int OpenTray(const std::string& bus, bool open = true) {
        const std::string device = Device();
        CdromDriveControl control(
            [device] {
                return std::make_unique<DriveNamespace>(
                    "/home/ann",
                    std::vector<MountedVolume>{{"/", "/dev/vda1", "ext4", ""},
                                               {"/media/user/FILM", device, "udf", "FILM"}},
                    std::vector<VirtualDrive>{});
            },
            std::make_unique<UDisksEject>(bus));
        return control.MoveTray('D', open);
    }

    test::TempFolder folder{"zentavo-udisks"};
    test::PrivateBus privateBus;
};

TEST_F(UDisksEjectTest, TheServiceUnmountsAndEjectsOrTheIoctlIsWhatIsLeft) {
    struct Case {
        const char* name;
        QStringList service;  // fake_udisks options; "device" stands for the drive's device
        std::vector<std::string> calls;
        int result;  // 0: the service ejected; ENOTBLK: the ioctl was tried instead
    };
    const Case cases[] = {
        {"mounted disc", {"--device", "device", "--mounted"}, {kUnmountFilm, kEjectDvd}, 0},
        {"disc not mounted", {"--device", "device"}, {kEjectDvd}, 0},
        {"the letter's device is one of the block's links",
         {"--device", "/dev/sr0", "--link", "device", "--mounted"},
         {kUnmountFilm, kEjectDvd},
         0},
        {"unmount refused: no eject",
         {"--device", "device", "--mounted", "--refuse-unmount"},
         {kUnmountFilm},
         ENOTBLK},
        {"eject refused",
         {"--device", "device", "--mounted", "--refuse-eject"},
         {kUnmountFilm, kEjectDvd},
         ENOTBLK},
        {"a device the service does not know", {"--device", "/dev/sr1", "--mounted"}, {}, ENOTBLK},
        {"not an optical drive: a stick is never stopped",
         {"--device", "device", "--mounted", "--not-optical"},
         {},
         ENOTBLK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(Record()));
        const std::string bus = StartBus();
        ASSERT_FALSE(bus.empty()) << "no private bus: dbus-daemon (scripts/setup installs it)";
        QStringList options = c.service;
        for (QString& option : options)
            if (option == "device") option = QString::fromStdString(Device());
        ASSERT_TRUE(StartService(bus, options)) << privateBus.ServiceErrors();

        EXPECT_EQ(OpenTray(bus), c.result);
        EXPECT_EQ(Calls(), c.calls);
        TearDown();
    }
}

TEST_F(UDisksEjectTest, WithoutAServiceOnlyTheIoctlIsTried) {
    // A bus where nobody owns the service's name, and no bus at all.
    const std::string bus = StartBus();
    ASSERT_FALSE(bus.empty());
    EXPECT_EQ(OpenTray(bus), ENOTBLK);
    EXPECT_FALSE(UDisksEject(bus).Eject(Device()));
    const std::string nowhere = "unix:path=" + (folder.Path() / "no-bus").string();
    EXPECT_EQ(OpenTray(nowhere), ENOTBLK);
    EXPECT_FALSE(UDisksEject(nowhere).Eject(Device()));
}

TEST_F(UDisksEjectTest, ClosingTheTrayAsksNoService) {
    const std::string bus = StartBus();
    ASSERT_TRUE(StartService(bus, {"--device", QString::fromStdString(Device()), "--mounted"}));
    EXPECT_EQ(OpenTray(bus, false), ENOTBLK);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace zentavo
